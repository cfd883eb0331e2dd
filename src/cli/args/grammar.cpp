/*
 * Turns the argument words into a Cli record: parse_args matches them against a freshly built
 * command tree, read_globals folds the global options seen at every matched level, and
 * command_from_arg_matches reads the chosen subcommand into the command field. A failure after
 * matching becomes a usage-error exit built by usage_error. Describer and the describe templates
 * walk the same arg_fields descriptors as the read-back, so debug_describe prints the subcommand
 * words and fields in declaration order, then the global options.
 */
#include "cli/args/grammar.h"

#include <concepts>
#include <set>
#include <sstream>
#include <type_traits>

#include "cli/args/tree.h"

namespace rared::cli {

namespace {

// Reads the six global options over every level of the command path: flags
// are set by any level, `fields` collects every level's pieces in order, and
// `instance`/`timeout` take the last level that gave them.
Result<Cli, std::string> read_globals(const ArgMatches& m) {
  Cli cli;
  std::set<std::string_view> seen;
  for (const auto& level : m.levels) {
    for (const auto& [id, entry] : level.args) {
      // An instance or fields entry that holds only its default is skipped, so a default never
      // displaces a value given on the command line.
      if (id == "instance" && !entry.from_default) {
        for (const auto& v : entry.values)
          if (auto* s = std::get_if<std::string>(&v)) cli.instance = *s;
      } else if (id == "timeout") {
        for (const auto& v : entry.values) {
          if (auto* n = std::get_if<std::uint64_t>(&v)) {
            // A default counts only before any timeout was seen: the default at the root and 500
            // under a subcommand gives 500, and 500 at the root with the default repeated lower
            // keeps 500.
            if (!entry.from_default || !seen.contains("timeout")) cli.timeout = static_cast<std::uint32_t>(*n);
            seen.insert("timeout");
          }
        }
      } else if (id == "fields" && !entry.from_default) {
        for (const auto& v : entry.values)
          if (auto* s = std::get_if<std::string>(&v)) cli.fields.push_back(*s);
      } else if (id == "pretty" || id == "compact" || id == "ascii") {
        bool& target = id == "pretty" ? cli.pretty : id == "compact" ? cli.compact : cli.ascii;
        // Flags are OR-ed, so one turned on at any level stays on.
        for (const auto& v : entry.values)
          if (auto* b = std::get_if<bool>(&v)) target = target || *b;
        seen.insert(id);
      }
    }
  }
  // Instance and fields may be absent, but each of these four must have an entry at some level;
  // otherwise its bare id is the failure.
  for (std::string_view id : {"timeout", "pretty", "compact", "ascii"})
    if (!seen.contains(id)) return fail(std::string(id));
  return cli;
}

// A read-back failure is reported like any usage error, against a fresh tree.
ParseExit read_back_exit(const std::string& message) {
  // usage_error gets a command path holding only the root, so the message reads as a root-level
  // usage error.
  CommandDef root = build_cli_command();
  return usage_error({&root}, message);
}

std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    // A quote or backslash gets a backslash in front, so the text a"b prints as "a\"b".
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

class Describer {
 public:
  void word(std::string_view w) {
    if (!first_) out_ << ' ';
    out_ << w;
    first_ = false;
  }
  void put(std::string_view key, const std::string& v) { keyed(key, quoted(v)); }
  void put(std::string_view key, const std::vector<std::string>& v) {
    if (v.empty()) return;
    std::string s = "[";
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i) s += ',';
      s += quoted(v[i]);
    }
    keyed(key, s + "]");
  }
  template <std::integral N>
  void put(std::string_view key, N v) {
    keyed(key, std::to_string(v));
  }
  void put(std::string_view key, const Rect& r) {
    keyed(key, std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," + std::to_string(r.h));
  }
  void put(std::string_view key, const SizeArg& s) { keyed(key, std::to_string(s.w) + "," + std::to_string(s.h)); }
  template <class T>
  void put(std::string_view key, const std::optional<T>& v) {
    if (v) put(key, *v);
  }
  // A switch that is off unless given shows by its name when on; one that is
  // on unless turned off shows its value either way.
  void put_switch(std::string_view key, bool v, bool by_default) {
    if (by_default)
      keyed(key, v ? "true" : "false");
    else if (v)
      word(key);
  }
  std::string str() const { return out_.str(); }

 private:
  void keyed(std::string_view key, const std::string& v) { word(std::string(key) + "=" + v); }

  std::ostringstream out_;
  bool first_ = true;
};

template <CommandGroup G>
void describe_group(Describer& d, const G& group);

template <class T>
void describe_fields(Describer& d, const T& v) {
  if constexpr (HasArgFields<T>) {
    // Fields are dispatched by value type: a nested group recurses with its chosen word, a nested
    // record is flattened in place, a bool becomes a switch whose default is read from a
    // default-constructed T, and anything else becomes a key=value pair.
    const auto one = [&]<class M>(const auto& field, const M& value) {
      if constexpr (CommandGroup<M>)
        describe_group(d, value);
      else if constexpr (HasArgFields<M>)
        describe_fields(d, value);
      else if constexpr (std::is_same_v<M, bool>)
        d.put_switch(field.id, value, T{}.*field.member);
      else
        d.put(field.id, value);
    };
    // Folding over the arg_fields tuple visits the fields in declaration order, the same order the
    // read-back uses.
    std::apply([&](const auto&... field) { (one(field, v.*field.member), ...); }, T::arg_fields());
  }
}

template <CommandGroup G>
void describe_group(Describer& d, const G& group) {
  std::visit(
      [&](const auto& chosen) {
        d.word(chosen.word);
        describe_fields(d, chosen);
      },
      group.cmd);
}

}  // namespace

ParseOutcome parse_command_line(const std::vector<std::string>& args) {
  CommandDef root = build_cli_command();
  auto matches = parse_args(root, args);
  // An exit already decided by the parser is returned unchanged.
  if (!matches) return std::move(matches).error();
  auto cli = read_globals(*matches);
  // The bare id from read_globals becomes the usual missing-argument message.
  if (!cli) return read_back_exit("the following required argument was not provided: " + cli.error());
  auto command = command_from_arg_matches(*matches);
  if (!command) return read_back_exit(command.error().message);
  cli->command = std::move(*command);
  return std::move(*cli);
}

std::string debug_describe(const Cli& cli) {
  Describer d;
  describe_group(d, cli.command);
  d.word("|");
  d.put("instance", cli.instance);
  d.put("timeout", cli.timeout);
  d.put_switch("pretty", cli.pretty, false);
  d.put_switch("compact", cli.compact, false);
  d.put("fields", cli.fields);
  d.put_switch("ascii", cli.ascii, false);
  return d.str();
}

}  // namespace rared::cli
