/*
 * Holds the offline answers of `describe` as constant tables: commands, exit codes, error-code
 * meanings, notes and schema builders. describe_catalog turns these tables and the schema names
 * into one JSON object, taking each error code's exit status from ipc::exit_code rather than
 * storing it. describe_schema finds a schema row by trimmed, ASCII case-insensitive name and only
 * then calls that row's builder. kSchemaNames is derived from kSchemas at compile time, so the
 * printed names, the names in error details and the names looked up all come from one table.
 */
#include "cli/describe.h"

#include <string>

#include "core/config_schema.h"
#include "core/rules_schema.h"
#include "ipc/request.h"
#include "ipc/schemas.h"
#include "platform/text.h"
#include "version.h"

namespace rared::cli {

using json::Value;

namespace {

// One row per command: the command words, the protocol method it sends, a summary and an example.
// The method is empty for commands that run without the app. Several commands share a method, such
// as fence roll and unroll, hide-all and show-all, or move and resize. The size 49 is written by
// hand: fewer rows still compile and leave empty rows at the end of the catalog, while more rows
// do not compile.
constexpr std::array<CommandCatalogEntry, 49> kCommands{{
    {"status", "status.get", "App version, pid, config path, counters; the is-it-running probe", "rared-avi status"},
    {"monitor list", "monitors.list", "Connected monitors with id, rect, work area and DPI", "rared-avi monitor list"},
    {"describe", {}, "This catalog; --schema <Name> prints a JSON Schema (offline)",
     "rared-avi describe --schema Settings"},
    {"skill", {}, "Print the bundled SKILL.md for coding agents (offline)", "rared-avi skill"},
    {"fence list", "fences.list", "Fences of the active layout with geometry and options", "rared-avi fence list"},
    {"fence get", "fences.get", "One fence: geometry, options, tabs and how its items fit", "rared-avi fence get Work"},
    {"fence create", "fences.create",
     "New virtual fence (--rect, --monitor, or beside another fence with --below/--above/--right-of/--left-of), "
     "or a folder portal with --portal",
     "rared-avi fence create --title Work --rect 100,100,600,400"},
    {"fence delete", "fences.delete",
     "Delete a fence; its items return to the inbox fence, rules targeting it are removed",
     "rared-avi fence delete Temp"},
    {"fence rename", "fences.rename", "Rename a fence", "rared-avi fence rename Work Projects"},
    {"fence move", "fences.setBounds", "--rect or --x/--y (fences.setBounds), or --monitor (fences.moveToMonitor)",
     "rared-avi fence move Work --x 1200 --y 80"},
    {"fence fit", "fences.fit", "Resize a fence so every item shows without scrolling (height = fit.fittingHeight)",
     "rared-avi fence fit Tools"},
    {"fence resize", "fences.setBounds", "Resize a fence with --w/--h (physical px); its position is kept",
     "rared-avi fence resize Work --w 800"},
    {"fence set", "fences.setOption",
     "Per-fence option (--string forces text); --all applies to every fence one by one, skipping hosted tabs",
     "rared-avi fence set Work layout list"},
    {"fence roll", "fences.roll", "Roll a fence up to its title bar; --all rolls every fence",
     "rared-avi fence roll Work"},
    {"fence unroll", "fences.roll", "Expand a rolled-up fence; --all expands every fence",
     "rared-avi fence unroll --all"},
    {"fence dock-top", "fences.dockTop", "Dock a fence to the top edge of its monitor (rolled up, expands on hover)",
     "rared-avi fence dock-top Work"},
    {"fence merge", "fences.merge", "Merge a fence into another one (--into) as a tab",
     "rared-avi fence merge Games --into Work"},
    {"fence detach", "fences.detach", "Split a tab out into its own window", "rared-avi fence detach Games"},
    {"fence hide-all", "fences.setVisible", "Quick-hide every fence", "rared-avi fence hide-all"},
    {"fence show-all", "fences.setVisible", "Show every fence again", "rared-avi fence show-all"},
    {"fence open-options", "fences.openOptions", "Open the Settings window on this fence's options page",
     "rared-avi fence open-options Work"},
    {"item list", "items.list",
     "Items of every fence or of one (--fence) with kind, ext, size, dates, openCount, shortcutTarget; "
     "--kind/--ext filter",
     "rared-avi item list --fence inbox --kind documents --ext pdf"},
    {"item rename", "items.rename", "Rename the file behind an item on disk (extension kept unless --keep-ext false)",
     "rared-avi item rename notes notes.md --keep-ext false"},
    {"item move", "items.move",
     "Move items (id, path, name, or --glob) into a fence; portals move real files; --dry-run only plans "
     "(items.planMove)",
     "rared-avi item move --glob \"*.pdf\" --to Docs"},
    {"settings get", "settings.get", "The whole Settings object, or one value at a dotted camelCase path",
     "rared-avi settings get peek.enabled"},
    {"settings set", "settings.patch",
     "Set one value at a dotted camelCase path (--string forces text); the app applies it immediately",
     "rared-avi settings set peek.enabled false"},
    {"settings open-ui", "settings.openUi", "Open the Settings window", "rared-avi settings open-ui"},
    {"rule list", "rules.get", "Rules in evaluation order, with defaultTarget and keepUpdated", "rared-avi rule list"},
    {"rule add", "rules.add",
     "Add a rule; every given condition must match (AND); --json adds Cond objects, --index inserts",
     "rared-avi rule add --name PDFs --ext pdf --to Docs"},
    {"rule remove", "rules.remove", "Remove a rule (id, 0-based index, or name)", "rared-avi rule remove PDFs"},
    {"rule enable", "rules.enable", "Enable a rule", "rared-avi rule enable 0"},
    {"rule disable", "rules.enable", "Disable a rule (kept in the list)", "rared-avi rule disable PDFs"},
    {"rule move", "rules.move", "Reorder: place a rule at a 0-based index", "rared-avi rule move PDFs --to 0"},
    {"rule import", "rules.set", "Replace the whole rule set from a RuleSet JSON file (or stdin with -)",
     "rared-avi rule import rules.json"},
    {"rule apply", "rules.apply", "Re-file every desktop item through the rules now; --dry-run only lists the moves",
     "rared-avi rule apply --dry-run"},
    {"snapshot list", "snapshots.list", "Saved layout snapshots (newest first)", "rared-avi snapshot list"},
    {"snapshot save", "snapshots.save", "Save the current layout as a snapshot",
     "rared-avi snapshot save before-cleanup"},
    {"snapshot restore", "snapshots.restore",
     "Restore a snapshot by id, unique id prefix or name (the current layout is snapshotted first)",
     "rared-avi snapshot restore 3f9c2a1e"},
    {"snapshot delete", "snapshots.delete", "Delete a snapshot", "rared-avi snapshot delete 3f9c2a1e"},
    {"config export", "config.export",
     "Write the complete configuration to a JSON file (absolute path; an existing file is overwritten)",
     "rared-avi config export C:\\Users\\me\\Desktop\\rariverid.json"},
    {"config import", "config.import",
     "Replace the configuration with a JSON file (the current layout is snapshotted first)",
     "rared-avi config import C:\\Users\\me\\Desktop\\rariverid.json"},
    {"config check", {},
     "Validate a config.json / export file offline: parse like the app, then lint rule targets, portal folders, "
     "tabs, $schema (exit 1 on errors)",
     "rared-avi config check C:\\Users\\me\\Desktop\\rariverid.json"},
    {"backup list", "backups.list", "Daily backups beside config.json, newest first", "rared-avi backup list"},
    {"backup restore", "backups.restore",
     "Restore a backup by its exact path from backup list (the current layout is snapshotted first)",
     "rared-avi backup restore \"C:\\Users\\me\\AppData\\Roaming\\Rariverid\\backups\\2026-09-23.json\""},
    {"peek start", "peek.start", "Float every fence above the current windows (Peek)", "rared-avi peek start"},
    {"peek end", "peek.end", "End Peek", "rared-avi peek end"},
    {"watch", "events.subscribe",
     "Stream EventDto JSON lines (item.added/removed/moved, fence.created/deleted/changed) until Ctrl+C; "
     "--fence/--events filter, --once exits after the first",
     "rared-avi watch --fence inbox --once"},
    {"log", {}, "Print the tail of the app's log as text (not JSON); -f follows, -n lines", "rared-avi log -n 100"},
    {"paths", {},
     "Where Rariverid keeps config.json, backups, the log and crash dumps (offline; asks a running instance first)",
     "rared-avi paths"},
}};

// status is text because describe_catalog uses it as a key of the exitCodes object.
struct ExitCodeRow {
  std::string_view status;
  std::string_view text;
};

// Printed as an object keyed "0" to "4" with these texts as values. The texts are catalog prose
// only and set no exit status.
constexpr std::array<ExitCodeRow, 5> kExitCodes{{
    {"0", "success"},
    {"1", "the app returned an error, or part of a batch failed"},
    {"2", "usage error: the command-line parser's message on stderr, or the error code usage"},
    {"3", "Rariverid is not running"},
    {"4", "timeout waiting for the app"},
}};

// The catalog's meaning of each code, in code order. Worded for the catalog's
// readers; the schema's texts are separate.
struct ErrorCodeMeaning {
  // The code is printed through error_code_to_owned_string, and its exit status comes from
  // ipc::exit_code.
  ipc::ErrorCode code;
  std::string_view meaning;
};

// Each row becomes {code, exitCode, meaning} in this order. exitCode is computed from the code, so
// the "(exit N)" wording inside a meaning does not set the number. The size 17 is written by hand:
// missing rows would compile into entries with a zero code and an empty meaning.
constexpr std::array<ErrorCodeMeaning, 17> kErrorCodeMeanings{{
    {ipc::ErrorCode::not_running, "No Rariverid instance is listening (exit 3)"},
    {ipc::ErrorCode::timeout, "No reply within --timeout; the app is probably inside a menu or dialog (exit 4)"},
    {ipc::ErrorCode::busy, "Too many concurrent CLI connections; retry"},
    {ipc::ErrorCode::usage, "Malformed request, unknown method, missing or mistyped parameter (exit 2)"},
    {ipc::ErrorCode::version_mismatch, "CLI and app speak different protocol versions; update both"},
    {ipc::ErrorCode::fence_not_found, "No fence matches the selector"},
    {ipc::ErrorCode::ambiguous_fence, "Several fences match; details.candidates lists them"},
    {ipc::ErrorCode::item_not_found, "No item matches the id, path, name, or glob"},
    {ipc::ErrorCode::ambiguous_item, "Several items share that display name; use the path or id"},
    {ipc::ErrorCode::rule_not_found, "No rule matches the id, index, or name"},
    {ipc::ErrorCode::snapshot_not_found, "No snapshot matches the id or name"},
    {ipc::ErrorCode::invalid_value, "Parameter out of range or not one of details.allowed"},
    {ipc::ErrorCode::invalid_path, "settings path does not exist in Settings"},
    {ipc::ErrorCode::validation_failed, "The patched object did not deserialize; details.expected"},
    {ipc::ErrorCode::limit_reached, "Maximum number of fences or snapshots reached"},
    {ipc::ErrorCode::unsupported, "Operation does not apply to this target (inbox fence, hosted tab)"},
    {ipc::ErrorCode::internal, "Unexpected failure in the app or the transport"},
}};

constexpr std::array<std::string_view, 12> kNotes{{
    "Output is JSON only: the result on stdout, {\"error\":{code,message,hint?,details?}} on stderr. Pretty on a terminal, one line otherwise (--pretty/--compact). --fields id,title,rect.w keeps only those keys (lists element-wise; no jq needed); --ascii writes non-ASCII as \\uXXXX for readers that decode stdout with a legacy code page (Python, Windows PowerShell 5).",
    "Exit codes: 0 ok, 1 the app returned an error (or part of a --all/--glob batch failed), 2 usage, 3 not running, 4 timeout.",
    "Coordinates are physical pixels in virtual-screen space (primary monitor top-left = 0,0; monitors to the left are negative).",
    "Mutations return {changed:bool, ...}; changed:false means the state was already as requested and is not an error. fence delete (with items), rules.apply (when it moves something) and snapshot restore take an automatic layout snapshot first and add snapshotId; settings and rules are not covered by snapshots.",
    "Fence selectors: id, unique id prefix (>=6 hex), or title (exact, then unique substring); `inbox` always means the desktop fence (kind == \"inbox\" in fence list), whatever its title. Rules: id, 0-based index, or name. Snapshots: id, unique id prefix, or name (fails with snapshot_not_found when several share it; use snapshot.id from snapshot save).",
    "Folder portals show real files: item move into or out of a portal is an Explorer file move (undo only via Explorer Ctrl+Z; snapshots do not revert it). item move --glob without --from skips portal items; pass --from <portal> to include them.",
    "Shell quoting: values starting with #, [ or * or containing spaces need quotes (Git Bash treats #ff8800 as a comment): fence set Work tint \"#ff8800\" or tint '\"#ff8800\"'. Negative numbers work bare: fence move Work --x -1800.",
    "Geometry: a hosted tab reports its host's rect and windowRect null. fence get .fit {columns, rows, fittingHeight, overflow} says whether the items fit (fence fit applies fittingHeight). When the app changes a rect on its own (autoHeight after setBounds; iconSize/spacing/layout/labelLines snapping to whole columns and rows) the reply carries adjusted {requested, applied, reason}.",
    "Settings paths are dotted camelCase (peek.enabled, quickHide.enabled, rollUp.hoverPeek, snapping.gapPx, iconSize, theme, themeStyle, hideRealIcons, autostart, icons.chameleon); see describe --schema Settings.",
    "fence set props: title (or fence rename), iconSize 32|48|64|96, spacing compact|normal|loose, autoHeight, locked, excludeFromQuickHide, opacity default|clear|solid|transparent, tint \"#RRGGBB\"|null, tintTitleOnly (the tint washes only the title row), tabColor \"#RRGGBB\"|null (the bar under a tab; null = its tint), titleColor theme|tint|white|black|\"#RRGGBB\", titleSize small|normal|large|extraLarge, titleOnHover default|hover|always (default follows rollUp.titleOnHover), layout icons|list|details, sort manual|name|type|date|size|openCount, reverse, groupByDate, labelLines, portalNavigate, portalTitleIcon, hideWhenEmpty (inbox only: no window while it is empty). --string keeps numeric-looking text (title 2024) a string.",
    "The app must be running; the CLI never edits config.json. --instance <name> only addresses a test instance started with RARIVERID_INSTANCE=<name>. Offline exceptions: describe, skill, paths, log, config check.",
    "watch streams one EventDto per line (describe --schema EventDto) and never returns by itself; use --once from scripts (wait for one event, then run a batch such as item list + item move). Heartbeats every 30 s are hidden unless --heartbeat. item list carries kind/ext/size/modified/created/openCount/lastOpened/shortcutTarget so most items can be sorted without opening them. items.move of 20+ desktop items takes an automatic snapshot (snapshotId); with a portal on either side it replies fileMove: true and the files arrive a moment later; names that already exist at the destination are skipped (skipped[], warning) instead of opening Explorer's replace dialog.",
}};

using SchemaFn = Value (*)();

// build is a plain function pointer, so a schema document is produced only when describe_schema
// picks its row, never while the table is set up.
struct SchemaRow {
  std::string_view name;
  SchemaFn build;
};

// describe_schema walks this array in order and the first ASCII case-insensitive match wins, so
// two names here must differ by more than letter case. The order also fixes the order of the
// schemas list and of details.allowed.
constexpr std::array<SchemaRow, 19> kSchemas{{
    {"Request", ipc::root_schema_request},
    {"Response", ipc::root_schema_response},
    {"Settings", core::root_schema_settings},
    {"Fence", core::root_schema_fence},
    {"FenceDto", ipc::root_schema_fence_dto},
    {"ItemDto", ipc::root_schema_item_dto},
    {"MonitorDto", ipc::root_schema_monitor_dto},
    {"StatusDto", ipc::root_schema_status_dto},
    {"SnapshotDto", ipc::root_schema_snapshot_dto},
    {"RuleSet", core::root_schema_rule_set},
    {"Rule", core::root_schema_rule},
    {"Cond", core::root_schema_cond},
    {"RuleListDto", ipc::root_schema_rule_list_dto},
    {"BackupDto", ipc::root_schema_backup_dto},
    {"PlannedMoveDto", ipc::root_schema_planned_move_dto},
    {"ItemMovePlanDto", ipc::root_schema_item_move_plan_dto},
    {"AdjustedDto", ipc::root_schema_adjusted_dto},
    {"EventDto", ipc::root_schema_event_dto},
    {"Config", core::root_schema_config},
}};

// An immediately invoked constexpr lambda copies the names so schema_names can hand out a span of
// plain string_views. Both arrays state 19 separately: a longer kSchemas would index past names,
// which fails constant evaluation, while a shorter one leaves empty names at the end.
constexpr std::array<std::string_view, 19> kSchemaNames = [] {
  std::array<std::string_view, 19> names{};
  for (std::size_t i = 0; i < kSchemas.size(); ++i) names[i] = kSchemas[i].name;
  return names;
}();

// Only A to Z fold; every other byte must match exactly.
bool ascii_iequals(std::string_view a, std::string_view b) {
  // Lengths are compared first, so the loop only indexes within both views. With equal lengths,
  // "FENCEDTO" matches "FenceDto" byte by byte after folding.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Folding moves 'A'..'Z' by the distance from 'A' to 'a', which maps each upper-case ASCII
    // letter to its lower-case form.
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// A fresh array is built on each call, because describe_catalog and the unknown-schema error each
// move their own copy into a parent value.
Value names_array() {
  Value a = Value::array();
  for (std::string_view n : kSchemaNames) a.push(n);
  return a;
}

}  // namespace

// Both spans view namespace-scope constexpr arrays, so they stay valid for the whole run.
std::span<const CommandCatalogEntry> command_catalog() { return kCommands; }

std::span<const std::string_view> schema_names() { return kSchemaNames; }

// The document is rebuilt on every call; nothing is cached. Its top-level members are cli,
// protocol, exitCodes, errorCodes, commands, schemas and notes.
Value describe_catalog() {
  Value exit_codes = Value::object();
  // For example, the first row gives the member "0": "success".
  for (const ExitCodeRow& row : kExitCodes) exit_codes.set(std::string(row.status), row.text);

  Value error_codes = Value::array();
  for (const ErrorCodeMeaning& row : kErrorCodeMeanings) {
    Value entry = Value::object();
    entry.set("code", ipc::error_code_to_owned_string(row.code));
    // Because the number comes from ipc::exit_code, a change to that mapping shows up here without
    // touching kErrorCodeMeanings.
    entry.set("exitCode", static_cast<unsigned>(ipc::exit_code(row.code)));
    entry.set("meaning", row.meaning);
    error_codes.push(std::move(entry));
  }

  Value commands = Value::array();
  for (const CommandCatalogEntry& row : kCommands) {
    Value entry = Value::object();
    entry.set("command", row.command);
    // An empty method marks a command that runs without the app. Such a command is given a
    // default-constructed Value in place of an empty string.
    entry.set("method", row.method.empty() ? Value() : Value(row.method));
    entry.set("summary", row.summary);
    entry.set("example", row.example);
    commands.push(std::move(entry));
  }

  Value notes = Value::array();
  for (std::string_view n : kNotes) notes.push(n);

  Value catalog = Value::object();
  // The catalog reports two separate versions: kToolVersion for the tool itself, and
  // ipc::protocol_version for the protocol it speaks.
  catalog.set("cli", kToolVersion);
  catalog.set("protocol", ipc::protocol_version);
  catalog.set("exitCodes", std::move(exit_codes));
  catalog.set("errorCodes", std::move(error_codes));
  catalog.set("commands", std::move(commands));
  catalog.set("schemas", names_array());
  catalog.set("notes", std::move(notes));
  return catalog;
}

// The name is trimmed before the case-insensitive comparison, so " settings " finds Settings. The
// error message quotes the name as typed, untrimmed, and details.allowed lists every schema name
// in table order.
Result<Value, ipc::IpcError> describe_schema(std::string_view name) {
  std::string_view wanted = platform::trim_white_space(name);
  for (const SchemaRow& row : kSchemas) {
    // Only the matched row's builder runs, and each call produces a new document.
    if (ascii_iequals(wanted, row.name)) return row.build();
  }
  ipc::IpcError err = ipc::make_error(ipc::ErrorCode::usage, "unknown schema " + platform::quoted_text(name),
                                      "Run `rared-avi describe` and pick one of .schemas");
  Value details = Value::object();
  details.set("allowed", names_array());
  err.details = std::move(details);
  return fail(std::move(err));
}

}  // namespace rared::cli
