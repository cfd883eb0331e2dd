// Reading the parser's matches back into `CliCommand`.
#include <optional>
#include <utility>

#include "cli/args/tree.h"

namespace rared::cli {

namespace {

// The first failure of a read-back. Once one is recorded the readers go on
// with empty values, and the result is the failure.
struct ReadBackState {
  std::optional<std::string> error;

  void fail(std::string message) {
    if (!error) error = std::move(message);
  }
  void missing_argument(const std::string& id) { fail("the following required argument was not provided: " + id); }
  void missing_subcommand() { fail("a subcommand is required but one was not provided"); }
  void unrecognized_subcommand(const std::string& name) { fail("the subcommand '" + name + "' wasn't recognized"); }
};

class Level {
 public:
  Level(LevelMatches& m, ReadBackState& state) : m_(m), state_(state) {}

  const std::string& name() const {
    static const std::string none;
    return m_.def != nullptr ? m_.def->name : none;
  }
  void unrecognized() { state_.unrecognized_subcommand(name()); }

  std::string text(const std::string& id) {
    auto v = take<std::string>(id);
    if (v.empty()) {
      state_.missing_argument(id);
      return {};
    }
    return std::move(v.front());
  }
  std::optional<std::string> opt_text(const std::string& id) { return first(take<std::string>(id)); }
  std::vector<std::string> list(const std::string& id) { return take<std::string>(id); }
  bool flag(const std::string& id) {
    auto v = take<bool>(id);
    if (v.empty()) {
      state_.missing_argument(id);
      return false;
    }
    return v.front();
  }
  std::uint64_t size(const std::string& id) {
    auto v = take<std::uint64_t>(id);
    if (v.empty()) {
      state_.missing_argument(id);
      return 0;
    }
    return v.front();
  }
  std::optional<std::uint64_t> opt_size(const std::string& id) { return first(take<std::uint64_t>(id)); }
  std::optional<std::int32_t> opt_i32(const std::string& id) {
    auto v = first(take<std::int64_t>(id));
    if (!v) return std::nullopt;
    return static_cast<std::int32_t>(*v);
  }
  std::optional<Rect> opt_rect(const std::string& id) { return first(take<Rect>(id)); }
  std::optional<SizeArg> opt_size_arg(const std::string& id) { return first(take<SizeArg>(id)); }

 private:
  template <class T>
  static std::optional<T> first(std::vector<T> v) {
    if (v.empty()) return std::nullopt;
    return std::move(v.front());
  }

  // Takes every value of one id out of the matches; values of another type
  // than the record expects count as absent.
  template <class T>
  std::vector<T> take(const std::string& id) {
    std::vector<T> out;
    auto it = m_.args.find(id);
    if (it == m_.args.end()) return out;
    for (auto& v : it->second.values)
      if (auto* p = std::get_if<T>(&v)) out.push_back(std::move(*p));
    m_.args.erase(it);
    return out;
  }

  LevelMatches& m_;
  ReadBackState& state_;
};

class Reader {
 public:
  explicit Reader(ArgMatches& m) : m_(m) {}

  // The level of the sub-command chosen under level `depth`; an empty level
  // when none was chosen.
  Level sub(std::size_t depth) {
    if (depth + 1 >= m_.levels.size()) {
      state_.missing_subcommand();
      return Level(none_, state_);
    }
    return Level(m_.levels[depth + 1], state_);
  }

  std::optional<std::string> take_error() { return std::move(state_.error); }

 private:
  ArgMatches& m_;
  ReadBackState state_;
  LevelMatches none_;
};

MonitorCmd read_monitor(Level l) {
  if (l.name() == "list") return {MonitorCmd::List{}};
  l.unrecognized();
  return {};
}

FenceCmd read_fence(Level l) {
  const std::string& n = l.name();
  if (n == "list") return {FenceCmd::List{}};
  if (n == "get") return {FenceCmd::Get{l.text("fence")}};
  if (n == "create") {
    FenceCmd::Create c;
    c.title = l.opt_text("title");
    c.rect = l.opt_rect("rect");
    c.monitor = l.opt_text("monitor");
    c.portal = l.opt_text("portal");
    c.below = l.opt_text("below");
    c.above = l.opt_text("above");
    c.right_of = l.opt_text("right_of");
    c.left_of = l.opt_text("left_of");
    c.size = l.opt_size_arg("size");
    return {c};
  }
  if (n == "delete") return {FenceCmd::Delete{l.text("fence")}};
  if (n == "rename") {
    FenceCmd::Rename r;
    r.fence = l.text("fence");
    r.title = l.text("title");
    return {r};
  }
  if (n == "move") {
    FenceCmd::Move m;
    m.fence = l.text("fence");
    m.rect = l.opt_rect("rect");
    m.x = l.opt_i32("x");
    m.y = l.opt_i32("y");
    m.monitor = l.opt_text("monitor");
    return {m};
  }
  if (n == "fit") return {FenceCmd::Fit{l.text("fence")}};
  if (n == "resize") {
    FenceCmd::Resize r;
    r.fence = l.text("fence");
    r.w = l.opt_i32("w");
    r.h = l.opt_i32("h");
    return {r};
  }
  if (n == "set") {
    FenceCmd::Set s;
    s.args = l.list("args");
    s.all = l.flag("all");
    s.string = l.flag("string");
    return {s};
  }
  if (n == "roll" || n == "unroll") {
    auto fence = l.opt_text("fence");
    bool all = l.flag("all");
    if (n == "roll") return {FenceCmd::Roll{fence, all}};
    return {FenceCmd::Unroll{fence, all}};
  }
  if (n == "dock-top") return {FenceCmd::DockTop{l.text("fence")}};
  if (n == "merge") {
    FenceCmd::Merge m;
    m.fence = l.text("fence");
    m.into = l.text("into");
    return {m};
  }
  if (n == "detach") return {FenceCmd::Detach{l.text("fence")}};
  if (n == "hide-all") return {FenceCmd::HideAll{}};
  if (n == "show-all") return {FenceCmd::ShowAll{}};
  if (n == "open-options") return {FenceCmd::OpenOptions{l.text("fence")}};
  l.unrecognized();
  return {};
}

ItemCmd read_item(Level l) {
  const std::string& n = l.name();
  if (n == "list") {
    ItemCmd::List li;
    li.fence = l.opt_text("fence");
    li.kind = l.opt_text("kind");
    li.ext = l.opt_text("ext");
    return {li};
  }
  if (n == "rename") {
    ItemCmd::Rename r;
    r.item = l.text("item");
    r.name = l.text("name");
    r.keep_ext = l.flag("keep_ext");
    return {r};
  }
  if (n == "move") {
    ItemCmd::Move m;
    m.items = l.list("items");
    m.glob = l.opt_text("glob");
    m.from = l.opt_text("from");
    m.to = l.text("to");
    m.dry_run = l.flag("dry_run");
    return {m};
  }
  l.unrecognized();
  return {};
}

SettingsCmd read_settings(Level l) {
  const std::string& n = l.name();
  if (n == "get") return {SettingsCmd::Get{l.opt_text("path")}};
  if (n == "set") {
    SettingsCmd::Set s;
    s.path = l.text("path");
    s.value = l.text("value");
    s.string = l.flag("string");
    return {s};
  }
  if (n == "open-ui") return {SettingsCmd::OpenUi{}};
  l.unrecognized();
  return {};
}

RuleCmd read_rule(Level l) {
  const std::string& n = l.name();
  if (n == "list") return {RuleCmd::List{}};
  if (n == "add") {
    RuleAddArgs a;
    a.name = l.text("name");
    a.to = l.text("to");
    a.ext = l.list("ext");
    a.types = l.list("types");
    a.name_contains = l.opt_text("name_contains");
    a.name_not_contains = l.opt_text("name_not_contains");
    a.starts_with = l.opt_text("starts_with");
    a.ends_with = l.opt_text("ends_with");
    a.name_is = l.opt_text("name_is");
    a.glob = l.opt_text("glob");
    a.folders_only = l.flag("folders_only");
    a.files_only = l.flag("files_only");
    a.json = l.opt_text("json");
    a.index = l.opt_size("index");
    return {RuleCmd::Add{std::move(a)}};
  }
  if (n == "remove") return {RuleCmd::Remove{l.text("rule")}};
  if (n == "enable") return {RuleCmd::Enable{l.text("rule")}};
  if (n == "disable") return {RuleCmd::Disable{l.text("rule")}};
  if (n == "move") {
    RuleCmd::Move m;
    m.rule = l.text("rule");
    m.to = l.size("to");
    return {m};
  }
  if (n == "import") return {RuleCmd::Import{l.text("file")}};
  if (n == "apply") return {RuleCmd::Apply{l.flag("dry_run")}};
  l.unrecognized();
  return {};
}

SnapshotCmd read_snapshot(Level l) {
  const std::string& n = l.name();
  if (n == "list") return {SnapshotCmd::List{}};
  if (n == "save") return {SnapshotCmd::Save{l.text("name")}};
  if (n == "restore") return {SnapshotCmd::Restore{l.text("id")}};
  if (n == "delete") return {SnapshotCmd::Delete{l.text("id")}};
  l.unrecognized();
  return {};
}

ConfigCmd read_config(Level l) {
  const std::string& n = l.name();
  if (n == "export") return {ConfigCmd::Export{l.text("file")}};
  if (n == "import") return {ConfigCmd::Import{l.text("file")}};
  if (n == "check") return {ConfigCmd::Check{l.opt_text("file")}};
  l.unrecognized();
  return {};
}

BackupCmd read_backup(Level l) {
  const std::string& n = l.name();
  if (n == "list") return {BackupCmd::List{}};
  if (n == "restore") return {BackupCmd::Restore{l.text("file")}};
  l.unrecognized();
  return {};
}

PeekCmd read_peek(Level l) {
  const std::string& n = l.name();
  if (n == "start") return {PeekCmd::Start{}};
  if (n == "end") return {PeekCmd::End{}};
  l.unrecognized();
  return {};
}

CliCommand read_command(Reader& r) {
  Level top = r.sub(0);
  const std::string& n = top.name();
  using C = CliCommand;
  if (n == "status") return {C::Status{}};
  if (n == "monitor") return {C::Monitor{read_monitor(r.sub(1))}};
  if (n == "describe") return {C::Describe{top.opt_text("schema")}};
  if (n == "skill") return {C::Skill{}};
  if (n == "fence") return {C::Fence{read_fence(r.sub(1))}};
  if (n == "item") return {C::Item{read_item(r.sub(1))}};
  if (n == "settings") return {C::Settings{read_settings(r.sub(1))}};
  if (n == "rule") return {C::Rule{read_rule(r.sub(1))}};
  if (n == "snapshot") return {C::Snapshot{read_snapshot(r.sub(1))}};
  if (n == "config") return {C::Config{read_config(r.sub(1))}};
  if (n == "backup") return {C::Backup{read_backup(r.sub(1))}};
  if (n == "peek") return {C::Peek{read_peek(r.sub(1))}};
  if (n == "watch") {
    C::Watch w;
    w.fence = top.opt_text("fence");
    w.events = top.list("events");
    w.once = top.flag("once");
    w.heartbeat = top.flag("heartbeat");
    return {w};
  }
  if (n == "log") {
    C::Log lg;
    lg.follow = top.flag("follow");
    lg.lines = top.size("lines");
    return {lg};
  }
  if (n == "paths") return {C::Paths{}};
  top.unrecognized();
  return {};
}

}  // namespace

Result<CliCommand, ReadBackError> command_from_arg_matches(ArgMatches& matches) {
  Reader r(matches);
  CliCommand command = read_command(r);
  if (auto error = r.take_error()) return fail(ReadBackError{std::move(*error)});
  return command;
}

}  // namespace rared::cli
