#pragma once
// A small declarative command-line parser. The command tree is a value
// (`CommandDef` holding `ArgDef`s, `GroupDef`s and sub-commands); the engine
// walks the words against it level by level and yields the matches, or the
// text of a help page, the version line or a usage error.
//
// Rules the engine applies:
// - A level is one command of the command path with the words that follow it
//   up to the next command word. An argument may be given once per level
//   unless it is repeatable; global arguments (declared on the root) are
//   accepted at every level and counted per level.
// - A separate word beginning with "-" is an option name, never a value,
//   except where the argument allows it (`HyphenValues`). "-" alone is a
//   value; after "--" every word is positional.
// - Errors, in this order: unknown words and bad values as they are met from
//   left to right (help and version requests are honoured where met), then
//   conflicts, then missing requirements, then a missing sub-command (a group
//   given no words at all prints its help as the error instead).

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "cli/args/arg_values.h"
#include "platform/result.h"

namespace rared::cli {

enum class OutStream { Stdout, Stderr };

// The parser ends the run instead of yielding a command:
// - help (-h/--help) and version (-V/--version): text on stdout, exit 0;
// - every usage error, the program name alone and a bare group (whose help is
//   then printed as the error): text on stderr, exit 2.
// `text` is plain text (never JSON) and already ends with a line break; write
// it as it is.
struct ParseExit {
  std::string text;
  OutStream stream = OutStream::Stderr;
  int exit_code = 2;
  friend bool operator==(const ParseExit&, const ParseExit&) = default;
};

enum class ValueKind {
  Flag,  // no value; true when present
  Text,  // the word unchanged
  Bool,  // exactly "true" or "false"
  U64,   // unsigned decimal, optional "+"
  U32,   // signed decimal, then range-checked to 0..=4294967295
  I32,   // signed decimal, then range-checked to the 32-bit range
  Rect,  // X,Y,W,H
  Size,  // W,H
};

// Which separate words beginning with "-" an argument accepts as its value.
enum class HyphenValues {
  No,              // none: the word is read as an option
  Any,             // any word
  NegativeNumber,  // a word such as -4, -0.5 or -1e3
};

struct ArgDef {
  std::string id;
  std::string long_name;  // without dashes; empty for a positional argument
  char short_name = 0;
  std::string value_name;  // empty for flags
  ValueKind kind = ValueKind::Text;
  bool positional = false;
  bool required = false;
  std::string required_unless;  // id of an argument whose presence lifts `required`
  std::optional<std::string> default_text;
  bool repeatable = false;     // any number of occurrences per level
  bool split_commas = false;   // every value is split at each ","; empty pieces kept
  std::size_t min_values = 1;  // positional words taken by one positional argument
  std::size_t max_values = 1;  // 0 = no limit
  bool hidden = false;
  bool global = false;
  HyphenValues hyphen = HyphenValues::No;
  std::vector<std::string> groups;
  std::vector<std::string> conflicts;  // ids; conflicts are mutual
  std::string help;

  // Fluent modifiers for the declarations: `with` sets one member, the
  // others are named uses of it.
  template <class M>
  ArgDef& with(M ArgDef::*member, std::type_identity_t<M> value) {
    this->*member = std::move(value);
    return *this;
  }
  ArgDef& with_id(std::string v) { return with(&ArgDef::id, std::move(v)); }
  ArgDef& with_short(char c) { return with(&ArgDef::short_name, c); }
  ArgDef& of(ValueKind k) { return with(&ArgDef::kind, k); }
  ArgDef& need() { return with(&ArgDef::required, true); }
  ArgDef& need_unless(std::string other) { return need().with(&ArgDef::required_unless, std::move(other)); }
  ArgDef& default_value(std::string text) { return with(&ArgDef::default_text, std::move(text)); }
  ArgDef& comma_list() { return with(&ArgDef::repeatable, true).with(&ArgDef::split_commas, true); }
  ArgDef& words(std::size_t min, std::size_t max) {
    return with(&ArgDef::min_values, min).with(&ArgDef::max_values, max);
  }
  ArgDef& hide() { return with(&ArgDef::hidden, true); }
  ArgDef& make_global() { return with(&ArgDef::global, true); }
  ArgDef& hyphen_values(HyphenValues h) { return with(&ArgDef::hyphen, h); }
  ArgDef& in_group(std::string g) {
    groups.push_back(std::move(g));
    return *this;
  }
  ArgDef& conflicts_with(std::vector<std::string> ids) {
    conflicts.insert(conflicts.end(), ids.begin(), ids.end());
    return *this;
  }
};

// An option taking a value; its id is the long name with "-" turned into "_".
ArgDef option(std::string long_name, std::string value_name, std::string help);
// A flag (no value).
ArgDef flag(std::string long_name, std::string help);
// A positional argument.
ArgDef positional(std::string id, std::string value_name, std::string help);

struct GroupDef {
  std::string name;
  bool required = false;
  bool multiple = true;  // false: at most one member may be given
};

struct CommandDef {
  std::string name;
  std::string version;  // set on the root; every command answers -V with it
  std::string about;
  std::string after_help;
  std::string usage_override;  // replaces the generated usage when set
  std::vector<ArgDef> args;
  std::vector<GroupDef> groups;
  std::vector<CommandDef> subcommands;
  bool subcommand_required = false;
  bool help_when_bare = false;  // no words at this level: print help as the error
  // A leaf's row in the program's self-description: the request method it
  // sends (empty when it runs offline), a one-line summary and a whole example
  // command line. The parser does not read them.
  std::string method;
  std::string summary;
  std::string example;

  const CommandDef* find_subcommand(std::string_view word) const;
  CommandDef& in_catalog(std::string method_name, std::string summary_text, std::string example_line) {
    method = std::move(method_name);
    summary = std::move(summary_text);
    example = std::move(example_line);
    return *this;
  }
  // The row of a leaf whose summary is its about text and whose after-help is
  // the one line "Example: " and the example.
  CommandDef& in_catalog(std::string method_name) {
    return in_catalog(std::move(method_name), about, after_help.substr(std::string_view("Example: ").size()));
  }
};

// A leaf command: about text, after-help, arguments and groups.
inline CommandDef leaf(std::string name, std::string about, std::string after_help, std::vector<ArgDef> args = {},
                       std::vector<GroupDef> groups = {}) {
  CommandDef c;
  c.name = std::move(name);
  c.about = std::move(about);
  c.after_help = std::move(after_help);
  c.args = std::move(args);
  c.groups = std::move(groups);
  return c;
}

// The help text of every argument that takes a fence selector.
inline constexpr const char* FENCE_SELECTOR_HELP =
    "Fence: id, unique id prefix (>=6 hex), or title (exact, then unique substring)";

using ParsedValue = std::variant<bool, std::string, std::uint64_t, std::int64_t, Rect, SizeArg>;

struct ArgEntry {
  std::vector<ParsedValue> values;
  bool from_default = false;
  std::size_t first_word = 0;  // index of the word where the argument first appeared
};

struct LevelMatches {
  const CommandDef* def = nullptr;
  std::map<std::string, ArgEntry> args;  // by id: given arguments, defaults and absent flags
  std::size_t word_count = 0;            // words that belong to this level
};

// The matches of one command line: the root's first, then one per command word.
struct ArgMatches {
  std::vector<LevelMatches> levels;
};

// Walks `words` (the arguments after the program name) against `root`.
// A failure, help or version request is returned as the text to print.
Result<ArgMatches, ParseExit> parse_args(const CommandDef& root, const std::vector<std::string>& words);

// The help page of the last command of `path` (root first).
std::string render_help(const std::vector<const CommandDef*>& path);

// A usage error for the last command of `path`: the message, an optional tip,
// the usage line and the pointer to --help.
ParseExit usage_error(const std::vector<const CommandDef*>& path, const std::string& message,
                      const std::string& tip = {});

}  // namespace rared::cli
