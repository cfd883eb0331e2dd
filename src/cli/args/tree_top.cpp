// The fifteen top-level commands and the sub-commands of the smaller groups.
#include "cli/args/tree.h"

namespace rared::cli {

namespace {

// A group: a sub-command is required, and no words at all print its help.
CommandDef group_of(std::string name, std::vector<CommandDef> subs, std::string about) {
  CommandDef c;
  c.name = std::move(name);
  c.about = std::move(about);
  c.subcommands = std::move(subs);
  c.subcommand_required = true;
  c.help_when_bare = true;
  return c;
}

CommandDef monitor_command() {
  return group_of("monitor",
                  {leaf("list", "Connected monitors with id, rect, work area, DPI", "Example: rared-avi monitor list")
                       .in_catalog("monitors.list", "Connected monitors with id, rect, work area and DPI",
                                   "rared-avi monitor list")},
                  "Monitors");
}

CommandDef describe_command() {
  return leaf("describe", "Machine-readable catalog of commands, exit codes and JSON Schemas (works offline)",
              "Example: rared-avi describe --schema Settings",
              {option("schema", "NAME", "Print the JSON Schema of one type instead (Settings, FenceDto, Cond, ...)")})
      .in_catalog("", "This catalog; --schema <Name> prints a JSON Schema (offline)",
                  "rared-avi describe --schema Settings");
}

CommandDef fence_command() {
  return group_of("fence", fence_subcommands(), "Fences (virtual fences, folder portals, tabs)");
}

CommandDef item_command() {
  const char* item_help = "Item id, full path, or unique display name";
  return group_of(
      "item",
      {
          leaf("list",
               "Items of every fence, or of one fence, with kind, ext, size, modified, created, "
               "openCount, lastOpened, shortcutTarget",
               "Example: rared-avi item list --fence Work\n"
               "         rared-avi item list --fence inbox --kind documents --ext pdf",
               {
                   option("fence", "FENCE", FENCE_SELECTOR_HELP),
                   option("kind", "KIND",
                          "Only items of this kind: folders, programs, installers, shortcuts, documents, "
                          "images, music, video, archives, namespace, other"),
                   option("ext", "EXT", "Only items with this extension (pdf or .pdf; case-insensitive)"),
               })
              .in_catalog(
                  "items.list",
                  "Items of every fence or of one (--fence) with kind, ext, size, dates, openCount, shortcutTarget; "
                  "--kind/--ext filter",
                  "rared-avi item list --fence inbox --kind documents --ext pdf"),
          leaf(
              "rename", "Rename the file behind an item (a real rename on disk, like F2)",
              "Example: rared-avi item rename \"C:\\Users\\me\\Desktop\\IMG_2031.pdf\" \"2026-09 electricity bill\"\n"
              "         rared-avi item rename notes notes.md --keep-ext false\n"
              "\n"
              "The current extension is kept unless NAME already ends with it; --keep-ext false renames verbatim.",
              {
                  positional("item", "ITEM", item_help).need(),
                  positional("name", "NAME", "New name (extension added automatically unless --keep-ext false)").need(),
                  option("keep-ext", "BOOL", "Keep the current extension").of(ValueKind::Bool).default_value("true"),
              })
              .in_catalog("items.rename",
                          "Rename the file behind an item on disk (extension kept unless --keep-ext false)",
                          "rared-avi item rename notes notes.md --keep-ext false"),
          leaf("move", "Move items into a fence (into or out of a folder portal moves the real files)",
               "Example: rared-avi item move --glob \"*.pdf\" --to Docs\n"
               "         rared-avi item move \"C:\\Users\\me\\Desktop\\report.pdf\" Steam --to Work\n"
               "         rared-avi item move --glob \"*.jpg\" --from Games --to Pictures --dry-run\n"
               "\n"
               "--dry-run lists per item: membership (icon only), fileMove (a real move, with destination),\n"
               "none, or skip (reason exists / notAFile). A name that already exists at the destination is\n"
               "skipped by the real move too, instead of opening Explorer's replace dialog. Files moved through a\n"
               "portal arrive a moment after the reply: list the fence again to see them.",
               {
                   positional("items", "ITEM", item_help).words(1, 0).in_group("which"),
                   option("glob", "PATTERN",
                          "Select items whose file name matches this pattern (* and ?, case-insensitive)")
                       .in_group("which"),
                   option("from", "FENCE", "Only consider items currently in this fence (with --glob)")
                       .conflicts_with({"items"}),
                   option("to", "FENCE", "Destination fence (id, id prefix, or title)").need(),
                   flag("dry-run", "Only report what would happen (per item: action, destination, skip reason)"),
               },
               {GroupDef{"which", true, false}})
              .in_catalog(
                  "items.move",
                  "Move items (id, path, name, or --glob) into a fence; portals move real files; --dry-run only plans "
                  "(items.planMove)",
                  "rared-avi item move --glob \"*.pdf\" --to Docs"),
      },
      "Desktop items (icons) inside fences");
}

CommandDef settings_command() {
  return group_of(
      "settings",
      {
          leaf("get", "The whole Settings object, or one value at a dotted camelCase path",
               "Example: rared-avi settings get peek.enabled",
               {positional("path", "PATH", "Dotted path such as peek.enabled, quickHide.enabled, iconSize")})
              .in_catalog("settings.get"),
          leaf("set", "Set one value; the app applies it immediately",
               "Example: rared-avi settings set peek.enabled false",
               {
                   positional("path", "PATH", "Dotted camelCase path (see `describe --schema Settings`)").need(),
                   positional("value", "VALUE", "JSON value or bare text: 48, true, dark, null, -4")
                       .need()
                       .hyphen_values(HyphenValues::NegativeNumber),
                   flag("string", "Treat VALUE as a string even if it parses as JSON"),
               })
              .in_catalog(
                  "settings.patch",
                  "Set one value at a dotted camelCase path (--string forces text); the app applies it immediately",
                  "rared-avi settings set peek.enabled false"),
          leaf("open-ui", "Open the Settings window", "Example: rared-avi settings open-ui")
              .in_catalog("settings.openUi"),
      },
      "Global settings (see `describe --schema Settings` for the keys)");
}

CommandDef rule_command() { return group_of("rule", rule_subcommands(), "Auto-sorting rules"); }

CommandDef snapshot_command() {
  const char* id_help = "Snapshot id, unique id prefix, or (unique) name";
  return group_of(
      "snapshot",
      {
          leaf("list", "Saved snapshots (newest first)", "Example: rared-avi snapshot list")
              .in_catalog("snapshots.list", "Saved layout snapshots (newest first)", "rared-avi snapshot list"),
          leaf("save", "Save the current layout as a snapshot", "Example: rared-avi snapshot save before-cleanup",
               {positional("name", "NAME", "Snapshot name").need()})
              .in_catalog("snapshots.save"),
          leaf("restore", "Restore a snapshot (the current layout is snapshotted first)",
               "Example: rared-avi snapshot restore 3f9c2a1e\n"
               "         (snapshot.id or a unique id prefix from `snapshot save` / `snapshot list`; a name "
               "works only while it is unique)",
               {positional("id", "ID", id_help).need()})
              .in_catalog(
                  "snapshots.restore",
                  "Restore a snapshot by id, unique id prefix or name (the current layout is snapshotted first)",
                  "rared-avi snapshot restore 3f9c2a1e"),
          leaf("delete", "Delete a snapshot", "Example: rared-avi snapshot delete 3f9c2a1e",
               {positional("id", "ID", id_help).need()})
              .in_catalog("snapshots.delete"),
      },
      "Layout snapshots");
}

CommandDef config_command() {
  return group_of(
      "config",
      {
          leaf("export", "Write the complete configuration (settings, rules, layouts, snapshots) to a JSON file",
               "Example: rared-avi config export C:\\Users\\me\\Desktop\\rariverid.json\n"
               "         (absolute path; an existing file is overwritten)",
               {positional("file", "FILE", "Absolute path of the file to write").need()})
              .in_catalog(
                  "config.export",
                  "Write the complete configuration to a JSON file (absolute path; an existing file is overwritten)",
                  "rared-avi config export C:\\Users\\me\\Desktop\\rariverid.json"),
          leaf("import", "Replace the configuration with a JSON file (the current layout is snapshotted first)",
               "Example: rared-avi config import C:\\Users\\me\\Desktop\\rariverid.json",
               {positional("file", "FILE", "Absolute path of a `config export` file or a config.json").need()})
              .in_catalog("config.import"),
          leaf("check",
               "Validate a config.json or export file without the app: parse, then cross-check rule targets, "
               "portal folders, tabs, $schema",
               "Example: rared-avi config check C:\\Users\\me\\Desktop\\rariverid.json\n"
               "         rared-avi config check            (the running or default config.json)\n"
               "\n"
               "Exit 0 = loads and no errors (warnings may be listed); exit 1 = the app would reject it or a "
               "problem was found.",
               {positional("file", "FILE", "File to check (default: the config.json in use, see `paths`)")})
              .in_catalog("",
                          "Validate a config.json / export file offline: parse like the app, then lint rule targets, "
                          "portal folders, "
                          "tabs, $schema (exit 1 on errors)",
                          "rared-avi config check C:\\Users\\me\\Desktop\\rariverid.json"),
      },
      "Configuration file export / import");
}

CommandDef backup_command() {
  return group_of(
      "backup",
      {
          leaf("list", "Daily backups beside config.json, newest first", "Example: rared-avi backup list")
              .in_catalog("backups.list"),
          leaf("restore", "Restore one of the listed backups (the current layout is snapshotted first)",
               "Example: rared-avi backup restore "
               "\"C:\\Users\\me\\AppData\\Roaming\\Rariverid\\backups\\2026-09-23.json\"\n"
               "         (a path exactly as printed by `backup list`)",
               {positional("file", "FILE", "A path from `backup list`").need()})
              .in_catalog(
                  "backups.restore",
                  "Restore a backup by its exact path from backup list (the current layout is snapshotted first)",
                  "rared-avi backup restore \"C:\\Users\\me\\AppData\\Roaming\\Rariverid\\backups\\2026-09-23.json\""),
      },
      "Daily configuration backups the app keeps");
}

CommandDef peek_command() {
  return group_of(
      "peek",
      {
          leaf("start", "Float every fence above the current windows", "Example: rared-avi peek start")
              .in_catalog("peek.start", "Float every fence above the current windows (Peek)", "rared-avi peek start"),
          leaf("end", "End Peek", "Example: rared-avi peek end").in_catalog("peek.end"),
      },
      "Peek (float every fence above other windows)");
}

CommandDef watch_command() {
  return leaf("watch",
              "Stream desktop events as JSON lines (item added/removed/moved, fence created/deleted/changed) until "
              "Ctrl+C",
              "Example: rared-avi watch --fence inbox --once\n"
              "         rared-avi watch --events item.added,item.moved\n"
              "\n"
              "Each line is an EventDto (`describe --schema EventDto`); a heartbeat arrives every 30 s on a quiet\n"
              "stream and is hidden unless --heartbeat. Typical use: a script waits with --once, then runs a batch.",
              {
                  option("fence", "FENCE", FENCE_SELECTOR_HELP),
                  option("events", "EVENT,...",
                         "Event kinds, comma-separated: "
                         "item.added,item.removed,item.moved,fence.created,fence.deleted,fence.changed")
                      .comma_list(),
                  flag("once", "Exit after the first event (printed as the result)"),
                  flag("heartbeat", "Print heartbeat lines too"),
              })
      .in_catalog("events.subscribe",
                  "Stream EventDto JSON lines (item.added/removed/moved, fence.created/deleted/changed) until Ctrl+C; "
                  "--fence/--events filter, --once exits after the first",
                  "rared-avi watch --fence inbox --once");
}

CommandDef log_command() {
  return leaf("log", "Print the app's log file as text (not JSON); -f keeps following it until Ctrl+C",
              "Example: rared-avi log -n 100\n"
              "         rared-avi log --follow",
              {
                  flag("follow", "Keep printing new lines as they are written").with_short('f'),
                  option("lines", "N", "Number of trailing lines to print first (0 = whole file)")
                      .with_short('n')
                      .of(ValueKind::U64)
                      .default_value("50"),
              })
      .in_catalog("", "Print the tail of the app's log as text (not JSON); -f follows, -n lines",
                  "rared-avi log -n 100");
}

}  // namespace

CommandDef& add_top_level_commands(CommandDef& root) {
  root.subcommands.push_back(
      leaf("status", "App version, pid, config path and counters (also the \"is it running?\" probe)",
           "Example: rared-avi status")
          .in_catalog("status.get", "App version, pid, config path, counters; the is-it-running probe",
                      "rared-avi status"));
  root.subcommands.push_back(monitor_command());
  root.subcommands.push_back(describe_command());
  root.subcommands.push_back(
      leaf("skill", "Print the bundled SKILL.md for coding agents (Claude Code, Codex)",
           "Example: rared-avi skill > .claude/skills/rared-avi/SKILL.md")
          .in_catalog("", "Print the bundled SKILL.md for coding agents (offline)", "rared-avi skill"));
  root.subcommands.push_back(fence_command());
  root.subcommands.push_back(item_command());
  root.subcommands.push_back(settings_command());
  root.subcommands.push_back(rule_command());
  root.subcommands.push_back(snapshot_command());
  root.subcommands.push_back(config_command());
  root.subcommands.push_back(backup_command());
  root.subcommands.push_back(peek_command());
  root.subcommands.push_back(watch_command());
  root.subcommands.push_back(log_command());
  root.subcommands.push_back(leaf("paths",
                                  "Where Rariverid keeps its files: config, backups, log, crash dumps (works offline)",
                                  "Example: rared-avi paths")
                                 .in_catalog("",
                                             "Where Rariverid keeps config.json, backups, the log and crash dumps "
                                             "(offline; asks a running instance first)",
                                             "rared-avi paths"));
  return root;
}

}  // namespace rared::cli
