#pragma once
// The parsed command line as typed records. After parsing, nothing in the tool
// looks at the parser's matches again: the dispatcher switches on
// `Cli::command` (and, for the group commands, on the nested record).
//
// Every field is named after the argument id it is read from. Values are held
// exactly as typed: texts are not trimmed, selectors are not resolved, paths
// are not made absolute. Checks that belong to running a command happen later.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cli/args/arg_values.h"

namespace rared::cli {

struct MonitorCmd {
  struct List {
    friend bool operator==(const List&, const List&) = default;
  };
  std::variant<List> cmd;
  friend bool operator==(const MonitorCmd&, const MonitorCmd&) = default;
};

struct FenceCmd {
  struct List {
    friend bool operator==(const List&, const List&) = default;
  };
  struct Get {
    std::string fence;
    friend bool operator==(const Get&, const Get&) = default;
  };
  struct Create {
    std::optional<std::string> title;
    std::optional<Rect> rect;
    std::optional<std::string> monitor;
    std::optional<std::string> portal;
    std::optional<std::string> below;
    std::optional<std::string> above;
    std::optional<std::string> right_of;
    std::optional<std::string> left_of;
    std::optional<SizeArg> size;
    friend bool operator==(const Create&, const Create&) = default;
  };
  struct Delete {
    std::string fence;
    friend bool operator==(const Delete&, const Delete&) = default;
  };
  struct Rename {
    std::string fence;
    std::string title;
    friend bool operator==(const Rename&, const Rename&) = default;
  };
  struct Move {
    std::string fence;
    std::optional<Rect> rect;
    std::optional<std::int32_t> x;
    std::optional<std::int32_t> y;
    std::optional<std::string> monitor;
    friend bool operator==(const Move&, const Move&) = default;
  };
  struct Fit {
    std::string fence;
    friend bool operator==(const Fit&, const Fit&) = default;
  };
  struct Resize {
    std::string fence;
    std::optional<std::int32_t> w;
    std::optional<std::int32_t> h;
    friend bool operator==(const Resize&, const Resize&) = default;
  };
  // `args` holds the two or three positional words: FENCE PROP VALUE, or
  // PROP VALUE with --all. Which form was meant is decided when it runs.
  struct Set {
    std::vector<std::string> args;
    bool all = false;
    bool string = false;
    friend bool operator==(const Set&, const Set&) = default;
  };
  struct Roll {
    std::optional<std::string> fence;
    bool all = false;
    friend bool operator==(const Roll&, const Roll&) = default;
  };
  struct Unroll {
    std::optional<std::string> fence;
    bool all = false;
    friend bool operator==(const Unroll&, const Unroll&) = default;
  };
  struct DockTop {
    std::string fence;
    friend bool operator==(const DockTop&, const DockTop&) = default;
  };
  struct Merge {
    std::string fence;
    std::string into;
    friend bool operator==(const Merge&, const Merge&) = default;
  };
  struct Detach {
    std::string fence;
    friend bool operator==(const Detach&, const Detach&) = default;
  };
  struct HideAll {
    friend bool operator==(const HideAll&, const HideAll&) = default;
  };
  struct ShowAll {
    friend bool operator==(const ShowAll&, const ShowAll&) = default;
  };
  struct OpenOptions {
    std::string fence;
    friend bool operator==(const OpenOptions&, const OpenOptions&) = default;
  };
  std::variant<List, Get, Create, Delete, Rename, Move, Fit, Resize, Set, Roll, Unroll, DockTop, Merge, Detach, HideAll,
               ShowAll, OpenOptions>
      cmd;
  friend bool operator==(const FenceCmd&, const FenceCmd&) = default;
};

struct ItemCmd {
  struct List {
    std::optional<std::string> fence;
    std::optional<std::string> kind;
    std::optional<std::string> ext;
    friend bool operator==(const List&, const List&) = default;
  };
  struct Rename {
    std::string item;
    std::string name;
    bool keep_ext = true;
    friend bool operator==(const Rename&, const Rename&) = default;
  };
  // Exactly one of `items` (non-empty) and `glob` is set; `from` only with `glob`.
  struct Move {
    std::vector<std::string> items;
    std::optional<std::string> glob;
    std::optional<std::string> from;
    std::string to;
    bool dry_run = false;
    friend bool operator==(const Move&, const Move&) = default;
  };
  std::variant<List, Rename, Move> cmd;
  friend bool operator==(const ItemCmd&, const ItemCmd&) = default;
};

struct SettingsCmd {
  struct Get {
    std::optional<std::string> path;
    friend bool operator==(const Get&, const Get&) = default;
  };
  struct Set {
    std::string path;
    std::string value;
    bool string = false;
    friend bool operator==(const Set&, const Set&) = default;
  };
  struct OpenUi {
    friend bool operator==(const OpenUi&, const OpenUi&) = default;
  };
  std::variant<Get, Set, OpenUi> cmd;
  friend bool operator==(const SettingsCmd&, const SettingsCmd&) = default;
};

// The arguments of `rule add`. The list options hold the raw comma pieces
// (untrimmed, empty pieces kept); normalising them is the command's job.
struct RuleAddArgs {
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
  bool folders_only = false;
  bool files_only = false;
  std::optional<std::string> json{};
  std::optional<std::uint64_t> index{};
  friend bool operator==(const RuleAddArgs&, const RuleAddArgs&) = default;
};

struct RuleCmd {
  struct List {
    friend bool operator==(const List&, const List&) = default;
  };
  struct Add {
    RuleAddArgs args;
    friend bool operator==(const Add&, const Add&) = default;
  };
  struct Remove {
    std::string rule;
    friend bool operator==(const Remove&, const Remove&) = default;
  };
  struct Enable {
    std::string rule;
    friend bool operator==(const Enable&, const Enable&) = default;
  };
  struct Disable {
    std::string rule;
    friend bool operator==(const Disable&, const Disable&) = default;
  };
  struct Move {
    std::string rule;
    std::uint64_t to = 0;
    friend bool operator==(const Move&, const Move&) = default;
  };
  // `file` may be "-" for standard input.
  struct Import {
    std::string file;
    friend bool operator==(const Import&, const Import&) = default;
  };
  struct Apply {
    bool dry_run = false;
    friend bool operator==(const Apply&, const Apply&) = default;
  };
  std::variant<List, Add, Remove, Enable, Disable, Move, Import, Apply> cmd;
  friend bool operator==(const RuleCmd&, const RuleCmd&) = default;
};

struct SnapshotCmd {
  struct List {
    friend bool operator==(const List&, const List&) = default;
  };
  struct Save {
    std::string name;
    friend bool operator==(const Save&, const Save&) = default;
  };
  struct Restore {
    std::string id;
    friend bool operator==(const Restore&, const Restore&) = default;
  };
  struct Delete {
    std::string id;
    friend bool operator==(const Delete&, const Delete&) = default;
  };
  std::variant<List, Save, Restore, Delete> cmd;
  friend bool operator==(const SnapshotCmd&, const SnapshotCmd&) = default;
};

struct ConfigCmd {
  struct Export {
    std::string file;
    friend bool operator==(const Export&, const Export&) = default;
  };
  struct Import {
    std::string file;
    friend bool operator==(const Import&, const Import&) = default;
  };
  struct Check {
    std::optional<std::string> file;
    friend bool operator==(const Check&, const Check&) = default;
  };
  std::variant<Export, Import, Check> cmd;
  friend bool operator==(const ConfigCmd&, const ConfigCmd&) = default;
};

struct BackupCmd {
  struct List {
    friend bool operator==(const List&, const List&) = default;
  };
  struct Restore {
    std::string file;
    friend bool operator==(const Restore&, const Restore&) = default;
  };
  std::variant<List, Restore> cmd;
  friend bool operator==(const BackupCmd&, const BackupCmd&) = default;
};

struct PeekCmd {
  struct Start {
    friend bool operator==(const Start&, const Start&) = default;
  };
  struct End {
    friend bool operator==(const End&, const End&) = default;
  };
  std::variant<Start, End> cmd;
  friend bool operator==(const PeekCmd&, const PeekCmd&) = default;
};

// The fifteen top-level commands. Switch with std::visit or
// std::get_if<CliCommand::Fence>(&command.cmd).
struct CliCommand {
  struct Status {
    friend bool operator==(const Status&, const Status&) = default;
  };
  struct Monitor {
    MonitorCmd cmd;
    friend bool operator==(const Monitor&, const Monitor&) = default;
  };
  struct Describe {
    std::optional<std::string> schema;
    friend bool operator==(const Describe&, const Describe&) = default;
  };
  struct Skill {
    friend bool operator==(const Skill&, const Skill&) = default;
  };
  struct Fence {
    FenceCmd cmd;
    friend bool operator==(const Fence&, const Fence&) = default;
  };
  struct Item {
    ItemCmd cmd;
    friend bool operator==(const Item&, const Item&) = default;
  };
  struct Settings {
    SettingsCmd cmd;
    friend bool operator==(const Settings&, const Settings&) = default;
  };
  struct Rule {
    RuleCmd cmd;
    friend bool operator==(const Rule&, const Rule&) = default;
  };
  struct Snapshot {
    SnapshotCmd cmd;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
  };
  struct Config {
    ConfigCmd cmd;
    friend bool operator==(const Config&, const Config&) = default;
  };
  struct Backup {
    BackupCmd cmd;
    friend bool operator==(const Backup&, const Backup&) = default;
  };
  struct Peek {
    PeekCmd cmd;
    friend bool operator==(const Peek&, const Peek&) = default;
  };
  struct Watch {
    std::optional<std::string> fence;
    std::vector<std::string> events;
    bool once = false;
    bool heartbeat = false;
    friend bool operator==(const Watch&, const Watch&) = default;
  };
  struct Log {
    bool follow = false;
    std::uint64_t lines = 50;
    friend bool operator==(const Log&, const Log&) = default;
  };
  struct Paths {
    friend bool operator==(const Paths&, const Paths&) = default;
  };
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
  std::optional<std::string> instance;
  std::uint32_t timeout = 15000;
  bool pretty = false;
  bool compact = false;
  std::vector<std::string> fields;
  bool ascii = false;
  CliCommand command;
  friend bool operator==(const Cli&, const Cli&) = default;
};

}  // namespace rared::cli
