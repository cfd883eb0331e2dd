// Schemas of the records the application answers with. The tool keeps every
// result as a JSON value; these schemas are the published contract of those
// results.

#include <optional>
#include <string>
#include <string_view>

#include "core/config_schema.h"
#include "core/rules_schema.h"
#include "ipc/rect.h"
#include "ipc/schema_record.h"
#include "ipc/schemas.h"

namespace rared::ipc {

using json::Value;

namespace {

Value str() { return json::string_schema(); }
Value opt_str() { return json::nullable(json::string_schema()); }
Value uuid() { return json::uuid_schema(); }
Value opt_uuid() { return json::nullable(json::uuid_schema()); }
Value boolean() { return json::bool_schema(); }
Value count() { return json::uint_schema(); }
Value opt_i64() { return json::nullable(json::i64_schema()); }
Value strings() { return json::array_schema(json::string_schema()); }

// A reply record other records refer to: its definition is built once per
// document and referred to wherever it is used.
struct NamedRecord {
  std::string_view name;
  json::SchemaFn build;

  Value ref(SchemaBuilder& b) const { return b.subschema(name, build); }
  Value document() const { return json::root_schema_document(name, build); }
};

Value portal_dto_json_schema(SchemaBuilder&) {
  return RecordSchema()
      .req("path", str(), "Folder the portal was created for.")
      .opt("current", opt_str(),
           "The subfolder the portal has been navigated into, if any: `items.list` shows its\n"
           "contents and `items.move` to the portal puts files there. Left out at `path` itself.")
      .req("navigate", boolean(),
           "Double-clicking a subfolder navigates inside the portal instead of opening Explorer.")
      .req("titleIcon", boolean(), "Folder glyph shown before the title.")
      .done();
}

constexpr NamedRecord kPortalDto{"PortalDto", portal_dto_json_schema};

Value fit_dto_json_schema(SchemaBuilder&) {
  return RecordSchema()
      .req("columns", count(), "Icon columns at the current width (1 in the list and details layouts).")
      .req("rows", count(), "Rows of items (date-group headers not counted).")
      .req("fittingHeight", json::i32_schema(),
           "Window height in physical px that shows every item without scrolling, capped at the\n"
           "bottom of the work area (what `fence fit` sets).")
      .req("overflow", boolean(), "The expanded height is shorter than the content: the fence scrolls.")
      .done("Whether a fence's items fit its window at the current width, icon size and spacing.");
}

constexpr NamedRecord kFitDto{"FitDto", fit_dto_json_schema};

Value fence_dto_json_schema(SchemaBuilder& b) {
  return RecordSchema()
      .req("id", uuid())
      .req("title", str())
      .req("kind", str(), "`virtual` | `inbox` | `portal`.")
      .opt("rect", json::schema_of<std::optional<Rect>>(b),
           "Expanded geometry in physical px (what `fences.setBounds` sets). A hosted tab reports its\n"
           "host's rect (the window it is shown in). `null` while the fence's monitor is disconnected.")
      .opt("windowRect", json::schema_of<std::optional<Rect>>(b),
           "The window as currently shown (only the title bar when rolled up); `null` for hosted\n"
           "tabs and disconnected monitors.")
      .req("monitor", str(), "Monitor device id (see `monitors.list`).")
      .req("monitorConnected", boolean())
      .req("geometry", core::norm_geometry_subschema(b),
           "Saved geometry: DIPs relative to the monitor's work area, plus the anchor edge.")
      .req("rolledUp", boolean())
      .req("locked", boolean())
      .req("itemCount", count())
      .opt("tabHost", opt_uuid(), "Set when this fence is shown as a tab inside another fence's window.")
      .req("tabs", json::array_schema(uuid()),
           "Tabs hosted by this fence (strip order), empty when it is a plain window.")
      .req("iconSize", json::u32_schema(), "32 | 48 | 64 | 96.")
      .req("spacing", str(), "`compact` | `normal` | `loose`.")
      .req("autoHeight", boolean())
      .req("excludeFromQuickHide", boolean())
      .opt("hideWhenEmpty", boolean(), "Inbox only: no window while it is empty (`windowRect` is `null` then).",
           Value(false))
      .req("opacity", str(), "`default` | `clear` | `solid` | `transparent`.")
      .opt("tint", opt_str(), "`#RRGGBB` or `null`.")
      .opt("tintTitleOnly", boolean(), "The tint washes only the title row.", Value(false))
      .opt("tabColor", opt_str(), "This fence's bar in a tab strip: `#RRGGBB`, or `null` = its tint.", Value())
      .req("titleColor", str(), "`theme` | `tint` | `white` | `black` | `#RRGGBB`.")
      .req("titleSize", str(), "`small` | `normal` | `large` | `extraLarge`.")
      .opt("titleOnHover", str(), "`default` (the global `rollUp.titleOnHover`) | `hover` | `always`.", Value(""))
      .req("layout", str(), "`icons` | `list` | `details`.")
      .req("sort", str(), "`manual` | `name` | `type` | `date` | `size` | `openCount`.")
      .req("reverse", boolean())
      .req("groupByDate", boolean())
      .req("labelLines", json::u8_schema())
      .opt("portal", json::nullable(kPortalDto.ref(b)))
      .opt("fit", json::nullable(kFitDto.ref(b)),
           "How the items fit the window; `null` for a tab that is not the one currently shown and\n"
           "for fences without a window (disconnected monitor).",
           Value())
      .done();
}

constexpr NamedRecord kFenceDto{"FenceDto", fence_dto_json_schema};

Value item_dto_json_schema(SchemaBuilder&) {
  return RecordSchema()
      .req("id", uuid())
      .req("name", str(), "Display name as shown under the icon (usually without the extension).")
      .req("fileName", str(),
           "File name with extension (`Report.pdf`, `Steam.lnk`); the display name for namespace items.")
      .opt("path", opt_str(), "Full path; `null` for shell namespace items.")
      .req("isFolder", boolean())
      .req("kind", str(),
           "Category by the same tests the `type` rule condition uses: `folders` | `programs` |\n"
           "`installers` | `shortcuts` | `documents` | `images` | `music` | `video` | `archives`;\n"
           "`namespace` for This PC / Recycle Bin and friends; `other` when no category fits.")
      .req("ext", str(), "Lower-case extension with the dot (`.pdf`), empty for folders and namespace items.")
      .req("size", json::u64_schema(), "Bytes (0 for folders).")
      .opt("modified", opt_i64(), "Last write time, Unix seconds (`null` when unknown).")
      .opt("created", opt_i64(), "Creation time, Unix seconds (`null` when the file cannot be read right now).")
      .req("openCount", json::u32_schema(), "Launches from a fence since Rariverid started tracking the item.")
      .opt("lastOpened", opt_i64(), "Unix seconds of the last launch from a fence (`null` = never).")
      .opt("shortcutTarget", opt_str(), "Resolved target of a `.lnk` (path) or `.url` (URL); `null` otherwise.")
      .opt("shortcutArguments", opt_str(), "Command-line arguments of a `.lnk` (`null` when it has none).", Value())
      .req("fence", uuid())
      .req("fenceTitle", str())
      .req("assignedBy", str(), "`user` | `rule` | `migration` | `portal` (folder portal contents are not assigned).")
      .opt("rule", opt_str(),
           "Name of the rule that filed the item (`assignedBy == \"rule\"`), or its id when the rule\n"
           "has since been deleted; `null` otherwise.")
      .done();
}

constexpr NamedRecord kItemDto{"ItemDto", item_dto_json_schema};

Value rule_entry_json_schema(SchemaBuilder& b) {
  Value s = RecordSchema().req("index", count()).done();
  json::embed(s, core::rule_json_schema(b));
  Value tail = RecordSchema().opt("targetTitle", opt_str(), "Title of the target fence (`null` for the inbox).").done();
  json::embed(s, tail);
  json::insert_description(s, "One rule plus its position and the resolved target title.");
  return s;
}

constexpr NamedRecord kRuleEntry{"RuleEntry", rule_entry_json_schema};

Value monitor_dto_json_schema(SchemaBuilder& b) {
  return RecordSchema()
      .req("id", str(), "Stable device id used by `fences.create{monitor}` / `fences.moveToMonitor`.")
      .req("label", str(), "Human label (model name or `\\\\.\\DISPLAY1`).")
      .req("rect", json::schema_of<Rect>(b), "Full monitor rectangle including the taskbar.")
      .req("workArea", json::schema_of<Rect>(b), "Area fences may occupy.")
      .req("dpi", json::u32_schema())
      .req("primary", boolean())
      .done();
}

Value status_dto_json_schema(SchemaBuilder&) {
  return RecordSchema()
      .req("appVersion", str())
      .req("protocol", json::u32_schema())
      .req("pid", json::u32_schema())
      .opt("instance", opt_str(), "`RARIVERID_INSTANCE` of the answering process; `null` for the main instance.")
      .req("configPath", str())
      .req("fenceCount", count())
      .req("itemCount", count())
      .req("memoryMb", json::f64_schema())
      .req("themeMode", str(), "`light` | `dark`.")
      .req("desktopIconsHidden", boolean())
      .done();
}

Value snapshot_dto_json_schema(SchemaBuilder&) {
  return RecordSchema()
      .req("id", uuid())
      .req("name", str())
      .req("ts", json::i64_schema(), "Unix seconds.")
      .req("fenceCount", count(),
           "Fences of the layout for the current monitor set (the ones `fences.list` would show\n"
           "after a restore); the first layout's when none matches.")
      .done();
}

Value rule_list_dto_json_schema(SchemaBuilder& b) {
  return RecordSchema()
      .req("defaultTarget", core::target_subschema(b))
      .req("keepUpdated", boolean(), "New desktop items are filed automatically.")
      .req("list", json::array_schema(kRuleEntry.ref(b)))
      .done();
}

Value backup_dto_json_schema(SchemaBuilder&) {
  return RecordSchema()
      .req("path", str(), "Full path; pass it verbatim to `backups.restore`.")
      .req("name", str(), "File stem (`2026-09-24`).")
      .done("A daily configuration backup kept beside `config.json`.");
}

// The members the move records open with: the item and the fence it leaves.
RecordSchema item_leaving_fence() {
  RecordSchema s;
  s.req("item", uuid()).req("name", str()).opt("path", opt_str()).req("from", uuid()).req("fromTitle", str());
  return s;
}

Value planned_move_dto_json_schema(SchemaBuilder&) {
  return item_leaving_fence()
      .req("to", uuid())
      .req("toTitle", str())
      .opt("rule", opt_uuid(), "The matching rule; `null` when the item goes to the default target.")
      .opt("ruleName", opt_str())
      .done("One move `rules.apply` would make (`dryRun: true`) or made.");
}

Value item_move_plan_dto_json_schema(SchemaBuilder&) {
  return item_leaving_fence()
      .req("action", str(),
           "`membership` (the icon changes fence, the file stays) | `fileMove` (a real move on disk:\n"
           "a folder portal on either side) | `none` (already there) | `skip` (see `reason`).")
      .opt("destination", opt_str(), "Where the file ends up for a `fileMove`.")
      .opt("reason", opt_str(),
           "Why the item would stay: `exists` (the destination already has a file of that name;\n"
           "`items.move` skips it instead of opening Explorer's replace dialog), `notAFile` (This\n"
           "PC, Recycle Bin and friends cannot go into a folder) or `unsupported` (not a desktop\n"
           "item, or the desktop folder a portal item would go to cannot be resolved).")
      .done("One entry of `items.planMove`: what `items.move` would do with an item.");
}

Value adjusted_dto_json_schema(SchemaBuilder& b) {
  return RecordSchema()
      .req("requested", json::schema_of<Rect>(b),
           "The rect that was asked for (`fences.setBounds`) or the one before the option changed.")
      .req("applied", json::schema_of<Rect>(b), "The window's rect now (expanded height).")
      .req("reason", str(), "`autoHeight` (the height follows the content) | `cellSnap` (whole columns / rows).")
      .done(
          "A geometry the app changed on its own after a request: `fences.setBounds` with auto height,\n"
          "or an option (`iconSize`, `spacing`, `layout`, `labelLines`) that snaps the window to whole\n"
          "icon columns and rows.");
}

Value event_dto_json_schema(SchemaBuilder& b) {
  return RecordSchema()
      .req("seq", json::u64_schema(),
           "Increases by one per event on this subscription (gaps mean the client missed nothing;\n"
           "the stream is never trimmed).")
      .req("ts", json::i64_schema(), "Unix seconds.")
      .req("event", str(), "One of [`EVENT_NAMES`].")
      .opt("item", json::nullable(kItemDto.ref(b)),
           "`item.*` events: the item as it is now (`item.removed`: as it was last seen).")
      .opt("from", opt_uuid(), "`item.moved`: the fence the item left.")
      .opt("fromTitle", opt_str())
      .opt("fence", json::nullable(kFenceDto.ref(b)),
           "`fence.*` events: the fence as it is now (`fence.deleted`: as it was last seen).")
      // Left out while empty, so optional but without a default.
      .opt("changed", strings(),
           "`fence.changed`: the `FenceDto` fields whose value changed (`title`, `rect`, `rolledUp`, …).")
      .done("One line of an `events.subscribe` stream (the `result` of an `ok` response).");
}

}  // namespace

Value root_schema_fence_dto() { return kFenceDto.document(); }
Value root_schema_item_dto() { return kItemDto.document(); }
Value root_schema_monitor_dto() { return json::root_schema_document("MonitorDto", monitor_dto_json_schema); }
Value root_schema_status_dto() { return json::root_schema_document("StatusDto", status_dto_json_schema); }
Value root_schema_snapshot_dto() { return json::root_schema_document("SnapshotDto", snapshot_dto_json_schema); }
Value root_schema_rule_list_dto() { return json::root_schema_document("RuleListDto", rule_list_dto_json_schema); }
Value root_schema_backup_dto() { return json::root_schema_document("BackupDto", backup_dto_json_schema); }
Value root_schema_planned_move_dto() {
  return json::root_schema_document("PlannedMoveDto", planned_move_dto_json_schema);
}
Value root_schema_item_move_plan_dto() {
  return json::root_schema_document("ItemMovePlanDto", item_move_plan_dto_json_schema);
}
Value root_schema_adjusted_dto() { return json::root_schema_document("AdjustedDto", adjusted_dto_json_schema); }
Value root_schema_event_dto() { return json::root_schema_document("EventDto", event_dto_json_schema); }

}  // namespace rared::ipc
