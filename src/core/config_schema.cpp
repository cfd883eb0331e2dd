#include "core/config_schema.h"

#include "core/config_model.h"
#include "core/origin.h"
#include "core/rules_schema.h"

namespace rared::core {

using json::insert_default;
using json::insert_description;
using json::insert_property;
using json::SchemaBuilder;
using json::Value;

namespace {

// ---- helpers ----

// A member: its schema, then description, then default, then the property.
void member(Value& record, std::string_view key, Value schema, std::string_view doc = {},
            std::optional<Value> def = std::nullopt, bool required = false) {
  insert_description(schema, doc);
  if (def) insert_default(schema, std::move(*def));
  insert_property(record, key, !required, std::move(schema));
}
void required(Value& record, std::string_view key, Value schema, std::string_view doc = {}) {
  member(record, key, std::move(schema), doc, std::nullopt, true);
}

template <class Names>
Value names_schema(const Names& names, std::string_view doc = {}) {
  json::EnumSchema e;
  for (std::string_view n : names) e.unit(n);
  return e.finish(doc);
}

Value colour_schema() { return json::nullable(json::fixed_array_schema(json::u8_schema(), 3)); }

// ---- enums ----

Value language_json_schema(SchemaBuilder&) { return names_schema(kLanguageNames); }
Value theme_setting_json_schema(SchemaBuilder&) { return names_schema(kThemeSettingNames); }
Value theme_style_json_schema(SchemaBuilder&) { return names_schema(kThemeStyleNames); }
Value title_align_json_schema(SchemaBuilder&) {
  return names_schema(kTitleAlignNames,
                      "Title position in the title row. The chevron zone on the right stays\n"
                      "clear whichever is chosen.");
}
Value show_desktop_setting_json_schema(SchemaBuilder&) { return names_schema(kShowDesktopSettingNames); }
Value zorder_setting_json_schema(SchemaBuilder&) { return names_schema(kZOrderSettingNames); }
Value peek_hotkey_json_schema(SchemaBuilder&) {
  return names_schema(kPeekHotkeyNames,
                      "Peek hotkey choices. Windows reserves Win+Space (and\n"
                      "Win+Shift/Ctrl+Space) for the input-language switcher whenever more than one keyboard\n"
                      "layout is installed, so Ctrl+Alt+Space is the default and the others are offered.");
}
// Only `acrylic` is offered; the older names still read but are not published.
Value backdrop_json_schema(SchemaBuilder&) {
  json::EnumSchema e;
  e.unit("acrylic", "One material for all fences. Older configurations and snapshots still load.");
  return e.finish();
}
Value title_size_json_schema(SchemaBuilder&) { return names_schema(kTitleSizeNames); }
Value sort_mode_json_schema(SchemaBuilder&) {
  json::EnumSchema e;
  for (std::string_view n : kSortModeNames)
    e.unit(n, n == "openCount" ? "Most-opened first (launch count kept per item)." : "");
  return e.finish();
}
Value view_layout_json_schema(SchemaBuilder&) {
  json::EnumSchema e;
  e.unit("icons", "Icon grid with labels underneath.");
  e.unit("list", "Compact rows: small icon + name.");
  e.unit("details", "Rows with sortable columns: \xE5\x90\x8D\xE7\xA7\xB0 / \xE4\xBF\xAE\xE6\x94\xB9\xE6\x97\xA5\xE6\x9C\x9F / "
                    "\xE7\xB1\xBB\xE5\x9E\x8B / \xE5\xA4\xA7\xE5\xB0\x8F.");
  return e.finish("How a fence lays out its items.");
}
Value spacing_json_schema(SchemaBuilder&) { return names_schema(kSpacingNames, "Distance between icons in the grid."); }
Value fence_kind_json_schema(SchemaBuilder&) {
  json::EnumSchema e;
  e.unit("virtual");
  e.unit("inbox",
         "The system \"\xE6\xA1\x8C\xE9\x9D\xA2\" fence that receives everything unassigned. Exactly one per layout.");
  e.unit("folderPortal");
  return e.finish();
}
Value anchor_json_schema(SchemaBuilder&) { return names_schema(kAnchorNames); }

Value language_subschema(SchemaBuilder& b) { return b.subschema("Language", language_json_schema); }
Value theme_setting_subschema(SchemaBuilder& b) { return b.subschema("ThemeSetting", theme_setting_json_schema); }
Value theme_style_subschema(SchemaBuilder& b) { return b.subschema("ThemeStyle", theme_style_json_schema); }
Value title_align_subschema(SchemaBuilder& b) { return b.subschema("TitleAlign", title_align_json_schema); }
Value show_desktop_setting_subschema(SchemaBuilder& b) {
  return b.subschema("ShowDesktopSetting", show_desktop_setting_json_schema);
}
Value zorder_setting_subschema(SchemaBuilder& b) { return b.subschema("ZOrderSetting", zorder_setting_json_schema); }
Value peek_hotkey_subschema(SchemaBuilder& b) { return b.subschema("PeekHotkey", peek_hotkey_json_schema); }
Value backdrop_subschema(SchemaBuilder& b) { return b.subschema("Backdrop", backdrop_json_schema); }
Value title_size_subschema(SchemaBuilder& b) { return b.subschema("TitleSize", title_size_json_schema); }
Value sort_mode_subschema(SchemaBuilder& b) { return b.subschema("SortMode", sort_mode_json_schema); }
Value view_layout_subschema(SchemaBuilder& b) { return b.subschema("ViewLayout", view_layout_json_schema); }
Value spacing_subschema(SchemaBuilder& b) { return b.subschema("Spacing", spacing_json_schema); }
Value fence_kind_subschema(SchemaBuilder& b) { return b.subschema("FenceKind", fence_kind_json_schema); }

// ---- settings sub-records ----

Value quick_hide_settings_json_schema(SchemaBuilder&) {
  Value s = json::record_schema();
  member(s, "enabled", json::bool_schema(), {}, Value(true));
  return s;
}

Value roll_up_settings_json_schema(SchemaBuilder&) {
  Value s = json::record_schema();
  member(s, "hoverPeek", json::bool_schema(), {}, Value(true));
  member(s, "clickToExpand", json::bool_schema(),
         "A rolled fence expands on a single title click instead of on hover. Hover peek is ignored while this is on.",
         Value(false));
  member(s, "titleOnHover", json::bool_schema(),
         "Draw the title (and tabs) only while the mouse is over the fence; a fence's\n"
         "`appearance.titleOnHover` overrides it.",
         Value(false));
  member(s, "hideInactiveScrollbar", json::bool_schema(),
         "Show the scrollbar only while the mouse is inside the fence or right after scrolling.", Value(false));
  member(s, "pushNeighbors", json::bool_schema(),
         "While a fence is expanded (a click or a hover peek), the fences stacked below it slide down\n"
         "out of its way and slide back when it rolls up. The saved positions stay where they were.",
         Value(true));
  member(s, "switchTabOnHover", json::bool_schema(),
         "Resting the pointer on a tab of a tabbed fence for the hover delay switches to it, as a\n"
         "click would.",
         Value(false));
  return s;
}

Value snapping_settings_json_schema(SchemaBuilder&) {
  Value s = json::record_schema();
  required(s, "enabled", json::bool_schema(),
           "Dragged fences snap to other fences, the screen edges and the screen's centre lines\n(Alt held: free).");
  required(s, "gapPx", json::i32_schema(), "Gap, in DIPs, fences keep to each other and the screen edges while snapping.");
  required(s, "sizeToCells", json::bool_schema(), "Resizing keeps whole icon columns and rows.");
  required(s, "guideLines", json::bool_schema(),
           "While snapping, guide lines along the edges a dragged or resized fence lines up with\n"
           "and the screen centre lines it snapped to.");
  return s;
}

Value peek_settings_json_schema(SchemaBuilder& b) {
  Value s = json::record_schema();
  required(s, "enabled", json::bool_schema());
  required(s, "dim", json::bool_schema(), "Dim everything behind the fences while peeking.");
  required(s, "hotkey", peek_hotkey_subschema(b));
  return s;
}

Value icon_settings_json_schema(SchemaBuilder&) {
  Value s = json::record_schema();
  member(s, "tintRgb", colour_schema(), "Colourise every icon toward this colour.");
  required(s, "tintStrength", json::f32_schema(), "0..1 \xE2\x80\x94 how far toward the tint.");
  required(s, "chameleon", json::bool_schema(), "Chameleon: icons desaturate and fade so they blend with the backdrop.");
  insert_description(s, "Global icon rendering tweaks.");
  return s;
}

Value peek_settings_default() {
  const PeekSettings d;
  Value v = Value::object();
  v.set("enabled", d.enabled);
  v.set("dim", d.dim);
  v.set("hotkey", Value(kPeekHotkeyNames[static_cast<std::size_t>(d.hotkey)]));
  return v;
}

Value icon_settings_default() {
  const IconSettings d;
  Value v = Value::object();
  v.set("tintRgb", nullptr);
  v.set("tintStrength", Value(d.tint_strength));
  v.set("chameleon", d.chameleon);
  return v;
}

// ---- fences ----

Value norm_geometry_json_schema(SchemaBuilder& b) {
  Value s = json::record_schema();
  required(s, "monitor", json::string_schema());
  for (std::string_view k : {"x", "y", "w", "h", "workW", "workH"}) required(s, k, json::f32_schema());
  required(s, "anchor", anchor_subschema(b));
  insert_description(s, "Fence geometry relative to a monitor's work area, in DIPs (plan \xC2\xA7" "7.4).");
  return s;
}

Value appearance_override_json_schema(SchemaBuilder& b) {
  Value s = json::record_schema();
  member(s, "tintRgb", colour_schema(), "Colour wash over the glass.");
  member(s, "opacity", json::nullable(json::f32_schema()),
         "Glass opacity multiplier (None = 1): 0.55 \xE6\x9B\xB4\xE9\x80\x8F\xE6\x98\x8E, 1.6 "
         "\xE6\x9B\xB4\xE5\x8E\x9A\xE5\xAE\x9E, 0 \xE5\x85\xA8\xE9\x80\x8F\xE6\x98\x8E \xE2\x80\x94 no plate at all\n"
         "until the pointer is over the fence.");
  member(s, "backdrop", json::nullable(backdrop_subschema(b)));
  member(s, "titleRgb", colour_schema(), "Title text colour (None = theme text colour).", Value(nullptr));
  member(s, "titleSize", json::nullable(title_size_subschema(b)), {}, Value(nullptr));
  member(s, "titleOnHover", json::nullable(json::bool_schema()),
         "The title row folds away until the pointer is over the fence (None = the global\n`rollUp.titleOnHover`).",
         Value(nullptr));
  member(s, "tintTitleOnly", json::bool_schema(), "The tint washes only the title row instead of the whole glass.",
         Value(false));
  member(s, "tabRgb", colour_schema(), "This fence's bar in a tab strip (None = its tint).", Value(nullptr));
  return s;
}
Value appearance_override_subschema(SchemaBuilder& b) {
  return b.subschema("AppearanceOverride", appearance_override_json_schema);
}

Value fence_view_json_schema(SchemaBuilder& b) {
  Value s = json::record_schema();
  required(s, "iconSize", json::u32_schema());
  required(s, "sort", sort_mode_subschema(b));
  required(s, "labelLines", json::u8_schema());
  required(s, "autoHeight", json::bool_schema());
  member(s, "reverse", json::bool_schema(), "Reverse the sort order.", Value(false));
  member(s, "layout", view_layout_subschema(b), {}, Value("icons"));
  member(s, "spacing", spacing_subschema(b), {}, Value("normal"));
  member(s, "columnWidths", json::nullable(json::fixed_array_schema(json::f32_schema(), 3)),
         "Details view column widths (\xE4\xBF\xAE\xE6\x94\xB9\xE6\x97\xA5\xE6\x9C\x9F, \xE7\xB1\xBB\xE5\x9E\x8B, "
         "\xE5\xA4\xA7\xE5\xB0\x8F) in DIPs; None = defaults.",
         Value(nullptr));
  member(s, "columnsVisible", json::nullable(json::fixed_array_schema(json::bool_schema(), 3)),
         "Details columns shown (\xE4\xBF\xAE\xE6\x94\xB9\xE6\x97\xA5\xE6\x9C\x9F, \xE7\xB1\xBB\xE5\x9E\x8B, "
         "\xE5\xA4\xA7\xE5\xB0\x8F); None = all.",
         Value(nullptr));
  member(s, "groupByDate", json::bool_schema(),
         "\"\xE6\x8C\x89\xE6\x97\xB6\xE9\x97\xB4\xE5\x88\x86\xE7\xBB\x84\": items under \xE4\xBB\x8A\xE5\xA4\xA9 / "
         "\xE6\x98\xA8\xE5\xA4\xA9 / \xE6\x9C\xAC\xE5\x91\xA8 / \xE6\x9C\xAC\xE6\x9C\x88 / \xE6\x9B\xB4\xE6\x97\xA9 "
         "section headers (all\nlayouts). Implies `sort == Date`.",
         Value(false));
  return s;
}
Value fence_view_subschema(SchemaBuilder& b) { return b.subschema("FenceView", fence_view_json_schema); }

}  // namespace

// Turns a variant's schema into the object that carries the tag `kind` first.
void apply_kind_tag_to_variant_schema(Value& schema, std::string_view tag) {
  if (!schema.is_object()) schema = Value::object();
  schema.set("type", Value("object"));
  Value tag_schema = Value::object();
  tag_schema.set("type", Value("string"));
  tag_schema.set("const", Value(tag));
  Value* props = schema.find("properties");
  if (props == nullptr) props = &schema.set("properties", Value::object());
  props->set("kind", std::move(tag_schema));
  Value* req = schema.find("required");
  if (req == nullptr) req = &schema.set("required", Value::array());
  auto& list = req->as_array();
  list.insert(list.begin(), Value("kind"));
}

namespace {

Value item_source_spec_json_schema(SchemaBuilder&) {
  Value desktop = Value::object();
  desktop.set("type", Value("null"));  // a unit variant's schema before tagging
  apply_kind_tag_to_variant_schema(desktop, "desktop");
  Value folder = json::record_schema();
  required(folder, "path", json::string_schema());
  member(folder, "recursive", json::bool_schema(), {}, Value(false));
  member(folder, "filter", json::nullable(json::string_schema()), {}, Value(nullptr));
  apply_kind_tag_to_variant_schema(folder, "folder");
  Value s = Value::object();
  s.set("oneOf", Value::array({std::move(desktop), std::move(folder)}));
  return s;
}

Value assigned_by_json_schema(SchemaBuilder&) {
  json::EnumSchema e;
  e.unit("user");
  e.data("rule", json::uuid_schema());
  e.unit("migration");
  return e.finish();
}

Value item_ref_json_schema(SchemaBuilder& b) {
  Value s = json::record_schema();
  required(s, "itemId", json::uuid_schema());
  member(s, "manualIndex", json::nullable(json::u32_schema()), {}, Value(nullptr));
  required(s, "assignedBy", b.subschema("AssignedBy", assigned_by_json_schema));
  return s;
}

// ---- layouts, items and the document ----

Value monitor_identity_json_schema(SchemaBuilder&) {
  Value s = json::record_schema();
  required(s, "devicePath", json::string_schema(),
           "The monitor's id: its device instance (`GSM7787#5&2C948443&0&UID24832`), else its EDID\n"
           "model and connector (`GSM7787#5.0`), else `\\\\.\\DISPLAYn` (all that files from 0.1.3 and\n"
           "earlier have).");
  member(s, "gdiName", json::string_schema(), "GDI name (`\\\\.\\DISPLAY1`) at save time.", Value(""));
  required(s, "workDip", json::fixed_array_schema(json::f32_schema(), 2), "Work-area size in DIPs at save time.");
  required(s, "dpi", json::u32_schema());
  member(s, "screenPx", json::fixed_array_schema(json::i32_schema(), 2),
         "Resolution in physical px (taskbar included). With `dpi` it is part of the set: the\n"
         "same monitors at another resolution or scale have a layout of their own. `[0, 0]` in\n"
         "layouts saved before that; such a layout takes the resolution it is next shown at.",
         Value::array({Value(0), Value(0)}));
  insert_description(s, "Identifies a monitor across sessions.");
  return s;
}

Value layout_json_schema(SchemaBuilder& b) {
  Value s = json::record_schema();
  required(s, "fingerprint", json::array_schema(b.subschema("MonitorIdentity", monitor_identity_json_schema)),
           "Monitor identities; the layout applies when they are the connected monitors (each found\n"
           "by id, model or GDI name).");
  required(s, "fences", json::array_schema(fence_subschema(b)));
  member(s, "shown", json::u64_schema(),
         "Raised each time the layout is shown; the highest one is the layout shown last. 0 in\n"
         "files from 0.1.3 and earlier, which kept separate fences per monitor set.",
         Value(0));
  insert_description(s,
                     "Where the fences sit on one set of monitors. Every set shows the same fences (titles,\n"
                     "items, tabs, views): the layout shown last holds them as they are, and showing another\n"
                     "layout carries them over, keeping that layout's geometry and roll state for each fence it\n"
                     "had.");
  return s;
}
Value layout_subschema(SchemaBuilder& b) { return b.subschema("Layout", layout_json_schema); }

// An externally tagged variant with content, documented.
Value data_variant(std::string_view name, Value content, std::string_view doc) {
  Value v = json::record_schema();
  insert_property(v, name, false, std::move(content));
  v.set("additionalProperties", Value(false));
  insert_description(v, doc);
  return v;
}

Value item_key_json_schema(SchemaBuilder&) {
  Value s = Value::object();
  s.set("oneOf", Value::array({data_variant("path", json::string_schema(), "Lower-cased, normalized absolute path."),
                               data_variant("pidl", json::string_schema(), "Base64 PIDL for namespace items (later).")}));
  return s;
}

Value icon_key_json_schema(SchemaBuilder&) {
  Value by_content = json::record_schema();
  required(by_content, "path", json::string_schema());
  required(by_content, "mtime", json::i64_schema());
  Value s = Value::object();
  s.set("oneOf",
        Value::array({data_variant("byExt", json::string_schema(), "Icon shared by extension (documents, most files)."),
                      data_variant("byContent", std::move(by_content),
                                   "Icon specific to this file (.exe, .lnk, .ico, folders with custom icons, images).")}));
  return s;
}

Value item_json_schema(SchemaBuilder& b) {
  Value s = json::record_schema();
  required(s, "id", json::uuid_schema());
  required(s, "key", b.subschema("ItemKey", item_key_json_schema));
  required(s, "origin", origin_subschema(b));
  required(s, "displayName", json::string_schema());
  member(s, "fileId", json::nullable(json::u128_schema()), {}, Value(nullptr));
  required(s, "mtime", json::i64_schema());
  required(s, "isFolder", json::bool_schema());
  required(s, "attrs", json::u32_schema());
  required(s, "iconKey", b.subschema("IconKey", icon_key_json_schema));
  member(s, "orphanedSince", json::nullable(json::i64_schema()), {}, Value(nullptr));
  member(s, "size", json::u64_schema(),
         "File size in bytes (0 for folders); used by \"\xE6\x8C\x89\xE5\xA4\xA7\xE5\xB0\x8F\" sorting.", Value(0));
  member(s, "openCount", json::u32_schema(),
         "How often the item was launched from a fence (\"\xE6\x8C\x89\xE6\x89\x93\xE5\xBC\x80\xE6\xAC\xA1\xE6\x95\xB0\" "
         "sorting).",
         Value(0));
  member(s, "lastOpened", json::nullable(json::i64_schema()),
         "Unix seconds of the last launch from a fence (the \"\xE9\x97\xB2\xE7\xBD\xAE\xE5\xA4\xA9\xE6\x95\xB0\" rule "
         "condition).",
         Value(nullptr));
  return s;
}

// The item table: an object keyed by item id.
Value item_table_json_schema(SchemaBuilder& b) {
  Value s = Value::object();
  s.set("type", Value("object"));
  s.set("additionalProperties", b.subschema("Item", item_json_schema));
  return s;
}

Value assignment_json_schema(SchemaBuilder&) {
  Value s = json::record_schema();
  required(s, "ts", json::i64_schema());
  required(s, "itemId", json::uuid_schema());
  member(s, "from", json::nullable(json::uuid_schema()));
  required(s, "to", json::uuid_schema());
  member(s, "ruleId", json::nullable(json::uuid_schema()));
  return s;
}

Value snapshot_json_schema(SchemaBuilder& b) {
  Value s = json::record_schema();
  required(s, "id", json::uuid_schema());
  required(s, "name", json::string_schema());
  required(s, "ts", json::i64_schema());
  required(s, "layouts", json::array_schema(layout_subschema(b)));
  insert_description(s, "A named copy of every layout (fence geometry, membership, view flags) taken at `ts`.");
  return s;
}

}  // namespace

Value anchor_subschema(SchemaBuilder& b) { return b.subschema("Anchor", anchor_json_schema); }
Value norm_geometry_subschema(SchemaBuilder& b) { return b.subschema("NormGeometry", norm_geometry_json_schema); }
Value settings_subschema(SchemaBuilder& b) { return b.subschema("Settings", settings_json_schema); }
Value fence_subschema(SchemaBuilder& b) { return b.subschema("Fence", fence_json_schema); }

Value settings_json_schema(SchemaBuilder& b) {
  Value s = json::record_schema();
  member(s, "language", language_subschema(b), {}, Value("zh-CN"));
  required(s, "backdrop", backdrop_subschema(b));
  required(s, "theme", theme_setting_subschema(b));
  member(s, "themeStyle", theme_style_subschema(b), "Material style is independent of the light/dark preference.",
         Value("fluent"));
  member(s, "titleAlign", title_align_subschema(b), "Where every fence's title (or tab strip) sits in its title row.",
         Value("left"));
  required(s, "iconSize", json::u32_schema());
  required(s, "quickHide", b.subschema("QuickHideSettings", quick_hide_settings_json_schema));
  required(s, "rollUp", b.subschema("RollUpSettings", roll_up_settings_json_schema));
  required(s, "showDesktop", show_desktop_setting_subschema(b));
  required(s, "hideRealIcons", json::bool_schema());
  required(s, "snapping", b.subschema("SnappingSettings", snapping_settings_json_schema));
  required(s, "zorder", zorder_setting_subschema(b));
  required(s, "autostart", json::bool_schema());
  member(s, "peek", b.subschema("PeekSettings", peek_settings_json_schema),
         "a hotkey floats every fence above the current windows.", peek_settings_default());
  member(s, "icons", b.subschema("IconSettings", icon_settings_json_schema), {}, icon_settings_default());
  member(s, "desktopPath", json::nullable(json::string_schema()),
         "The user's Desktop folder as last seen, so a moved desktop (OneDrive, another drive) can\n"
         "have its item records re-pointed instead of orphaned.",
         Value(nullptr));
  return s;
}

Value fence_json_schema(SchemaBuilder& b) {
  Value s = json::record_schema();
  required(s, "id", json::uuid_schema());
  required(s, "title", json::string_schema());
  required(s, "kind", fence_kind_subschema(b));
  required(s, "source", b.subschema("ItemSourceSpec", item_source_spec_json_schema));
  required(s, "geometry", norm_geometry_subschema(b));
  required(s, "rolledUp", json::bool_schema());
  required(s, "expandedH", json::f32_schema(), "Height (DIPs) to restore when un-rolling.");
  required(s, "view", fence_view_subschema(b));
  member(s, "appearance", json::nullable(appearance_override_subschema(b)), {}, Value(nullptr));
  member(s, "excludeFromQuickHide", json::bool_schema(), {}, Value(false));
  member(s, "locked", json::bool_schema(), "Position and size cannot be changed with the mouse.", Value(false));
  member(s, "tabHost", json::nullable(json::uuid_schema()),
         "Shown as a tab inside another fence's window. A hosted fence has\n"
         "no window of its own; its geometry is kept for when it is split out again.",
         Value(nullptr));
  member(s, "activeTab", json::nullable(json::uuid_schema()),
         "On a host: which tab's items the window shows (`None` = the host's own).", Value(nullptr));
  member(s, "tabOrder", json::array_schema(json::uuid_schema()),
         "On a host: strip order of its tabs (may place the host itself anywhere). Ids that are no\n"
         "longer tabs are ignored; tabs missing here are appended in layout order.",
         Value::array());
  member(s, "portalNavigate", json::bool_schema(),
         "Folder portal: double-clicking a subfolder opens it inside the portal; off = open it in Explorer.",
         Value(true));
  member(s, "hideTitleIcon", json::bool_schema(), "Folder portal: hide the folder glyph before the title.", Value(false));
  member(s, "hideWhenEmpty", json::bool_schema(),
         "Inbox: no window while it holds no items (\xE4\xB8\xBA\xE7\xA9\xBA\xE6\x97\xB6\xE8\x87\xAA\xE5\x8A\xA8"
         "\xE9\x9A\x90\xE8\x97\x8F); the next item to land on the\ndesktop brings it back at its saved spot.",
         Value(false));
  member(s, "items", json::array_schema(b.subschema("ItemRef", item_ref_json_schema)), {}, Value::array());
  return s;
}

Value config_json_schema(SchemaBuilder& b) {
  Value s = json::record_schema();
  // Left out of the file when it holds nothing: no "default".
  member(s, "$schema", json::nullable(json::string_schema()),
         "`$schema`: URL of the JSON Schema this file follows ([`CONFIG_SCHEMA_URL`]); informative\n"
         "only, the app ignores its value.");
  required(s, "schemaVersion", json::u32_schema());
  required(s, "settings", settings_subschema(b));
  required(s, "items", item_table_json_schema(b), "Global item table keyed by id.");
  required(s, "layouts", json::array_schema(layout_subschema(b)), "One layout per monitor configuration.");
  required(s, "rules", rule_set_subschema(b));
  member(s, "undoLog", json::array_schema(b.subschema("Assignment", assignment_json_schema)), {}, Value::array());
  member(s, "snapshots", json::array_schema(b.subschema("Snapshot", snapshot_json_schema)),
         "Saved layouts the user can return to.", Value::array());
  return s;
}

Value root_schema_config() { return json::root_schema_document("Config", config_json_schema); }
Value root_schema_settings() { return json::root_schema_document("Settings", settings_json_schema); }
Value root_schema_fence() { return json::root_schema_document("Fence", fence_json_schema); }

}  // namespace rared::core
