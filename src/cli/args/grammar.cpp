#include "cli/args/grammar.h"

#include <sstream>

#include "cli/args/tree.h"

namespace rared::cli {

namespace {

// Reads the six global options over every level of the command path: flags
// are set by any level, `fields` collects every level's pieces in order, and
// `instance`/`timeout` take the last level that gave them.
Result<Cli, std::string> read_globals(const ArgMatches& m) {
  Cli cli;
  bool have_timeout = false;
  bool have_pretty = false, have_compact = false, have_ascii = false;
  for (const auto& level : m.levels) {
    for (const auto& [id, entry] : level.args) {
      if (id == "instance" && !entry.from_default) {
        for (const auto& v : entry.values)
          if (auto* s = std::get_if<std::string>(&v)) cli.instance = *s;
      } else if (id == "timeout") {
        for (const auto& v : entry.values) {
          if (auto* n = std::get_if<std::uint64_t>(&v)) {
            if (!entry.from_default || !have_timeout) cli.timeout = static_cast<std::uint32_t>(*n);
            have_timeout = true;
          }
        }
      } else if (id == "fields" && !entry.from_default) {
        for (const auto& v : entry.values)
          if (auto* s = std::get_if<std::string>(&v)) cli.fields.push_back(*s);
      } else if (id == "pretty" || id == "compact" || id == "ascii") {
        bool set = false;
        for (const auto& v : entry.values)
          if (auto* b = std::get_if<bool>(&v)) set = set || *b;
        bool& target = id == "pretty" ? cli.pretty : id == "compact" ? cli.compact : cli.ascii;
        bool& seen = id == "pretty" ? have_pretty : id == "compact" ? have_compact : have_ascii;
        target = target || set;
        seen = true;
      }
    }
  }
  if (!have_timeout) return fail(std::string("timeout"));
  if (!have_pretty) return fail(std::string("pretty"));
  if (!have_compact) return fail(std::string("compact"));
  if (!have_ascii) return fail(std::string("ascii"));
  return cli;
}

// A read-back failure is reported like any usage error, against a fresh tree.
ParseExit read_back_exit(const std::string& message) {
  CommandDef root = build_cli_command();
  return usage_error({&root}, message);
}

std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

class Describer {
 public:
  void word(const std::string& w) {
    out_ << (first_ ? "" : " ") << w;
    first_ = false;
  }
  void text(const char* key, const std::string& v) { word(std::string(key) + "=" + quoted(v)); }
  void text(const char* key, const std::optional<std::string>& v) {
    if (v) text(key, *v);
  }
  void list(const char* key, const std::vector<std::string>& v) {
    if (v.empty()) return;
    std::string s = std::string(key) + "=[";
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i) s += ',';
      s += quoted(v[i]);
    }
    word(s + "]");
  }
  void flag(const char* key, bool v) {
    if (v) word(key);
  }
  void truth(const char* key, bool v) { word(std::string(key) + "=" + (v ? "true" : "false")); }
  template <class N>
  void number(const char* key, const std::optional<N>& v) {
    if (v) word(std::string(key) + "=" + std::to_string(*v));
  }
  void rect(const char* key, const std::optional<Rect>& r) {
    if (r)
      word(std::string(key) + "=" + std::to_string(r->x) + "," + std::to_string(r->y) + "," + std::to_string(r->w) +
           "," + std::to_string(r->h));
  }
  void size(const char* key, const std::optional<SizeArg>& s) {
    if (s) word(std::string(key) + "=" + std::to_string(s->w) + "," + std::to_string(s->h));
  }
  std::string str() const { return out_.str(); }

 private:
  std::ostringstream out_;
  bool first_ = true;
};

template <class... F>
struct Overload : F... {
  using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

void describe_fence(Describer& d, const FenceCmd& f) {
  std::visit(Overload{
                 [&](const FenceCmd::List&) { d.word("list"); },
                 [&](const FenceCmd::Get& c) {
                   d.word("get");
                   d.text("fence", c.fence);
                 },
                 [&](const FenceCmd::Create& c) {
                   d.word("create");
                   d.text("title", c.title);
                   d.rect("rect", c.rect);
                   d.text("monitor", c.monitor);
                   d.text("portal", c.portal);
                   d.text("below", c.below);
                   d.text("above", c.above);
                   d.text("right_of", c.right_of);
                   d.text("left_of", c.left_of);
                   d.size("size", c.size);
                 },
                 [&](const FenceCmd::Delete& c) {
                   d.word("delete");
                   d.text("fence", c.fence);
                 },
                 [&](const FenceCmd::Rename& c) {
                   d.word("rename");
                   d.text("fence", c.fence);
                   d.text("title", c.title);
                 },
                 [&](const FenceCmd::Move& c) {
                   d.word("move");
                   d.text("fence", c.fence);
                   d.rect("rect", c.rect);
                   d.number("x", c.x);
                   d.number("y", c.y);
                   d.text("monitor", c.monitor);
                 },
                 [&](const FenceCmd::Fit& c) {
                   d.word("fit");
                   d.text("fence", c.fence);
                 },
                 [&](const FenceCmd::Resize& c) {
                   d.word("resize");
                   d.text("fence", c.fence);
                   d.number("w", c.w);
                   d.number("h", c.h);
                 },
                 [&](const FenceCmd::Set& c) {
                   d.word("set");
                   d.list("args", c.args);
                   d.flag("all", c.all);
                   d.flag("string", c.string);
                 },
                 [&](const FenceCmd::Roll& c) {
                   d.word("roll");
                   d.text("fence", c.fence);
                   d.flag("all", c.all);
                 },
                 [&](const FenceCmd::Unroll& c) {
                   d.word("unroll");
                   d.text("fence", c.fence);
                   d.flag("all", c.all);
                 },
                 [&](const FenceCmd::DockTop& c) {
                   d.word("dock-top");
                   d.text("fence", c.fence);
                 },
                 [&](const FenceCmd::Merge& c) {
                   d.word("merge");
                   d.text("fence", c.fence);
                   d.text("into", c.into);
                 },
                 [&](const FenceCmd::Detach& c) {
                   d.word("detach");
                   d.text("fence", c.fence);
                 },
                 [&](const FenceCmd::HideAll&) { d.word("hide-all"); },
                 [&](const FenceCmd::ShowAll&) { d.word("show-all"); },
                 [&](const FenceCmd::OpenOptions& c) {
                   d.word("open-options");
                   d.text("fence", c.fence);
                 },
             },
             f.cmd);
}

void describe_command(Describer& d, const CliCommand& c) {
  std::visit(Overload{
                 [&](const CliCommand::Status&) { d.word("status"); },
                 [&](const CliCommand::Monitor&) { d.word("monitor list"); },
                 [&](const CliCommand::Describe& x) {
                   d.word("describe");
                   d.text("schema", x.schema);
                 },
                 [&](const CliCommand::Skill&) { d.word("skill"); },
                 [&](const CliCommand::Fence& x) {
                   d.word("fence");
                   describe_fence(d, x.cmd);
                 },
                 [&](const CliCommand::Item& x) {
                   d.word("item");
                   std::visit(Overload{
                                  [&](const ItemCmd::List& i) {
                                    d.word("list");
                                    d.text("fence", i.fence);
                                    d.text("kind", i.kind);
                                    d.text("ext", i.ext);
                                  },
                                  [&](const ItemCmd::Rename& i) {
                                    d.word("rename");
                                    d.text("item", i.item);
                                    d.text("name", i.name);
                                    d.truth("keep_ext", i.keep_ext);
                                  },
                                  [&](const ItemCmd::Move& i) {
                                    d.word("move");
                                    d.list("items", i.items);
                                    d.text("glob", i.glob);
                                    d.text("from", i.from);
                                    d.text("to", i.to);
                                    d.flag("dry_run", i.dry_run);
                                  },
                              },
                              x.cmd.cmd);
                 },
                 [&](const CliCommand::Settings& x) {
                   d.word("settings");
                   std::visit(Overload{
                                  [&](const SettingsCmd::Get& s) {
                                    d.word("get");
                                    d.text("path", s.path);
                                  },
                                  [&](const SettingsCmd::Set& s) {
                                    d.word("set");
                                    d.text("path", s.path);
                                    d.text("value", s.value);
                                    d.flag("string", s.string);
                                  },
                                  [&](const SettingsCmd::OpenUi&) { d.word("open-ui"); },
                              },
                              x.cmd.cmd);
                 },
                 [&](const CliCommand::Rule& x) {
                   d.word("rule");
                   std::visit(Overload{
                                  [&](const RuleCmd::List&) { d.word("list"); },
                                  [&](const RuleCmd::Add& r) {
                                    const RuleAddArgs& a = r.args;
                                    d.word("add");
                                    d.text("name", a.name);
                                    d.text("to", a.to);
                                    d.list("ext", a.ext);
                                    d.list("types", a.types);
                                    d.text("name_contains", a.name_contains);
                                    d.text("name_not_contains", a.name_not_contains);
                                    d.text("starts_with", a.starts_with);
                                    d.text("ends_with", a.ends_with);
                                    d.text("name_is", a.name_is);
                                    d.text("glob", a.glob);
                                    d.flag("folders_only", a.folders_only);
                                    d.flag("files_only", a.files_only);
                                    d.text("json", a.json);
                                    d.number("index", a.index);
                                  },
                                  [&](const RuleCmd::Remove& r) {
                                    d.word("remove");
                                    d.text("rule", r.rule);
                                  },
                                  [&](const RuleCmd::Enable& r) {
                                    d.word("enable");
                                    d.text("rule", r.rule);
                                  },
                                  [&](const RuleCmd::Disable& r) {
                                    d.word("disable");
                                    d.text("rule", r.rule);
                                  },
                                  [&](const RuleCmd::Move& r) {
                                    d.word("move");
                                    d.text("rule", r.rule);
                                    d.number("to", std::optional(r.to));
                                  },
                                  [&](const RuleCmd::Import& r) {
                                    d.word("import");
                                    d.text("file", r.file);
                                  },
                                  [&](const RuleCmd::Apply& r) {
                                    d.word("apply");
                                    d.flag("dry_run", r.dry_run);
                                  },
                              },
                              x.cmd.cmd);
                 },
                 [&](const CliCommand::Snapshot& x) {
                   d.word("snapshot");
                   std::visit(Overload{
                                  [&](const SnapshotCmd::List&) { d.word("list"); },
                                  [&](const SnapshotCmd::Save& s) {
                                    d.word("save");
                                    d.text("name", s.name);
                                  },
                                  [&](const SnapshotCmd::Restore& s) {
                                    d.word("restore");
                                    d.text("id", s.id);
                                  },
                                  [&](const SnapshotCmd::Delete& s) {
                                    d.word("delete");
                                    d.text("id", s.id);
                                  },
                              },
                              x.cmd.cmd);
                 },
                 [&](const CliCommand::Config& x) {
                   d.word("config");
                   std::visit(Overload{
                                  [&](const ConfigCmd::Export& s) {
                                    d.word("export");
                                    d.text("file", s.file);
                                  },
                                  [&](const ConfigCmd::Import& s) {
                                    d.word("import");
                                    d.text("file", s.file);
                                  },
                                  [&](const ConfigCmd::Check& s) {
                                    d.word("check");
                                    d.text("file", s.file);
                                  },
                              },
                              x.cmd.cmd);
                 },
                 [&](const CliCommand::Backup& x) {
                   d.word("backup");
                   std::visit(Overload{
                                  [&](const BackupCmd::List&) { d.word("list"); },
                                  [&](const BackupCmd::Restore& s) {
                                    d.word("restore");
                                    d.text("file", s.file);
                                  },
                              },
                              x.cmd.cmd);
                 },
                 [&](const CliCommand::Peek& x) {
                   d.word("peek");
                   d.word(std::holds_alternative<PeekCmd::Start>(x.cmd.cmd) ? "start" : "end");
                 },
                 [&](const CliCommand::Watch& x) {
                   d.word("watch");
                   d.text("fence", x.fence);
                   d.list("events", x.events);
                   d.flag("once", x.once);
                   d.flag("heartbeat", x.heartbeat);
                 },
                 [&](const CliCommand::Log& x) {
                   d.word("log");
                   d.flag("follow", x.follow);
                   d.number("lines", std::optional(x.lines));
                 },
                 [&](const CliCommand::Paths&) { d.word("paths"); },
             },
             c.cmd);
}

}  // namespace

ParseOutcome parse_command_line(const std::vector<std::string>& args) {
  CommandDef root = build_cli_command();
  auto matches = parse_args(root, args);
  if (!matches) return std::move(matches).error();
  auto cli = read_globals(*matches);
  if (!cli) return read_back_exit("the following required argument was not provided: " + cli.error());
  auto command = command_from_arg_matches(*matches);
  if (!command) return read_back_exit(command.error().message);
  cli->command = std::move(*command);
  return std::move(*cli);
}

std::string debug_describe(const Cli& cli) {
  Describer d;
  describe_command(d, cli.command);
  d.word("|");
  d.text("instance", cli.instance);
  d.word("timeout=" + std::to_string(cli.timeout));
  d.flag("pretty", cli.pretty);
  d.flag("compact", cli.compact);
  d.list("fields", cli.fields);
  d.flag("ascii", cli.ascii);
  return d.str();
}

}  // namespace rared::cli
