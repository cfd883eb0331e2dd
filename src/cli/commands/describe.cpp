/*
 * Builds the tool's offline self-description from fixed tables and the command tree.
 * describe_catalog combines the exit-code, error-code, notes and schema tables with the leaf
 * commands into one JSON object. describe_schema looks a name up in the schema table and runs that
 * row's builder. The command list is gathered once from build_cli_command and cached for the
 * process. The schema names are derived from the schema table at compile time, so the catalog's
 * `schemas` list and the `allowed` details of an unknown-name error come from one source.
 */
#include "cli/commands/describe.h"

#include <string>
#include <vector>

#include "cli/args/tree.h"
#include "core/config_schema.h"
#include "core/rules_schema.h"
#include "core/unicode_case.h"
#include "ipc/request.h"
#include "ipc/schemas.h"
#include "platform/text.h"
#include "version.h"

namespace rared::cli {

using json::Value;

namespace {

// Depth-first walk that emits only leaves, in subcommand order. A node with subcommands
// contributes no row of its own, even if it carries a method. The root is entered with an empty
// path, so top-level names get no leading space: root, then fence, then set yields the path
// "fence" and then "fence set".
void collect_leaves(const CommandDef& c, const std::string& path, std::vector<CommandCatalogEntry>& out) {
  if (c.subcommands.empty()) {
    out.push_back({path, c.method, c.summary, c.example});
    return;
  }
  for (const CommandDef& sub : c.subcommands) collect_leaves(sub, path.empty() ? sub.name : path + " " + sub.name, out);
}

// One exit status as the catalog prints it: status becomes a key of `exitCodes` and text its
// value.
struct ExitCodeRow {
  std::string_view status;
  std::string_view text;
};

// The declared size must equal the row count. An extra row does not compile, and a missing one
// leaves a trailing empty row that would still be printed as an empty key.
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
  // Only the meaning comes from this table; the code's string and its exit status are taken from
  // the ipc layer when the catalog is built.
  ipc::ErrorCode code;
  std::string_view meaning;
};

// Rows are printed in this order. The exit status shown beside each comes from ipc::exit_code, so
// an "(exit N)" inside a meaning is plain text that must be kept in step with that mapping by
// hand.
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

// Each entry becomes one string of the catalog's `notes` array, in this order. Adjacent literals
// are concatenated, so splitting a note across source lines adds no line breaks to its text.
constexpr std::array<std::string_view, 12> kNotes{{
    "Output is JSON only: the result on stdout, {\"error\":{code,message,hint?,details?}} on stderr. Pretty on a "
    "terminal, one line otherwise (--pretty/--compact). --fields id,title,rect.w keeps only those keys (lists "
    "element-wise; no jq needed); --ascii writes non-ASCII as \\uXXXX for readers that decode stdout with a legacy "
    "code page (Python, Windows PowerShell 5).",
    "Exit codes: 0 ok, 1 the app returned an error (or part of a --all/--glob batch failed), 2 usage, 3 not running, 4 "
    "timeout.",
    "Coordinates are physical pixels in virtual-screen space (primary monitor top-left = 0,0; monitors to the left are "
    "negative).",
    "Mutations return {changed:bool, ...}; changed:false means the state was already as requested and is not an error. "
    "fence delete (with items), rules.apply (when it moves something) and snapshot restore take an automatic layout "
    "snapshot first and add snapshotId; settings and rules are not covered by snapshots.",
    "Fence selectors: id, unique id prefix (>=6 hex), or title (exact, then unique substring); `inbox` always means "
    "the desktop fence (kind == \"inbox\" in fence list), whatever its title. Rules: id, 0-based index, or name. "
    "Snapshots: id, unique id prefix, or name (fails with snapshot_not_found when several share it; use snapshot.id "
    "from snapshot save).",
    "Folder portals show real files: item move into or out of a portal is an Explorer file move (undo only via "
    "Explorer Ctrl+Z; snapshots do not revert it). item move --glob without --from skips portal items; pass --from "
    "<portal> to include them.",
    "Shell quoting: values starting with #, [ or * or containing spaces need quotes (Git Bash treats #ff8800 as a "
    "comment): fence set Work tint \"#ff8800\" or tint '\"#ff8800\"'. Negative numbers work bare: fence move Work --x "
    "-1800.",
    "Geometry: a hosted tab reports its host's rect and windowRect null. fence get .fit {columns, rows, fittingHeight, "
    "overflow} says whether the items fit (fence fit applies fittingHeight). When the app changes a rect on its own "
    "(autoHeight after setBounds; iconSize/spacing/layout/labelLines snapping to whole columns and rows) the reply "
    "carries adjusted {requested, applied, reason}.",
    "Settings paths are dotted camelCase (peek.enabled, quickHide.enabled, rollUp.hoverPeek, snapping.gapPx, iconSize, "
    "theme, themeStyle, hideRealIcons, autostart, icons.chameleon); see describe --schema Settings.",
    "fence set props: title (or fence rename), iconSize 32|48|64|96, spacing compact|normal|loose, autoHeight, locked, "
    "excludeFromQuickHide, opacity default|clear|solid|transparent, tint \"#RRGGBB\"|null, tintTitleOnly (the tint "
    "washes only the title row), tabColor \"#RRGGBB\"|null (the bar under a tab; null = its tint), titleColor "
    "theme|tint|white|black|\"#RRGGBB\", titleSize small|normal|large|extraLarge, titleOnHover default|hover|always "
    "(default follows rollUp.titleOnHover), layout icons|list|details, sort manual|name|type|date|size|openCount, "
    "reverse, groupByDate, labelLines, portalNavigate, portalTitleIcon, hideWhenEmpty (inbox only: no window while it "
    "is empty). --string keeps numeric-looking text (title 2024) a string.",
    "The app must be running; the CLI never edits config.json. --instance <name> only addresses a test instance "
    "started with RARIVERID_INSTANCE=<name>. Offline exceptions: describe, skill, paths, log, config check.",
    "watch streams one EventDto per line (describe --schema EventDto) and never returns by itself; use --once from "
    "scripts (wait for one event, then run a batch such as item list + item move). Heartbeats every 30 s are hidden "
    "unless --heartbeat. item list carries kind/ext/size/modified/created/openCount/lastOpened/shortcutTarget so most "
    "items can be sorted without opening them. items.move of 20+ desktop items takes an automatic snapshot "
    "(snapshotId); with a portal on either side it replies fileMove: true and the files arrive a moment later; names "
    "that already exist at the destination are skipped (skipped[], warning) instead of opening Explorer's replace "
    "dialog.",
}};

using SchemaFn = Value (*)();

// Pairs a name accepted by describe --schema with a function that builds the document anew on each
// call; nothing is cached.
struct SchemaRow {
  std::string_view name;
  SchemaFn build;
};

// Lookup is a linear scan that takes the first match, so names must stay distinct even when
// compared without regard to ASCII case. The declared 19 must match the number of rows.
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

// Computed at compile time from kSchemas, so the names cannot drift from the table; the size 19 is
// repeated here and must follow kSchemas'.
constexpr std::array<std::string_view, 19> kSchemaNames = [] {
  std::array<std::string_view, 19> names{};
  for (std::size_t i = 0; i < kSchemas.size(); ++i) names[i] = kSchemas[i].name;
  return names;
}();

// Builds a fresh array on each call, because it is used both for the catalog's `schemas` and for
// the `allowed` details of an unknown-schema error.
Value names_array() {
  Value a = Value::array();
  for (std::string_view n : kSchemaNames) a.push(n);
  return a;
}

}  // namespace

// The tree is built and walked only on the first call. The function-local static makes later calls
// return the same vector, and C++ runs its initialization once even when first calls are
// concurrent.
const std::vector<CommandCatalogEntry>& command_catalog() {
  static const std::vector<CommandCatalogEntry> catalog = [] {
    std::vector<CommandCatalogEntry> rows;
    collect_leaves(build_cli_command(), {}, rows);
    return rows;
  }();
  return catalog;
}

// A view over the compile-time name table, valid for the whole life of the program.
std::span<const std::string_view> schema_names() { return kSchemaNames; }

// Assembles a new object on every call from the tables and the cached command list. `exitCodes` is
// an object keyed by the status text, "0" to "4"; `errorCodes` is an array in table order.
Value describe_catalog() {
  Value exit_codes = Value::object();
  for (const ExitCodeRow& row : kExitCodes) exit_codes.set(std::string(row.status), row.text);

  Value error_codes = Value::array();
  for (const ErrorCodeMeaning& row : kErrorCodeMeanings) {
    Value entry = Value::object();
    // The code's string and its exit status come from the ipc layer; only the meaning text comes
    // from the table.
    entry.set("code", ipc::error_code_to_owned_string(row.code));
    entry.set("exitCode", static_cast<unsigned>(ipc::exit_code(row.code)));
    entry.set("meaning", row.meaning);
    error_codes.push(std::move(entry));
  }

  Value commands = Value::array();
  for (const CommandCatalogEntry& row : command_catalog()) {
    Value entry = Value::object();
    entry.set("command", row.command);
    // An empty method, as on the offline commands, is written as JSON null rather than as an empty
    // string.
    entry.set("method", row.method.empty() ? Value() : Value(row.method));
    entry.set("summary", row.summary);
    entry.set("example", row.example);
    commands.push(std::move(entry));
  }

  Value notes = Value::array();
  for (std::string_view n : kNotes) notes.push(n);

  Value catalog = Value::object();
  catalog.set("cli", kToolVersion);
  catalog.set("protocol", ipc::kProtocolVersion);
  catalog.set("exitCodes", std::move(exit_codes));
  catalog.set("errorCodes", std::move(error_codes));
  catalog.set("commands", std::move(commands));
  catalog.set("schemas", names_array());
  catalog.set("notes", std::move(notes));
  return catalog;
}

// White space around NAME is trimmed and letters are compared ignoring ASCII case, so " fencedto"
// finds "FenceDto"; the first matching row's builder runs and its document is returned. With no
// match, the result is a usage error whose message quotes NAME as given, untrimmed, and whose
// details.allowed lists every name.
Result<Value, ipc::IpcError> describe_schema(std::string_view name) {
  std::string_view wanted = platform::trim_white_space(name);
  for (const SchemaRow& row : kSchemas) {
    if (core::equals_ignore_ascii_case(wanted, row.name)) return row.build();
  }
  ipc::IpcError err = ipc::make_error(ipc::ErrorCode::usage, "unknown schema " + platform::quoted_text(name),
                                      "Run `rared-avi describe` and pick one of .schemas");
  Value details = Value::object();
  details.set("allowed", names_array());
  err.details = std::move(details);
  return fail(std::move(err));
}

}  // namespace rared::cli
