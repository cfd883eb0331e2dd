/*
 * Parses a command line against a declarative command tree and renders the help and usage text for
 * it. A Walker takes the words from left to right. It sorts each word into one of five cases: an
 * escaped positional, a long option, a bundle of short options, a subcommand name or a positional.
 * record parses each match by the argument's kind and stores it in the LevelMatches of the current
 * command. After the last word, the run checks conflicts, then requirements, then a required
 * subcommand, and only then fills defaults. The first failure ends the run as a ParseExit whose
 * text usage_error or render_help builds from usage_line.
 */
#include "cli/args/engine.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "cli/args/value_parsers.h"
#include "platform/text.h"

namespace rared::cli {

// The id is copied from long_name before long_name is moved away, so this order matters; for
// example "dry-run" gets the id "dry_run".
ArgDef option(std::string long_name, std::string value_name, std::string help) {
  ArgDef a;
  a.id = long_name;
  std::replace(a.id.begin(), a.id.end(), '-', '_');
  a.long_name = std::move(long_name);
  a.value_name = std::move(value_name);
  a.help = std::move(help);
  return a;
}

// A flag has an empty value_name and gets its id the same way option does.
ArgDef flag(std::string long_name, std::string help) {
  return option(std::move(long_name), {}, std::move(help)).of(ValueKind::Flag);
}

// A positional has no long name, so find_long and find_short never match it; its id is given
// directly instead of being derived.
ArgDef positional(std::string id, std::string value_name, std::string help) {
  ArgDef a;
  a.id = std::move(id);
  a.value_name = std::move(value_name);
  a.positional = true;
  a.help = std::move(help);
  return a;
}

// This is a linear scan for an exact name match; on nullptr, enter_subcommand reports an
// unrecognized subcommand.
const CommandDef* CommandDef::find_subcommand(std::string_view word) const {
  for (const auto& sub : subcommands)
    if (sub.name == word) return &sub;
  return nullptr;
}

namespace {

// run and take_separate_value both use this message, because take_separate_value consumes words
// that the main loop never inspects.
constexpr const char* kInvalidUtf8 = "invalid UTF-8 was detected in one or more arguments";

using Path = std::vector<const CommandDef*>;

// How an argument is named in messages and usage lines.
std::string display(const ArgDef& a) {
  // Angle brackets mark a positional that is truly required; one with a required_unless escape
  // gets square brackets. A max_values of 0 (no limit) also counts as "not 1", so a required FILE
  // with no limit shows as "<FILE>...".
  if (a.positional) {
    std::string s = a.required && a.required_unless.empty() ? "<" + a.value_name + ">" : "[" + a.value_name + "]";
    if (a.max_values != 1) s += "...";
    return s;
  }
  // The short name is left out here; only help rows show it.
  std::string s = "--" + a.long_name;
  if (a.kind != ValueKind::Flag) s += " <" + a.value_name + ">";
  return s;
}

// The names are joined root first with single spaces, for example "prog fence list".
std::string command_path_text(const Path& path) {
  std::string s;
  for (const CommandDef* c : path) {
    if (!s.empty()) s += ' ';
    s += c->name;
  }
  return s;
}

// A group name with no GroupDef on the command counts as not required.
bool is_required_group(const CommandDef& cmd, const std::string& group) {
  for (const auto& g : cmd.groups)
    if (g.name == group) return g.required;
  return false;
}

// Members come back in the declaration order of cmd.args; root globals are not scanned, so a
// global never counts as a group member.
std::vector<const ArgDef*> group_members(const CommandDef& cmd, const std::string& group) {
  std::vector<const ArgDef*> out;
  for (const auto& a : cmd.args)
    if (std::find(a.groups.begin(), a.groups.end(), group) != a.groups.end()) out.push_back(&a);
  return out;
}

// Options show as in display and positionals show bare, for example "<--all|ID...>"; a group with
// no members renders as "<>".
std::string group_display(const CommandDef& cmd, const std::string& group) {
  std::string s = "<";
  bool first = true;
  for (const ArgDef* a : group_members(cmd, group)) {
    if (!first) s += '|';
    first = false;
    s += a->positional ? a->value_name + (a->max_values != 1 ? "..." : "") : display(*a);
  }
  return s + ">";
}

// usage_line uses this so that a positional shown inside a required group's alternatives is not
// listed again on its own.
bool in_required_group(const CommandDef& cmd, const ArgDef& a) {
  for (const auto& g : a.groups)
    if (is_required_group(cmd, g)) return true;
  return false;
}

// An override wins outright. A command with subcommands ends at "<COMMAND>" and lists none of its
// arguments. Otherwise the line lists required, unconditional, visible options, then required
// groups, then visible positionals outside required groups.
std::string usage_line(const Path& path) {
  const CommandDef& cmd = *path.back();
  if (!cmd.usage_override.empty()) return cmd.usage_override;
  std::string s = command_path_text(path) + " [OPTIONS]";
  if (!cmd.subcommands.empty()) return s + " <COMMAND>";
  for (const auto& a : cmd.args)
    if (!a.positional && a.required && a.required_unless.empty() && !a.hidden) s += " " + display(a);
  for (const auto& g : cmd.groups)
    if (g.required) s += " " + group_display(cmd, g.name);
  for (const auto& a : cmd.args)
    if (a.positional && !a.hidden && !in_required_group(cmd, a)) s += " " + display(a);
  return s;
}

// Explicit help uses stdout with 0; a bare invocation with help_when_bare prints the same page to
// stderr with 2.
ParseExit help_exit(const Path& path, OutStream stream, int code) { return ParseExit{render_help(path), stream, code}; }

// The version line always comes from the root, so "-V" at any depth prints the root's name and
// version.
ParseExit version_exit(const Path& path) {
  return ParseExit{path.front()->name + " " + path.front()->version + "\n", OutStream::Stdout, 0};
}

// Edit distance with adjacent transpositions counted as one edit.
std::size_t edit_distance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

// The closest candidate, when it is close enough to be a likely typo.
std::optional<std::string> closest(std::string_view word, const std::vector<std::string>& candidates) {
  // Only a strictly smaller distance replaces the best, so a tie keeps the candidate listed
  // earlier; with no candidates the result is nullopt.
  std::optional<std::string> best;
  std::size_t best_distance = std::numeric_limits<std::size_t>::max();
  for (const auto& c : candidates) {
    std::size_t dist = edit_distance(word, c);
    if (dist < best_distance) {
      best_distance = dist;
      best = c;
    }
  }
  if (!best) return std::nullopt;
  // The distance must be 1 or 2 and at most a third of the longer word. "stat" against "start"
  // passes (1×3 ≤ 5), but "ab" against "ac" fails (1×3 > 2), so very short words get no tip.
  std::size_t len = std::max(word.size(), best->size());
  if (best_distance == 0 || best_distance > 2 || best_distance * 3 > len) return std::nullopt;
  return best;
}

// The command's own argument that `matches`, else the root's global one.
template <class Pred>
const ArgDef* find_arg(const CommandDef& cmd, const CommandDef& root, Pred matches) {
  for (const auto& a : cmd.args)
    if (matches(a)) return &a;
  for (const auto& a : root.args)
    if (a.global && matches(a)) return &a;
  return nullptr;
}

// The Walker holds words_ by reference, so the vector must outlive it; parse_args builds and runs
// it in one expression. path_ and matches_.levels grow in step, one entry per command entered. i_,
// positional_index_ and positional_count_ track the position in the words and in the current
// command's positionals.
class Walker {
 public:
  // The root level exists from the start, so level() and cmd() are valid before any word is read.
  Walker(const CommandDef& root, const std::vector<std::string>& words) : words_(words) {
    path_.push_back(&root);
    matches_.levels.push_back(LevelMatches{&root, {}, 0});
  }

  Result<ArgMatches, ParseExit> run() {
    // Only an empty word list triggers this; a bare subcommand is handled after the loop.
    if (words_.empty() && path_.front()->help_when_bare) return fail(help_exit(path_, OutStream::Stderr, 2));
    bool escaped = false;
    for (i_ = 0; i_ < words_.size(); ++i_) {
      const std::string& w = words_[i_];
      // Every word is checked, including escaped ones, before it is classified or counted.
      if (!platform::is_valid_utf8(w)) return fail(usage_error(path_, kInvalidUtf8));
      // A subcommand word is counted in its parent's level, because the new level is pushed only
      // when the word is handled. So the new level's count covers only the words after it.
      level().word_count++;
      std::optional<ParseExit> stop;
      if (escaped) {
        stop = take_positional(w);
      } else if (w == "--") {
        escaped = true;
      } else if (w.size() > 2 && w.compare(0, 2, "--") == 0) {
        stop = take_long(w);
      } else if (w.size() > 1 && w[0] == '-' && !next_positional_takes(w)) {
        stop = take_shorts(w);
      } else if (!cmd().subcommands.empty()) {
        stop = enter_subcommand(w);
      } else {
        stop = take_positional(w);
      }
      if (stop) return fail(std::move(*stop));
    }
    // Conflicts are reported before missing requirements, and both come before defaults are
    // filled, so a default never conflicts or counts as given.
    if (auto e = check_conflicts()) return fail(std::move(*e));
    if (auto e = check_requirements()) return fail(std::move(*e));
    // Only the last command on the path is checked for a missing subcommand.
    if (!cmd().subcommands.empty() && cmd().subcommand_required) {
      if (level().word_count == 0 && cmd().help_when_bare) return fail(help_exit(path_, OutStream::Stderr, 2));
      std::string names;
      for (const auto& sub : cmd().subcommands) names += (names.empty() ? "" : ", ") + sub.name;
      return fail(usage_error(path_, "'" + command_path_text(path_) +
                                         "' requires a subcommand but one was not provided\n"
                                         "  [subcommands: " +
                                         names + "]"));
    }
    if (auto e = fill_defaults()) return fail(std::move(*e));
    return std::move(matches_);
  }

 private:
  const CommandDef& cmd() const { return *path_.back(); }
  LevelMatches& level() { return matches_.levels.back(); }

  // Positionals are excluded explicitly even though their long_name is empty.
  const ArgDef* find_long(std::string_view name) const {
    return find_arg(cmd(), *path_.front(), [&](const ArgDef& a) { return !a.positional && a.long_name == name; });
  }

  const ArgDef* find_short(char c) const {
    return find_arg(cmd(), *path_.front(), [&](const ArgDef& a) { return !a.positional && a.short_name == c; });
  }

  // These names feed the typo tip. Hidden arguments are included, and root globals are added only
  // below the root, because at the root they are already in cmd().args.
  std::vector<std::string> long_names() const {
    std::vector<std::string> names;
    for (const auto& a : cmd().args)
      if (!a.positional) names.push_back(a.long_name);
    if (path_.size() > 1)
      for (const auto& a : path_.front()->args)
        if (a.global) names.push_back(a.long_name);
    names.push_back("help");
    names.push_back("version");
    return names;
  }

  // The positional argument that the next positional word would fill.
  const ArgDef* next_positional() const {
    std::size_t seen = 0;
    for (const auto& a : cmd().args) {
      if (!a.positional) continue;
      if (seen++ < positional_index_) continue;
      return &a;
    }
    return nullptr;
  }

  bool next_positional_takes(const std::string& w) const {
    const ArgDef* p = next_positional();
    // A hyphenated word goes to the next positional instead of being split into short options, but
    // only when that positional accepts it: any such word for Any, a number for NegativeNumber.
    return p && p->hyphen != HyphenValues::No && (p->hyphen == HyphenValues::Any || is_negative_number(w));
  }

  std::optional<ParseExit> enter_subcommand(const std::string& w) {
    const CommandDef* sub = cmd().find_subcommand(w);
    if (!sub) {
      std::vector<std::string> names;
      for (const auto& s : cmd().subcommands) names.push_back(s.name);
      std::string tip;
      if (auto near = closest(w, names)) tip = "a similar subcommand exists: '" + *near + "'";
      return usage_error(path_, "unrecognized subcommand '" + w + "'", tip);
    }
    // Positional counters restart for the new command, so the parent's unfilled positionals can no
    // longer receive words.
    path_.push_back(sub);
    matches_.levels.push_back(LevelMatches{sub, {}, 0});
    positional_index_ = 0;
    positional_count_ = 0;
    return std::nullopt;
  }

  std::optional<ParseExit> take_positional(const std::string& w) {
    const ArgDef* p = next_positional();
    // Words beyond the last positional, or in a command with no positionals, end the run with this
    // error.
    if (!p) return usage_error(path_, "unexpected argument '" + w + "' found");
    if (auto e = record(*p, w)) return e;
    ++positional_count_;
    // With max_values 0 the index never advances, so an unlimited positional takes every later
    // positional word. With max_values 2, the second word brings the count to 2 and moves on to
    // the next positional.
    if (p->max_values != 0 && positional_count_ >= p->max_values) {
      ++positional_index_;
      positional_count_ = 0;
    }
    return std::nullopt;
  }

  std::optional<ParseExit> take_long(const std::string& w) {
    std::size_t eq = w.find('=');
    // The name runs up to the first "=". "--out=" yields an empty attached value rather than none,
    // so it is recorded as the empty text.
    std::string name = w.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
    std::optional<std::string> attached;
    if (eq != std::string::npos) attached = w.substr(eq + 1);
    // help and version are checked before any lookup, so they take precedence over a declared
    // argument with either name.
    if (name == "help" || name == "version") {
      if (attached)
        return usage_error(path_,
                           "unexpected value '" + *attached + "' for '--" + name + "' found; no more were expected");
      return name == "help" ? help_exit(path_, OutStream::Stdout, 0) : version_exit(path_);
    }
    const ArgDef* a = find_long(name);
    if (!a) {
      std::string tip;
      if (auto near = closest(name, long_names())) tip = "a similar argument exists: '--" + *near + "'";
      return usage_error(path_, "unexpected argument '--" + name + "' found", tip);
    }
    if (a->kind == ValueKind::Flag) {
      if (attached)
        return usage_error(
            path_, "unexpected value '" + *attached + "' for '" + display(*a) + "' found; no more were expected");
      return record(*a, {});
    }
    if (attached) return record(*a, *attached);
    return take_separate_value(*a);
  }

  std::optional<ParseExit> take_shorts(const std::string& w) {
    // Each byte after the "-" is a short name in turn; "h" or "V" ends the parse at once, even in
    // the middle of a bundle.
    for (std::size_t j = 1; j < w.size(); ++j) {
      char c = w[j];
      if (c == 'h') return help_exit(path_, OutStream::Stdout, 0);
      if (c == 'V') return version_exit(path_);
      const ArgDef* a = find_short(c);
      if (!a) {
        std::string shown = "-";
        // Show the whole character even when it is a multi-byte one.
        shown += w.substr(j, platform::decode_utf8_char(w, j).length);
        return usage_error(path_, "unexpected argument '" + shown + "' found");
      }
      if (a->kind == ValueKind::Flag) {
        if (auto e = record(*a, {})) return e;
        // The flag is already recorded when this error fires, but the run ends with the error
        // anyway.
        if (j + 1 < w.size() && w[j + 1] == '=')
          return usage_error(path_, "unexpected value '" + w.substr(j + 2) + "' for '" + display(*a) +
                                        "' found; no more were expected");
        continue;
      }
      // The first value-taking letter consumes the rest of the word, minus one leading "="; with v
      // a flag and o an option, "-vo=out" records v and gives o "out".
      std::string rest = w.substr(j + 1);
      if (!rest.empty() && rest[0] == '=') return record(*a, rest.substr(1));
      if (!rest.empty()) return record(*a, rest);
      return take_separate_value(*a);
    }
    return std::nullopt;
  }

  std::optional<ParseExit> take_separate_value(const ArgDef& a) {
    std::string missing = "a value is required for '" + display(a) + "' but none was supplied";
    // The value must be the next word; at the end of the words the run fails with the
    // missing-value message.
    if (i_ + 1 >= words_.size()) return usage_error(path_, missing);
    const std::string& next = words_[i_ + 1];
    if (!platform::is_valid_utf8(next)) return usage_error(path_, kInvalidUtf8);
    // "-" alone is always accepted as a value. A longer word beginning with "-" is taken only when
    // the argument's hyphen setting allows it.
    if (next.size() > 1 && next[0] == '-') {
      bool accepted =
          a.hyphen == HyphenValues::Any || (a.hyphen == HyphenValues::NegativeNumber && is_negative_number(next));
      // The "--name=value" form helps only where such a word can be a valid
      // value: for a number it would just fail differently.
      if (!accepted) {
        if (a.kind != ValueKind::Text) return usage_error(path_, missing);
        return usage_error(path_, missing,
                           "to pass '" + next + "' as a value, use '--" + a.long_name + "=" + next + "'");
      }
    }
    // The consumed word is counted in this level and skipped by the main loop.
    ++i_;
    level().word_count++;
    return record(a, next);
  }

  // Stores one occurrence of an argument with its raw value text.
  std::optional<ParseExit> record(const ArgDef& a, const std::string& raw) {
    // first_word is set only on the first occurrence; given_in_order sorts by it. Positionals may
    // repeat because each of their words is a new occurrence.
    auto [it, fresh] = level().args.try_emplace(a.id);
    ArgEntry& entry = it->second;
    if (fresh) {
      entry.first_word = i_;
    } else if (!a.repeatable && !a.positional) {
      return usage_error(path_, "the argument '" + display(a) + "' cannot be used multiple times");
    }
    if (a.kind == ValueKind::Flag) {
      // Each occurrence adds one true, so a repeatable flag given three times holds three values.
      entry.values.push_back(true);
      return std::nullopt;
    }
    // The comma pieces are stored as text without going through parse_value, so the argument's
    // kind is not applied to them.
    if (a.split_commas) {
      for (std::string_view piece : split_commas(raw))
        entry.values.emplace_back(std::in_place_type<std::string>, piece);
      return std::nullopt;
    }
    auto value = parse_value(a, raw);
    if (!value) return std::move(value).error();
    entry.values.push_back(std::move(*value));
    return std::nullopt;
  }

  Result<ParsedValue, ParseExit> parse_value(const ArgDef& a, const std::string& raw) {
    // A typed reading, or its reason appended to the invalid-value error.
    auto read = [&](auto result) -> Result<ParsedValue, ParseExit> {
      if (!result)
        return fail(usage_error(path_, "invalid value '" + raw + "' for '" + display(a) + "': " + result.error()));
      return ParsedValue(*result);
    };
    switch (a.kind) {
      case ValueKind::Flag:
        return ParsedValue(true);
      case ValueKind::Text:
        return ParsedValue(raw);
      case ValueKind::Bool:
        // Only the exact lowercase words are accepted; "True" or "1" fails and lists the possible
        // values.
        if (raw == "true") return ParsedValue(true);
        if (raw == "false") return ParsedValue(false);
        return fail(usage_error(
            path_, "invalid value '" + raw + "' for '" + display(a) + "'\n  [possible values: true, false]"));
      case ValueKind::U64:
        return read(parse_u64(raw));
      case ValueKind::U32: {
        // The value is range-checked to the 32-bit unsigned range and then stored as
        // std::uint64_t, so U32 and U64 values share one variant alternative.
        auto n = parse_ranged(raw, 0, std::numeric_limits<std::uint32_t>::max());
        if (!n) return read(std::move(n));
        return ParsedValue(static_cast<std::uint64_t>(*n));
      }
      case ValueKind::I32:
        return read(
            parse_ranged(raw, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
      case ValueKind::Rect:
        return read(parse_rect_arg(raw));
      case ValueKind::Size:
        return read(parse_size_arg(raw));
    }
    // This fallback covers a kind value outside the listed enumerators.
    return ParsedValue(raw);
  }

  // Arguments of one level in the order they were first given.
  std::vector<const ArgDef*> given_in_order(const LevelMatches& lm, const Path& path) const {
    std::vector<std::pair<std::size_t, const ArgDef*>> given;
    for (const auto& member : lm.args) {
      // Entries whose id matches no definition for this level are skipped.
      const ArgDef* def = find_arg(*lm.def, *path.front(), [&](const ArgDef& a) { return a.id == member.first; });
      if (def) given.emplace_back(member.second.first_word, def);
    }
    // Sorting by first_word lets the conflict error name the argument given earlier first.
    std::sort(given.begin(), given.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<const ArgDef*> out;
    for (const auto& g : given) out.push_back(g.second);
    return out;
  }

  static bool conflict(const CommandDef& cmd, const ArgDef& x, const ArgDef& y) {
    // A conflict listed on either side counts, so declaring it once is enough.
    if (std::find(x.conflicts.begin(), x.conflicts.end(), y.id) != x.conflicts.end()) return true;
    if (std::find(y.conflicts.begin(), y.conflicts.end(), x.id) != y.conflicts.end()) return true;
    // Sharing a group counts as a conflict only when that group's GroupDef sets multiple to false.
    for (const auto& g : x.groups) {
      if (std::find(y.groups.begin(), y.groups.end(), g) == y.groups.end()) continue;
      for (const auto& gd : cmd.groups)
        if (gd.name == g && !gd.multiple) return true;
    }
    return false;
  }

  std::optional<ParseExit> check_conflicts() const {
    for (std::size_t l = 0; l < matches_.levels.size(); ++l) {
      const LevelMatches& lm = matches_.levels[l];
      // The path is cut at this level so that the usage line in the error belongs to the command
      // where the conflict arose.
      Path path(path_.begin(), path_.begin() + static_cast<std::ptrdiff_t>(l) + 1);
      auto given = given_in_order(lm, path);
      // Pairs are tried by later argument and then by every earlier one, so the reported pair is
      // the one whose second member came first.
      for (std::size_t b = 1; b < given.size(); ++b)
        for (std::size_t a = 0; a < b; ++a)
          if (conflict(*lm.def, *given[a], *given[b]))
            return usage_error(
                path, "the argument '" + display(*given[a]) + "' cannot be used with '" + display(*given[b]) + "'");
    }
    return std::nullopt;
  }

  std::optional<ParseExit> check_requirements() const {
    for (std::size_t l = 0; l < matches_.levels.size(); ++l) {
      const LevelMatches& lm = matches_.levels[l];
      const CommandDef& c = *lm.def;
      Path path(path_.begin(), path_.begin() + static_cast<std::ptrdiff_t>(l) + 1);
      auto given = [&](const std::string& id) { return lm.args.count(id) != 0; };
      std::vector<std::string> missing;
      for (const auto& a : c.args) {
        // A required argument is satisfied when given, when its required_unless id is given at the
        // same level, or when it has a default.
        if (!a.required || given(a.id)) continue;
        if (!a.required_unless.empty() && given(a.required_unless)) continue;
        if (a.default_text) continue;
        missing.push_back(a.positional ? "<" + a.value_name + ">" + (a.max_values != 1 ? "..." : "") : display(a));
      }
      for (const auto& g : c.groups) {
        if (!g.required) continue;
        bool any = false;
        for (const ArgDef* m : group_members(c, g.name)) any = any || given(m->id);
        if (!any) missing.push_back(group_display(c, g.name));
      }
      // Every missing argument and group at a level is reported in one message, one per indented
      // line.
      if (!missing.empty()) {
        std::string msg = "the following required arguments were not provided:";
        for (const auto& m : missing) msg += "\n  " + m;
        return usage_error(path, msg);
      }
      for (const auto& a : c.args) {
        if (!a.positional || !given(a.id)) continue;
        std::size_t n = lm.args.at(a.id).values.size();
        // min_values is checked only for positionals that were given. For example, min_values 2
        // with one word reports "2 values required by '<FILE>...'; only 1 was provided".
        if (n < a.min_values)
          return usage_error(path, std::to_string(a.min_values) + " values required by '" + display(a) + "'; only " +
                                       std::to_string(n) + " " + (n == 1 ? "was" : "were") + " provided");
      }
    }
    return std::nullopt;
  }

  // Absent arguments with a default read it through their value parser;
  // absent flags read false.
  std::optional<ParseExit> fill_defaults() {
    // Globals are added for levels below the root, so every level holds its own default or false
    // for them.
    for (std::size_t l = 0; l < matches_.levels.size(); ++l) {
      LevelMatches& lm = matches_.levels[l];
      std::vector<const ArgDef*> defs;
      for (const auto& a : lm.def->args) defs.push_back(&a);
      if (l > 0)
        for (const auto& a : path_.front()->args)
          if (a.global) defs.push_back(&a);
      for (const ArgDef* a : defs) {
        // Given arguments are skipped. Non-flags without default text stay absent, while absent
        // flags always get false.
        if (lm.args.count(a->id) || (a->kind != ValueKind::Flag && !a->default_text)) continue;
        Result<ParsedValue, ParseExit> v = ParsedValue(false);
        // Default text goes through parse_value, so a default that does not parse fails the run
        // with an invalid-value usage error. It is never split at commas.
        if (a->kind != ValueKind::Flag) v = parse_value(*a, *a->default_text);
        if (!v) return std::move(v).error();
        // The entry is marked from_default, and its first_word stays 0.
        lm.args.emplace(a->id, ArgEntry{{std::move(*v)}, true});
      }
    }
    return std::nullopt;
  }

  const std::vector<std::string>& words_;
  Path path_;
  ArgMatches matches_;
  // The index of the current word; take_separate_value moves it past the word it consumes.
  std::size_t i_ = 0;
  // How many positional arguments of the current command are full.
  std::size_t positional_index_ = 0;
  // Words taken so far by the current positional.
  std::size_t positional_count_ = 0;
};

struct HelpRow {
  std::string left;
  std::string help;
};

// Both suffixes can apply, so a Bool argument with a default shows the default first, then the
// possible values.
std::string default_suffix(const ArgDef& a) {
  std::string s;
  if (a.default_text) s += " [default: " + *a.default_text + "]";
  if (a.kind == ValueKind::Bool) s += " [possible values: true, false]";
  return s;
}

HelpRow option_row(const ArgDef& a) {
  // Both prefixes are six characters ("  -o, " and six spaces), so long names line up whether or
  // not there is a short name.
  std::string left = a.short_name ? std::string("  -") + a.short_name + ", " : std::string("      ");
  left += "--" + a.long_name;
  if (a.kind != ValueKind::Flag) left += " <" + a.value_name + ">";
  return {left, a.help + default_suffix(a)};
}

// width must be at least each row's left size, or the subtraction wraps; render_help passes the
// maximum over all rows. There are always at least two spaces before the help text, and rows
// without help get no padding.
void write_rows(std::string& out, const std::vector<HelpRow>& rows, std::size_t width) {
  for (const auto& r : rows) {
    out += r.left;
    if (!r.help.empty()) out += std::string(width - r.left.size() + 2, ' ') + r.help;
    out += '\n';
  }
}

}  // namespace

Result<ArgMatches, ParseExit> parse_args(const CommandDef& root, const std::vector<std::string>& words) {
  // The Walker is a temporary, so a ParseExit or ArgMatches is the only thing that survives the
  // call.
  return Walker(root, words).run();
}

ParseExit usage_error(const Path& path, const std::string& message, const std::string& tip) {
  // The text is the error line, an optional tip, then the usage line of the last command on the
  // path and the pointer to --help, always on stderr with exit code 2.
  std::string text = "error: " + message + "\n";
  if (!tip.empty()) text += "\n  tip: " + tip + "\n";
  text += "\nUsage: " + usage_line(path) + "\n\nFor more information, try '--help'.\n";
  return ParseExit{std::move(text), OutStream::Stderr, 2};
}

std::string render_help(const Path& path) {
  const CommandDef& cmd = *path.back();
  const CommandDef& root = *path.front();
  std::string out;
  if (!cmd.about.empty()) out += cmd.about + "\n\n";
  out += "Usage: " + usage_line(path) + "\n";

  if (!cmd.subcommands.empty()) {
    // The command column has its own width, so names are padded to the longest subcommand plus two
    // spaces.
    std::size_t width = 0;
    for (const auto& s : cmd.subcommands) width = std::max(width, s.name.size());
    out += "\nCommands:\n";
    for (const auto& s : cmd.subcommands)
      out += "  " + s.name + std::string(width - s.name.size() + 2, ' ') + s.about + "\n";
  }

  std::vector<HelpRow> positionals;
  for (const auto& a : cmd.args)
    if (a.positional && !a.hidden) positionals.push_back({"  " + display(a), a.help + default_suffix(a)});
  std::vector<HelpRow> options;
  for (const auto& a : cmd.args)
    if (!a.positional && !a.hidden) options.push_back(option_row(a));
  // Globals are listed only below the root, because at the root they are already among cmd.args.
  if (path.size() > 1)
    for (const auto& a : root.args)
      if (a.global && !a.hidden) options.push_back(option_row(a));
  // The help and version rows are always added, so the Options section is never empty.
  options.push_back({"  -h, --help", "Print help"});
  options.push_back({"  -V, --version", "Print version"});

  // Arguments and options share one width so their help columns line up across both sections.
  std::size_t width = 0;
  for (const auto& r : positionals) width = std::max(width, r.left.size());
  for (const auto& r : options) width = std::max(width, r.left.size());
  if (!positionals.empty()) {
    out += "\nArguments:\n";
    write_rows(out, positionals, width);
  }
  out += "\nOptions:\n";
  write_rows(out, options, width);
  if (!cmd.after_help.empty()) out += "\n" + cmd.after_help + "\n";
  return out;
}

}  // namespace rared::cli
