/*
 * Declares the typed records the command-line parser fills, nested the way the command path is.
 * CliCommand's variant picks the top-level word, a group record (MonitorCmd, FenceCmd, …) holds a
 * `cmd` variant for the next word, and leaf records carry the values. Each record with arguments
 * returns from `arg_fields()` a tuple of ArgField entries, each pairing an argument id with a
 * member pointer, so generic code can walk the tuple to fill or print fields without naming them.
 * Bare supplies `word` for argument-less records from a string template argument, and defaulted
 * `==` on every record makes whole parsed command lines comparable.
 */
#pragma once
// The parsed command line as typed records. After parsing, nothing in the tool
// looks at the parser's matches again: the dispatcher switches on
// `Cli::command` (and, for the group commands, on the nested record).
//
// Every field is named after the argument id it is read from. Values are held
// exactly as typed: texts are not trimmed, selectors are not resolved, paths
// are not made absolute. Checks that belong to running a command happen later.
//
// Each subcommand record names its `word` on the command line and lists its
// fields in `arg_fields()`, in declaration order; the read-back from the
// parser's matches and the diagnostic rendering both walk that one list. A
// `nested` field holds either the group of subcommands chosen at the next
// level or a record of further fields read at the same level.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "cli/args/arg_values.h"

namespace rared::cli {

// One entry of an arg_fields() tuple: an argument id and a pointer to the member of T that
// receives its value. M keeps the member's own type, so one tuple can mix strings, optionals,
// vectors, integers and flags.
template <class T, class M>
struct ArgField {
  std::string_view id;  // empty for a nested field
  M T::*member;
};

// Deduces T and M from the member pointer, so arg("fence", &Get::fence) yields ArgField<Get,
// std::string> without either type being spelled out.
template <class T, class M>
constexpr ArgField<T, M> arg(std::string_view id, M T::*member) {
  return {id, member};
}
// Leaves the id default-constructed; the member is either a group record such as FenceCmd or a
// record of same-level fields such as RuleAddArgs.
template <class T, class M>
constexpr ArgField<T, M> nested(M T::*member) {
  return {{}, member};
}

// A word of the command line as a template argument.
template <std::size_t N>
struct WordText {
  // Holds a copy of the literal, terminating zero included, so "list" gives N = 5.
  char text[N]{};
  // Copies element by element so the constructor stays constexpr and the object is a structural
  // value usable as a template argument; being implicit lets Bare<"list"> take the literal
  // directly.
  constexpr WordText(const char (&word)[N]) {  // NOLINT: implicit by design
    for (std::size_t i = 0; i < N; ++i) text[i] = word[i];
  }
};

// A subcommand that takes no arguments of its own: only its word.
template <WordText W>
struct Bare {
  // Leaves out the terminating zero WordText kept: for "hide-all" N is 9 and the view covers 8
  // characters.
  static constexpr std::string_view word{W.text, sizeof(W.text) - 1};
  // Bare has no data members, so any two values compare equal. Records derived from it, such as
  // FenceCmd::List, compare through this base operator.
  friend bool operator==(const Bare&, const Bare&) = default;
};

// False in general and true only through the partial specialisation for std::variant below;
// CommandGroup uses it to recognise a record whose `cmd` is a variant.
template <class T>
inline constexpr bool kIsVariant = false;
template <class... A>
inline constexpr bool kIsVariant<std::variant<A...>> = true;

// A group of subcommands: a record whose `cmd` is the variant of them.
template <class T>
concept CommandGroup = kIsVariant<decltype(T::cmd)>;

// Satisfied only by records that declare a static arg_fields(). Bare-derived records and the group
// records do not, so they have no value fields of their own.
template <class T>
concept HasArgFields = requires {
  T::arg_fields();
};

// A group with a single subcommand; it still uses a one-alternative variant so that it looks like
// every other group.
struct MonitorCmd {
  struct List : Bare<"list"> {};
  std::variant<List> cmd;
  friend bool operator==(const MonitorCmd&, const MonitorCmd&) = default;
};

// Subcommands of `fence`. Arguments that must be present are plain members, while optional ones
// are std::optional, so "not given" stays distinct from an empty text or a zero.
struct FenceCmd {
  struct List : Bare<"list"> {};
  struct Get {
    static constexpr std::string_view word = "get";
    std::string fence;
    static constexpr auto arg_fields() { return std::tuple(arg("fence", &Get::fence)); }
    friend bool operator==(const Get&, const Get&) = default;
  };
  // All nine members are optional and the tuple names all nine in declaration order. `rect` and
  // `size` use the composite types from arg_values.h, and the four relative placements hold
  // selectors as typed.
  struct Create {
    static constexpr std::string_view word = "create";
    std::optional<std::string> title;
    std::optional<Rect> rect;
    std::optional<std::string> monitor;
    std::optional<std::string> portal;
    std::optional<std::string> below;
    std::optional<std::string> above;
    std::optional<std::string> right_of;
    std::optional<std::string> left_of;
    std::optional<SizeArg> size;
    static constexpr auto arg_fields() {
      return std::tuple(arg("title", &Create::title), arg("rect", &Create::rect), arg("monitor", &Create::monitor),
                        arg("portal", &Create::portal), arg("below", &Create::below), arg("above", &Create::above),
                        arg("right_of", &Create::right_of), arg("left_of", &Create::left_of),
                        arg("size", &Create::size));
    }
    friend bool operator==(const Create&, const Create&) = default;
  };
  struct Delete {
    static constexpr std::string_view word = "delete";
    std::string fence;
    static constexpr auto arg_fields() { return std::tuple(arg("fence", &Delete::fence)); }
    friend bool operator==(const Delete&, const Delete&) = default;
  };
  struct Rename {
    static constexpr std::string_view word = "rename";
    std::string fence;
    std::string title;
    static constexpr auto arg_fields() {
      return std::tuple(arg("fence", &Rename::fence), arg("title", &Rename::title));
    }
    friend bool operator==(const Rename&, const Rename&) = default;
  };
  // `rect` and the separate `x` and `y` are independent optionals; the record itself doesn't stop
  // both forms being set.
  struct Move {
    static constexpr std::string_view word = "move";
    std::string fence;
    std::optional<Rect> rect;
    std::optional<std::int32_t> x;
    std::optional<std::int32_t> y;
    std::optional<std::string> monitor;
    static constexpr auto arg_fields() {
      return std::tuple(arg("fence", &Move::fence), arg("rect", &Move::rect), arg("x", &Move::x), arg("y", &Move::y),
                        arg("monitor", &Move::monitor));
    }
    friend bool operator==(const Move&, const Move&) = default;
  };
  struct Fit {
    static constexpr std::string_view word = "fit";
    std::string fence;
    static constexpr auto arg_fields() { return std::tuple(arg("fence", &Fit::fence)); }
    friend bool operator==(const Fit&, const Fit&) = default;
  };
  // `w` and `h` are optional each on its own, so a record may carry one dimension without the
  // other.
  struct Resize {
    static constexpr std::string_view word = "resize";
    std::string fence;
    std::optional<std::int32_t> w;
    std::optional<std::int32_t> h;
    static constexpr auto arg_fields() {
      return std::tuple(arg("fence", &Resize::fence), arg("w", &Resize::w), arg("h", &Resize::h));
    }
    friend bool operator==(const Resize&, const Resize&) = default;
  };
  // `args` holds the two or three positional words: FENCE PROP VALUE, or
  // PROP VALUE with --all. Which form was meant is decided when it runs.
  struct Set {
    static constexpr std::string_view word = "set";
    std::vector<std::string> args;
    // Flags read as booleans; they stay false when absent.
    bool all = false;
    bool string = false;
    static constexpr auto arg_fields() {
      return std::tuple(arg("args", &Set::args), arg("all", &Set::all), arg("string", &Set::string));
    }
    friend bool operator==(const Set&, const Set&) = default;
  };
  // Both `fence` and `all` may be absent or both present in the record; deciding between them is
  // left to running the command.
  struct Roll {
    static constexpr std::string_view word = "roll";
    std::optional<std::string> fence;
    bool all = false;
    static constexpr auto arg_fields() { return std::tuple(arg("fence", &Roll::fence), arg("all", &Roll::all)); }
    friend bool operator==(const Roll&, const Roll&) = default;
  };
  struct Unroll {
    static constexpr std::string_view word = "unroll";
    std::optional<std::string> fence;
    bool all = false;
    static constexpr auto arg_fields() { return std::tuple(arg("fence", &Unroll::fence), arg("all", &Unroll::all)); }
    friend bool operator==(const Unroll&, const Unroll&) = default;
  };
  struct DockTop {
    static constexpr std::string_view word = "dock-top";
    std::string fence;
    static constexpr auto arg_fields() { return std::tuple(arg("fence", &DockTop::fence)); }
    friend bool operator==(const DockTop&, const DockTop&) = default;
  };
  struct Merge {
    static constexpr std::string_view word = "merge";
    std::string fence;
    std::string into;
    static constexpr auto arg_fields() { return std::tuple(arg("fence", &Merge::fence), arg("into", &Merge::into)); }
    friend bool operator==(const Merge&, const Merge&) = default;
  };
  struct Detach {
    static constexpr std::string_view word = "detach";
    std::string fence;
    static constexpr auto arg_fields() { return std::tuple(arg("fence", &Detach::fence)); }
    friend bool operator==(const Detach&, const Detach&) = default;
  };
  // Two words with hyphens; Bare keeps each exactly as written, as `word`.
  struct HideAll : Bare<"hide-all"> {};
  struct ShowAll : Bare<"show-all"> {};
  struct OpenOptions {
    static constexpr std::string_view word = "open-options";
    std::string fence;
    static constexpr auto arg_fields() { return std::tuple(arg("fence", &OpenOptions::fence)); }
    friend bool operator==(const OpenOptions&, const OpenOptions&) = default;
  };
  // Seventeen alternatives with List first, so a default-constructed FenceCmd holds List.
  std::variant<List, Get, Create, Delete, Rename, Move, Fit, Resize, Set, Roll, Unroll, DockTop, Merge, Detach, HideAll,
               ShowAll, OpenOptions>
      cmd;
  friend bool operator==(const FenceCmd&, const FenceCmd&) = default;
};

struct ItemCmd {
  struct List {
    static constexpr std::string_view word = "list";
    std::optional<std::string> fence;
    std::optional<std::string> kind;
    std::optional<std::string> ext;
    static constexpr auto arg_fields() {
      return std::tuple(arg("fence", &List::fence), arg("kind", &List::kind), arg("ext", &List::ext));
    }
    friend bool operator==(const List&, const List&) = default;
  };
  struct Rename {
    static constexpr std::string_view word = "rename";
    std::string item;
    std::string name;
    // The only flag in these records that starts true; every other bool member starts false.
    bool keep_ext = true;
    static constexpr auto arg_fields() {
      return std::tuple(arg("item", &Rename::item), arg("name", &Rename::name), arg("keep_ext", &Rename::keep_ext));
    }
    friend bool operator==(const Rename&, const Rename&) = default;
  };
  // Exactly one of `items` (non-empty) and `glob` is set; `from` only with `glob`.
  struct Move {
    static constexpr std::string_view word = "move";
    std::vector<std::string> items;
    std::optional<std::string> glob;
    std::optional<std::string> from;
    std::string to;
    bool dry_run = false;
    static constexpr auto arg_fields() {
      return std::tuple(arg("items", &Move::items), arg("glob", &Move::glob), arg("from", &Move::from),
                        arg("to", &Move::to), arg("dry_run", &Move::dry_run));
    }
    friend bool operator==(const Move&, const Move&) = default;
  };
  // List comes first, so a default-constructed ItemCmd holds List.
  std::variant<List, Rename, Move> cmd;
  friend bool operator==(const ItemCmd&, const ItemCmd&) = default;
};

struct SettingsCmd {
  struct Get {
    static constexpr std::string_view word = "get";
    // Absent means no path was given, which the record keeps apart from an empty path.
    std::optional<std::string> path;
    static constexpr auto arg_fields() { return std::tuple(arg("path", &Get::path)); }
    friend bool operator==(const Get&, const Get&) = default;
  };
  struct Set {
    static constexpr std::string_view word = "set";
    std::string path;
    std::string value;
    bool string = false;
    static constexpr auto arg_fields() {
      return std::tuple(arg("path", &Set::path), arg("value", &Set::value), arg("string", &Set::string));
    }
    friend bool operator==(const Set&, const Set&) = default;
  };
  struct OpenUi : Bare<"open-ui"> {};
  std::variant<Get, Set, OpenUi> cmd;
  friend bool operator==(const SettingsCmd&, const SettingsCmd&) = default;
};

// The arguments of `rule add`. The list options hold the raw comma pieces
// (untrimmed, empty pieces kept); normalising them is the command's job.
struct RuleAddArgs {
  // Required texts of `rule add`; the member initialisers leave them empty until the parser fills
  // them.
  std::string name{};
  std::string to{};
  std::vector<std::string> ext{};
  std::vector<std::string> types{};
  std::optional<std::string> name_contains{};
  std::optional<std::string> name_not_contains{};
  std::optional<std::string> starts_with{};
  std::optional<std::string> ends_with{};
  std::optional<std::string> name_is{};
  std::optional<std::string> glob{};
  // Two separate flags; the record allows both to be true together.
  bool folders_only = false;
  bool files_only = false;
  std::optional<std::string> json{};
  // Absent, as opposed to 0, means no position was given.
  std::optional<std::uint64_t> index{};
  // Fourteen entries, one per member, in declaration order.
  static constexpr auto arg_fields() {
    using A = RuleAddArgs;
    return std::tuple(arg("name", &A::name), arg("to", &A::to), arg("ext", &A::ext), arg("types", &A::types),
                      arg("name_contains", &A::name_contains), arg("name_not_contains", &A::name_not_contains),
                      arg("starts_with", &A::starts_with), arg("ends_with", &A::ends_with), arg("name_is", &A::name_is),
                      arg("glob", &A::glob), arg("folders_only", &A::folders_only), arg("files_only", &A::files_only),
                      arg("json", &A::json), arg("index", &A::index));
  }
  friend bool operator==(const RuleAddArgs&, const RuleAddArgs&) = default;
};

struct RuleCmd {
  struct List : Bare<"list"> {};
  struct Add {
    static constexpr std::string_view word = "add";
    RuleAddArgs args;
    // Reads RuleAddArgs through nested(): its fields belong to the `add` level itself, with no
    // further word, because RuleAddArgs has no `word` of its own.
    static constexpr auto arg_fields() { return std::tuple(nested(&Add::args)); }
    friend bool operator==(const Add&, const Add&) = default;
  };
  struct Remove {
    static constexpr std::string_view word = "remove";
    std::string rule;
    static constexpr auto arg_fields() { return std::tuple(arg("rule", &Remove::rule)); }
    friend bool operator==(const Remove&, const Remove&) = default;
  };
  struct Enable {
    static constexpr std::string_view word = "enable";
    std::string rule;
    static constexpr auto arg_fields() { return std::tuple(arg("rule", &Enable::rule)); }
    friend bool operator==(const Enable&, const Enable&) = default;
  };
  struct Disable {
    static constexpr std::string_view word = "disable";
    std::string rule;
    static constexpr auto arg_fields() { return std::tuple(arg("rule", &Disable::rule)); }
    friend bool operator==(const Disable&, const Disable&) = default;
  };
  struct Move {
    static constexpr std::string_view word = "move";
    std::string rule;
    // Starts at 0; the record attaches no meaning to the position.
    std::uint64_t to = 0;
    static constexpr auto arg_fields() { return std::tuple(arg("rule", &Move::rule), arg("to", &Move::to)); }
    friend bool operator==(const Move&, const Move&) = default;
  };
  // `file` may be "-" for standard input.
  struct Import {
    static constexpr std::string_view word = "import";
    std::string file;
    static constexpr auto arg_fields() { return std::tuple(arg("file", &Import::file)); }
    friend bool operator==(const Import&, const Import&) = default;
  };
  struct Apply {
    static constexpr std::string_view word = "apply";
    bool dry_run = false;
    static constexpr auto arg_fields() { return std::tuple(arg("dry_run", &Apply::dry_run)); }
    friend bool operator==(const Apply&, const Apply&) = default;
  };
  // List first, so a default-constructed RuleCmd holds List.
  std::variant<List, Add, Remove, Enable, Disable, Move, Import, Apply> cmd;
  friend bool operator==(const RuleCmd&, const RuleCmd&) = default;
};

struct SnapshotCmd {
  struct List : Bare<"list"> {};
  struct Save {
    static constexpr std::string_view word = "save";
    std::string name;
    static constexpr auto arg_fields() { return std::tuple(arg("name", &Save::name)); }
    friend bool operator==(const Save&, const Save&) = default;
  };
  struct Restore {
    static constexpr std::string_view word = "restore";
    // The snapshot id is kept as typed text, not resolved.
    std::string id;
    static constexpr auto arg_fields() { return std::tuple(arg("id", &Restore::id)); }
    friend bool operator==(const Restore&, const Restore&) = default;
  };
  struct Delete {
    static constexpr std::string_view word = "delete";
    std::string id;
    static constexpr auto arg_fields() { return std::tuple(arg("id", &Delete::id)); }
    friend bool operator==(const Delete&, const Delete&) = default;
  };
  std::variant<List, Save, Restore, Delete> cmd;
  friend bool operator==(const SnapshotCmd&, const SnapshotCmd&) = default;
};

struct ConfigCmd {
  struct Export {
    static constexpr std::string_view word = "export";
    std::string file;
    static constexpr auto arg_fields() { return std::tuple(arg("file", &Export::file)); }
    friend bool operator==(const Export&, const Export&) = default;
  };
  struct Import {
    static constexpr std::string_view word = "import";
    std::string file;
    static constexpr auto arg_fields() { return std::tuple(arg("file", &Import::file)); }
    friend bool operator==(const Import&, const Import&) = default;
  };
  struct Check {
    static constexpr std::string_view word = "check";
    // Optional here, while Export and Import require a file.
    std::optional<std::string> file;
    static constexpr auto arg_fields() { return std::tuple(arg("file", &Check::file)); }
    friend bool operator==(const Check&, const Check&) = default;
  };
  std::variant<Export, Import, Check> cmd;
  friend bool operator==(const ConfigCmd&, const ConfigCmd&) = default;
};

struct BackupCmd {
  struct List : Bare<"list"> {};
  struct Restore {
    static constexpr std::string_view word = "restore";
    std::string file;
    static constexpr auto arg_fields() { return std::tuple(arg("file", &Restore::file)); }
    friend bool operator==(const Restore&, const Restore&) = default;
  };
  std::variant<List, Restore> cmd;
  friend bool operator==(const BackupCmd&, const BackupCmd&) = default;
};

// Two bare words and nothing else.
struct PeekCmd {
  struct Start : Bare<"start"> {};
  struct End : Bare<"end"> {};
  std::variant<Start, End> cmd;
  friend bool operator==(const PeekCmd&, const PeekCmd&) = default;
};

// The fifteen top-level commands. Switch with std::visit or
// std::get_if<CliCommand::Fence>(&command.cmd).
struct CliCommand {
  // Status takes no arguments; as the first alternative of `cmd`, it is also what a default
  // CliCommand holds.
  struct Status : Bare<"status"> {};
  struct Monitor {
    static constexpr std::string_view word = "monitor";
    MonitorCmd cmd;
    // Here the nested member is a CommandGroup, so reading goes one word deeper; in RuleCmd::Add
    // the nested member is a plain field record instead.
    static constexpr auto arg_fields() { return std::tuple(nested(&Monitor::cmd)); }
    friend bool operator==(const Monitor&, const Monitor&) = default;
  };
  struct Describe {
    static constexpr std::string_view word = "describe";
    std::optional<std::string> schema;
    static constexpr auto arg_fields() { return std::tuple(arg("schema", &Describe::schema)); }
    friend bool operator==(const Describe&, const Describe&) = default;
  };
  struct Skill : Bare<"skill"> {};
  struct Fence {
    static constexpr std::string_view word = "fence";
    FenceCmd cmd;
    static constexpr auto arg_fields() { return std::tuple(nested(&Fence::cmd)); }
    friend bool operator==(const Fence&, const Fence&) = default;
  };
  struct Item {
    static constexpr std::string_view word = "item";
    ItemCmd cmd;
    static constexpr auto arg_fields() { return std::tuple(nested(&Item::cmd)); }
    friend bool operator==(const Item&, const Item&) = default;
  };
  struct Settings {
    static constexpr std::string_view word = "settings";
    SettingsCmd cmd;
    static constexpr auto arg_fields() { return std::tuple(nested(&Settings::cmd)); }
    friend bool operator==(const Settings&, const Settings&) = default;
  };
  struct Rule {
    static constexpr std::string_view word = "rule";
    RuleCmd cmd;
    static constexpr auto arg_fields() { return std::tuple(nested(&Rule::cmd)); }
    friend bool operator==(const Rule&, const Rule&) = default;
  };
  struct Snapshot {
    static constexpr std::string_view word = "snapshot";
    SnapshotCmd cmd;
    static constexpr auto arg_fields() { return std::tuple(nested(&Snapshot::cmd)); }
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
  };
  struct Config {
    static constexpr std::string_view word = "config";
    ConfigCmd cmd;
    static constexpr auto arg_fields() { return std::tuple(nested(&Config::cmd)); }
    friend bool operator==(const Config&, const Config&) = default;
  };
  struct Backup {
    static constexpr std::string_view word = "backup";
    BackupCmd cmd;
    static constexpr auto arg_fields() { return std::tuple(nested(&Backup::cmd)); }
    friend bool operator==(const Backup&, const Backup&) = default;
  };
  struct Peek {
    static constexpr std::string_view word = "peek";
    PeekCmd cmd;
    static constexpr auto arg_fields() { return std::tuple(nested(&Peek::cmd)); }
    friend bool operator==(const Peek&, const Peek&) = default;
  };
  struct Watch {
    static constexpr std::string_view word = "watch";
    std::optional<std::string> fence;
    // Starts empty; it holds as many names as the command line supplies.
    std::vector<std::string> events;
    bool once = false;
    bool heartbeat = false;
    static constexpr auto arg_fields() {
      return std::tuple(arg("fence", &Watch::fence), arg("events", &Watch::events), arg("once", &Watch::once),
                        arg("heartbeat", &Watch::heartbeat));
    }
    friend bool operator==(const Watch&, const Watch&) = default;
  };
  struct Log {
    static constexpr std::string_view word = "log";
    bool follow = false;
    // Starts at 50, the only non-zero numeric default among the command records.
    std::uint64_t lines = 50;
    static constexpr auto arg_fields() { return std::tuple(arg("follow", &Log::follow), arg("lines", &Log::lines)); }
    friend bool operator==(const Log&, const Log&) = default;
  };
  struct Paths : Bare<"paths"> {};
  // Fifteen alternatives in the order their words are declared above.
  std::variant<Status, Monitor, Describe, Skill, Fence, Item, Settings, Rule, Snapshot, Config, Backup, Peek, Watch,
               Log, Paths>
      cmd;
  friend bool operator==(const CliCommand&, const CliCommand&) = default;
};

// The whole parsed command line: the six global options, then the command.
// When a global option is given at several levels of the command path, the
// flags read true if any level set them, `fields` collects every level's
// pieces in command-line order, and `instance`/`timeout` take the last one.
// `pretty` and `compact` may then both be true; the entry lets `pretty` win.
struct Cli {
  // Absent when no level of the command path gives an instance.
  std::optional<std::string> instance;
  // Starts at 15000 and is unsigned, so no parsed timeout can be negative.
  std::uint32_t timeout = 15000;
  bool pretty = false;
  bool compact = false;
  std::vector<std::string> fields;
  bool ascii = false;
  // Defaults to Status, the first alternative of CliCommand's variant.
  CliCommand command;
  // Compares member by member. Because `fields` is compared as an ordered vector, the same pieces
  // given in another order make two Cli values unequal.
  friend bool operator==(const Cli&, const Cli&) = default;
};

}  // namespace rared::cli
