// Schemas of the wire records: Rect, the error record and its codes, the
// Request envelope with every method, and the Response.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/rules_schema.h"
#include "ipc/schema_record.h"
#include "ipc/schemas.h"

namespace rared::ipc {

using json::Value;

namespace {

constexpr std::string_view kRectText =
    "A rectangle in physical pixels, virtual-screen coordinates (the primary monitor's top-left\n"
    "is 0,0; monitors to the left have negative `x`).";

// Codes in declaration order with the schema's own text for each (empty:
// none). The describe catalog words its meanings differently on purpose.
struct CodeText {
  std::string_view name;
  std::string_view text;  // empty: none
};

constexpr std::array<CodeText, 17> kErrorCodeTexts{{
    {"not_running", "No Rariverid instance is listening (CLI-side)."},
    {"timeout", "No reply within `--timeout` (CLI-side); the app is probably inside a menu or dialog."},
    {"busy", "Too many concurrent CLI connections."},
    {"usage", "Malformed request, unknown method, missing or mistyped parameter."},
    {"version_mismatch", "CLI and app speak different protocol versions."},
    {"fence_not_found", {}},
    {"ambiguous_fence", "Several fences match the selector; `details.candidates` lists them."},
    {"item_not_found", {}},
    {"ambiguous_item", {}},
    {"rule_not_found", {}},
    {"snapshot_not_found", {}},
    {"invalid_value", "A parameter is out of range or not one of the allowed values (`details.allowed`)."},
    {"invalid_path", "`settings.*` path does not exist in `Settings`."},
    {"validation_failed", "The patched object did not deserialize / validate (`details.expected`)."},
    {"limit_reached", "e.g. 64 fences or 20 snapshots already exist."},
    {"unsupported", "The operation does not apply to this target (inbox fence, hosted tab…)."},
    {"internal", {}},
}};

constexpr std::string_view kErrorCodeText =
    "Stable, machine-readable failure classes. The CLI maps them to exit codes (see\n"
    "[`ErrorCode::exit_code`]).";

// Parameter types of the methods, each with its schema and presence.
enum class P {
  Text,       // string, required
  OptText,    // nullable string
  Bool,       // boolean, required
  BoolTrue,   // boolean defaulting to true (keepExt)
  BoolFalse,  // boolean defaulting to false (dryRun)
  Count,      // unsigned machine-word integer, required
  OptCount,   // nullable unsigned machine-word integer
  RectT,      // Rect, required
  OptRect,    // nullable Rect
  Texts,      // array of strings, required
  OptTexts,   // nullable array of strings
  Any,        // any JSON value, required
  RuleSetT,   // RuleSet, required
  Conds,      // array of Cond, required
};

struct Param {
  std::string_view key;
  P type;
  std::string_view text;
};

struct MethodRow {
  std::string_view name;
  bool unit;  // written without `params`
  std::vector<Param> params;
  std::string_view text;
};

constexpr std::string_view kMonitorText =
    "Monitor id (see `monitors.list`) to place the fence on when `rect` is omitted.";
constexpr std::string_view kPortalText =
    "Folder path: create a folder portal showing this folder instead of a virtual fence.";

const std::vector<MethodRow>& method_rows() {
  static const std::vector<MethodRow> rows = {
    {"status.get",
     true, {},
     "Version, pid, config path, counters. Result: [`StatusDto`]."},
    {"monitors.list",
     true, {},
     "Connected monitors with virtual-screen rectangles. Result: `[MonitorDto]`."},
    {"fences.list",
     true, {},
     "Fences of the active layout (the current monitor set). Result: `[FenceDto]`."},
    {"fences.get",
     false, {{"fence", P::Text, {}}},
     "Result: [`FenceDto`]."},
    {"items.list",
     false, {{"fence", P::OptText, {}}},
     "Items of one fence, or of every fence. Result: `[ItemDto]`."},
    {"settings.get",
     false, {{"path", P::OptText, {}}},
     "The global `Settings` object, or one value at a dotted camelCase path such as\n`peek.enabled`. Result: the JSON value."},
    {"rules.get",
     true, {},
     "Result: [`RuleListDto`]."},
    {"snapshots.list",
     true, {},
     "Result: `[SnapshotDto]`."},
    {"fences.create",
     false, {{"title", P::OptText, {}}, {"rect", P::OptRect, {}}, {"monitor", P::OptText, kMonitorText}, {"portal", P::OptText, kPortalText}},
     "New virtual fence (or folder portal when `portal` is set). `rect` is physical pixels in\nvirtual-screen coordinates; omitted = free spot near the pointer / first monitor.\nResult: `{changed, fence: FenceDto}`."},
    {"fences.delete",
     false, {{"fence", P::Text, {}}},
     "Items return to the 「桌面」 (inbox) fence; rules targeting the fence are removed. The\ninbox itself cannot be deleted. Result: `{changed, deleted: uuid, snapshotId?}`."},
    {"fences.rename",
     false, {{"fence", P::Text, {}}, {"title", P::Text, {}}},
     "Result: `{changed, fence: FenceDto}`."},
    {"fences.setBounds",
     false, {{"fence", P::Text, {}}, {"rect", P::RectT, {}}},
     "Move and/or resize (physical px). Tabs hosted in another fence's window have no\ngeometry of their own (`unsupported`; address the host). Result: `{changed, fence}`."},
    {"fences.moveToMonitor",
     false, {{"fence", P::Text, {}}, {"monitor", P::Text, {}}},
     "Keep the relative position, place the fence on another monitor. Result: `{changed, fence}`."},
    {"fences.setOption",
     false, {{"fence", P::Text, {}}, {"prop", P::Text, {}}, {"value", P::Any, {}}},
     "Per-fence option; `prop` and `value` use the same names and values as [`FenceDto`]\n(`iconSize` 32|48|64|96, `spacing`, `autoHeight`, `locked`, `excludeFromQuickHide`,\n`opacity` default|clear|solid|transparent, `tint` \"#RRGGBB\"|null, `tintTitleOnly`,\n`tabColor` \"#RRGGBB\"|null, `titleColor`, `titleSize` small|normal|large|extraLarge,\n`titleOnHover` default|hover|always, `layout` icons|list|details, `sort`, `reverse`, `groupByDate`, `labelLines`,\n`portalNavigate`, `portalTitleIcon`, `hideWhenEmpty`). Result: `{changed, fence}`."},
    {"fences.fit",
     false, {{"fence", P::Text, {}}},
     "Resize so every item shows without scrolling: the height becomes `fit.fittingHeight`.\nA tab resizes its host and must be the tab currently shown. Result:\n`{changed, fence, adjusted?}`."},
    {"fences.roll",
     false, {{"fence", P::Text, {}}, {"rolled", P::Bool, {}}},
     "Roll up (`true`) or expand (`false`). Result: `{changed, fence}`."},
    {"fences.dockTop",
     false, {{"fence", P::Text, {}}},
     "Dock to the top edge of its monitor (rolled up, expands on hover). Result: `{changed, fence}`."},
    {"fences.merge",
     false, {{"fence", P::Text, {}}, {"into", P::Text, {}}},
     "Merge `fence` into `into` as a tab. Result: `{changed, host: FenceDto}`."},
    {"fences.detach",
     false, {{"tab", P::Text, {}}},
     "Split a tab out into its own window. Result: `{changed, fence: FenceDto}`."},
    {"fences.setVisible",
     false, {{"visible", P::Bool, {}}},
     "Quick-hide (`false`) or show (`true`) every fence. Result: `{changed, visible}`."},
    {"fences.openOptions",
     false, {{"fence", P::Text, {}}},
     "Open the Settings window on this fence's options page. Result: `{changed: true}`."},
    {"items.move",
     false, {{"items", P::Texts, {}}, {"to", P::Text, {}}},
     "Move items (by id, full path, or unique display name) into a fence. Moving into or out of\na folder portal moves the real files (on a worker thread: `fileMove: true`, the files\narrive shortly after the reply). A file whose name already exists at the destination is\nskipped (`skipped`, plus a warning) instead of opening Explorer's replace dialog. A batch\nof [`BIG_MOVE_SNAPSHOT_ITEMS`] or more desktop items into a virtual fence is preceded by\nan automatic layout snapshot (`snapshotId`). Result:\n`{changed, moved: n, to: uuid, fileMove, skipped: [ItemMovePlanDto], snapshotId?}`."},
    {"items.planMove",
     false, {{"items", P::Texts, {}}, {"to", P::Text, {}}},
     "What `items.move` with the same params would do, without doing anything (the CLI's\n`item move --dry-run`). A separate method so an older app answers \"unknown method\"\ninstead of ignoring a dry-run flag and moving. Result:\n`{changed: false, dryRun: true, to, moved: n, fileMove, moves: [ItemMovePlanDto]}`."},
    {"items.rename",
     false, {{"item", P::Text, {}}, {"name", P::Text, {}}, {"keepExt", P::BoolTrue, {}}},
     "Rename the file behind an item (a real rename on disk, like F2 in a fence). With\n`keepExt` (default) the current extension is kept unless `name` already ends with it;\n`keepExt: false` uses `name` verbatim. Folders are always renamed verbatim. Namespace\nitems (This PC, Recycle Bin) are `unsupported`; a name that exists already is\n`invalid_value`. Result: `{changed, item: ItemDto}`."},
    {"settings.patch",
     false, {{"path", P::Text, {}}, {"value", P::Any, {}}},
     "Set one value at a dotted camelCase path (`peek.enabled`, `quickHide.enabled`,\n`iconSize`); `path: \"\"` replaces the whole `Settings` object. No snapshot is taken\n(snapshots hold layouts, not settings); keep the old `settings.get` output to undo. A\nvalue the app had to keep unchanged (e.g. `hideRealIcons` when Explorer refused) is\nreported in `warning`. Result: `{changed, settings: Settings}`."},
    {"rules.set",
     false, {{"rules", P::RuleSetT, {}}},
     "Replace the whole rule set. No snapshot is taken (snapshots hold layouts, not rules);\nkeep the old `rules.get` output to undo. Result: `{changed, rules: RuleListDto}`."},
    {"rules.add",
     false, {{"name", P::Text, {}}, {"target", P::Text, {}}, {"allOf", P::Conds, {}}, {"index", P::OptCount, {}}},
     "Append (or insert at `index`) a rule; `target` is a fence selector or `inbox`; `allOf`\nneeds at least one condition. Result: `{changed, rule: RuleEntry}`."},
    {"rules.remove",
     false, {{"rule", P::Text, {}}},
     "`rule` = rule id, 0-based index, or name. Result: `{changed, removed: uuid}`."},
    {"rules.enable",
     false, {{"rule", P::Text, {}}, {"enabled", P::Bool, {}}},
     "Result: `{changed, rule: RuleEntry}`."},
    {"rules.move",
     false, {{"rule", P::Text, {}}, {"to", P::Count, {}}},
     "Reorder: place `rule` at 0-based `to`. Result: `{changed, rules: RuleListDto}`."},
    {"rules.apply",
     false, {{"dryRun", P::BoolFalse, {}}},
     "Re-file every desktop item through the rules now. With `dryRun` nothing moves and no\nsnapshot is taken; `moves` lists what would happen. Result:\n`{changed, dryRun, moved: n, moves: [PlannedMoveDto], snapshotId?}`."},
    {"snapshots.save",
     false, {{"name", P::Text, {}}},
     "Result: `{changed, snapshot: SnapshotDto}`."},
    {"snapshots.restore",
     false, {{"id", P::Text, {}}},
     "`id` = snapshot id (or unique prefix) or name. A snapshot of the current layout is\ntaken first unless the list is full of user snapshots (then `warning` says so and\n`snapshotId` is absent). Result: `{changed, restored: uuid, snapshotId?}`."},
    {"snapshots.delete",
     false, {{"id", P::Text, {}}},
     "Result: `{changed, deleted: uuid}`."},
    {"config.export",
     false, {{"path", P::Text, {}}},
     "Write the complete configuration (settings, rules, layouts, items, snapshots) as\npretty JSON to an absolute `path` (overwritten). Result: `{path, bytes}`."},
    {"config.import",
     false, {{"path", P::Text, {}}},
     "Replace the configuration with the file at `path` (a `config export` file or a\n`config.json`); the current layout is snapshotted first. Result:\n`{changed, imported: path, snapshotId?}`."},
    {"backups.list",
     true, {},
     "Daily backups the app keeps beside `config.json` (newest first). Result: `[BackupDto]`."},
    {"backups.restore",
     false, {{"path", P::Text, {}}},
     "Restore one of the files from `backups.list` (its exact `path`); the current layout is\nsnapshotted first. Result: `{changed, restored: path, snapshotId?}`."},
    {"peek.start",
     true, {},
     "Float every fence above other windows (Peek). Result: `{changed}`."},
    {"peek.end",
     true, {},
     {}},
    {"settings.openUi",
     true, {},
     "Open the Settings window. Result: `{changed: true}`."},
    {"events.subscribe",
     false, {{"fence", P::OptText, {}}, {"events", P::OptTexts, {}}},
     "Turn the connection into an event stream: the first reply is\n`{subscribed: true, fence?, events}`; every later line is an `ok` response whose\n`result` is an [`EventDto`], until the client closes the pipe. `fence` limits item events\nto items entering or leaving that fence and fence events to that fence; `events` limits\nthe kinds (see [`EVENT_NAMES`]; `heartbeat` is always sent). At most\n[`MAX_SUBSCRIBERS`] streams at a time (`limit_reached`)."},
  };
  return rows;
}

constexpr std::string_view kMethodCatalogText =
    "Every operation the app exposes. Serialized as `{\"method\": \"fences.create\", \"params\": {…}}`;\n"
    "unit variants omit `params`.\n"
    "\n"
    "Fence selectors (`fence`, `into`, `tab`, `to`, rule targets) accept a full UUID, a unique\n"
    "UUID prefix of at least six hex digits, or a title (exact match first, then a unique\n"
    "case-insensitive substring); see [`selector::resolve`]. The alias `inbox` (any case)\n"
    "always names the inbox fence, whatever its localized title.\n"
    "\n"
    "Titles, rule names and snapshot names must be 1 to 256 characters after trimming.";

constexpr std::string_view kTimeoutText =
    "How long the client will wait; the server discards the request once this has elapsed\n"
    "without executing it.";

constexpr std::string_view kWarningText =
    "The command was applied but something secondary failed (e.g. the config file could not\n"
    "be written); the CLI prints it alongside the result.";

Value param_schema(SchemaBuilder& b, P type) {
  switch (type) {
    case P::Text: return json::string_schema();
    case P::OptText: return json::nullable(json::string_schema());
    case P::Bool: return json::bool_schema();
    case P::BoolTrue: {
      Value s = json::bool_schema();
      json::insert_default(s, true);
      return s;
    }
    case P::BoolFalse: {
      Value s = json::bool_schema();
      json::insert_default(s, false);
      return s;
    }
    case P::Count: return json::uint_schema();
    case P::OptCount: return json::nullable(json::uint_schema());
    case P::RectT: return rect_subschema(b);
    case P::OptRect: return option_rect_subschema(b);
    case P::Texts: return json::array_schema(json::string_schema());
    case P::OptTexts: return json::nullable(json::array_schema(json::string_schema()));
    case P::Any: return json::any_schema();
    case P::RuleSetT: return core::rule_set_subschema(b);
    case P::Conds: return core::vec_of_cond_json_schema(b);
  }
  return json::any_schema();
}

// Optional parameters and those with a default stay out of `required`.
bool param_optional(P type) {
  return type == P::OptText || type == P::OptCount || type == P::OptRect || type == P::OptTexts ||
         type == P::BoolTrue || type == P::BoolFalse;
}

Value method_variant_schema(SchemaBuilder& b, const MethodRow& m) {
  Value variant = json::tagged_variant_schema("method", m.name);
  if (!m.unit) {
    Value params = json::record_schema();
    params.set("properties", Value::object());
    for (const Param& p : m.params) {
      Value s = param_schema(b, p.type);
      if (!p.text.empty()) json::insert_description(s, p.text);
      json::insert_property(params, p.key, param_optional(p.type), std::move(s));
    }
    json::insert_property(variant, "params", false, std::move(params));
  }
  if (!m.text.empty()) json::insert_description(variant, m.text);
  return variant;
}

}  // namespace

std::string_view rect_schema_name() { return "Rect"; }
std::string_view ipc_error_schema_name() { return "IpcError"; }
std::string_view error_code_schema_name() { return "ErrorCode"; }

Value rect_json_schema(SchemaBuilder&) {
  return RecordSchema()
      .req("x", json::i32_schema())
      .req("y", json::i32_schema())
      .req("w", json::i32_schema())
      .req("h", json::i32_schema())
      .done(kRectText);
}

Value rect_subschema(SchemaBuilder& b) { return b.subschema(rect_schema_name(), rect_json_schema); }
Value option_rect_subschema(SchemaBuilder& b) { return json::nullable(rect_subschema(b)); }
Value option_rect_json_schema(SchemaBuilder& b) { return option_rect_subschema(b); }

Value error_code_json_schema(SchemaBuilder&) {
  json::EnumSchema e;
  for (const CodeText& c : kErrorCodeTexts) e.unit(c.name, c.text);
  return e.finish(kErrorCodeText);
}

Value ipc_error_json_schema(SchemaBuilder& b) {
  return RecordSchema()
      .req("code", b.subschema(error_code_schema_name(), error_code_json_schema))
      .req("message", json::string_schema())
      .opt("hint", json::nullable(json::string_schema()),
           "What to do next, phrased for the caller (often a command to run).")
      .opt("details", json::any_schema(), "Machine-readable extras: `candidates`, `allowed`, `expected`, …")
      .done();
}

Value option_ipc_error_json_schema(SchemaBuilder& b) {
  return json::nullable(b.subschema(ipc_error_schema_name(), ipc_error_json_schema));
}

Value request_method_enum_json_schema(SchemaBuilder& b) {
  Value one_of = Value::array();
  for (const MethodRow& m : method_rows()) one_of.push(method_variant_schema(b, m));
  Value part = Value::object();
  part.set("oneOf", std::move(one_of));
  part.set("description", std::string(kMethodCatalogText));
  return part;
}

Value root_schema_request() {
  return json::root_schema_document("Request", [](SchemaBuilder& b) {
    Value root = RecordSchema()
                     .req("protocol", json::u32_schema())
                     .opt("timeoutMs", json::u32_schema(), kTimeoutText, Value(15000))
                     .done();
    json::embed(root, request_method_enum_json_schema(b));
    return root;
  });
}

Value root_schema_response() {
  return json::root_schema_document("Response", [](SchemaBuilder& b) {
    return RecordSchema()
        .req("ok", json::bool_schema())
        .opt("result", json::any_schema())
        .opt("error", option_ipc_error_json_schema(b))
        .opt("warning", json::nullable(json::string_schema()), kWarningText)
        .done();
  });
}

}  // namespace rared::ipc
