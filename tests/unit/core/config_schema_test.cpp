/*
 * Checks the JSON Schema documents generated for the settings, the fence and the whole
 * configuration against hand-written expectations. Each expected document is assembled by
 * document() from a body literal, a title, the shared dialect and a $defs object, then compared as
 * a json value with what to_oracle returns for the generated schema. The Config expectation reuses
 * the Settings and Fence literals and fence_defs(), and takes its rule-set part from the generated
 * rule-set schema. A definition that appears in more than one place, such as Backdrop, therefore
 * has to be edited identically everywhere it occurs. A last test checks that building a document
 * twice gives equal results.
 */
#include "core/config_schema.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "../json_oracle.h"
#include "core/rules_schema.h"

namespace {

using namespace rared::core;
using nlohmann::json;
using rared::testing::to_oracle;

// The dialect that document() writes under "$schema" at the root of every expected document;
// definitions never carry it.
const char* const kDialect = "https://json-schema.org/draft/2020-12/schema";

// ---- Settings ----
const char* const kSettingsBody = R"({"type":"object","properties":{
  "language":{"$ref":"#/$defs/Language","default":"zh-CN"},
  "backdrop":{"$ref":"#/$defs/Backdrop"},
  "theme":{"$ref":"#/$defs/ThemeSetting"},
  "themeStyle":{"$ref":"#/$defs/ThemeStyle","description":"Material style is independent of the light/dark preference.","default":"fluent"},
  "titleAlign":{"$ref":"#/$defs/TitleAlign","description":"Where every fence's title (or tab strip) sits in its title row.","default":"left"},
  "iconSize":{"type":"integer","format":"uint32","minimum":0},
  "quickHide":{"$ref":"#/$defs/QuickHideSettings"},
  "rollUp":{"$ref":"#/$defs/RollUpSettings"},
  "showDesktop":{"$ref":"#/$defs/ShowDesktopSetting"},
  "hideRealIcons":{"type":"boolean"},
  "snapping":{"$ref":"#/$defs/SnappingSettings"},
  "zorder":{"$ref":"#/$defs/ZOrderSetting"},
  "autostart":{"type":"boolean"},
  "peek":{"$ref":"#/$defs/PeekSettings","description":"a hotkey floats every fence above the current windows.",
          "default":{"enabled":true,"dim":true,"hotkey":"ctrlAltSpace"}},
  "icons":{"$ref":"#/$defs/IconSettings","default":{"tintRgb":null,"tintStrength":0.6000000238418579,"chameleon":false}},
  "desktopPath":{"type":["string","null"],"description":"The user's Desktop folder as last seen, so a moved desktop (OneDrive, another drive) can\nhave its item records re-pointed instead of orphaned.","default":null}},
  "required":["backdrop","theme","iconSize","quickHide","rollUp","showDesktop","hideRealIcons","snapping","zorder","autostart"]})";

// The 13 definitions that the Settings body refers to through "#/$defs/...". The count test in
// SettingsDocument and the name set in ConfigDocument both depend on this list. Backdrop is
// repeated verbatim in fence_defs(), and the two copies must stay equal, because ConfigDocument
// merges both into one object and the later copy silently replaces the earlier one.
const char* const kSettingsDefs = R"({
  "Language":{"type":"string","enum":["system","zh-CN","en","ja","zh-TW","ko","de","fr","es","pt-BR","ru"]},
  "Backdrop":{"oneOf":[{"type":"string","const":"acrylic","description":"One material for all fences. Older configurations and snapshots still load."}]},
  "ThemeSetting":{"type":"string","enum":["followWindowsMode","followAppMode","light","dark"]},
  "ThemeStyle":{"type":"string","enum":["fluent","liquidGlass"]},
  "TitleAlign":{"type":"string","enum":["left","center","right"],"description":"Title position in the title row. The chevron zone on the right stays\nclear whichever is chosen."},
  "QuickHideSettings":{"type":"object","properties":{"enabled":{"type":"boolean","default":true}}},
  "RollUpSettings":{"type":"object","properties":{
    "hoverPeek":{"type":"boolean","default":true},
    "clickToExpand":{"type":"boolean","description":"A rolled fence expands on a single title click instead of on hover. Hover peek is ignored while this is on.","default":false},
    "titleOnHover":{"type":"boolean","description":"Draw the title (and tabs) only while the mouse is over the fence; a fence's\n`appearance.titleOnHover` overrides it.","default":false},
    "hideInactiveScrollbar":{"type":"boolean","description":"Show the scrollbar only while the mouse is inside the fence or right after scrolling.","default":false},
    "pushNeighbors":{"type":"boolean","description":"While a fence is expanded (a click or a hover peek), the fences stacked below it slide down\nout of its way and slide back when it rolls up. The saved positions stay where they were.","default":true},
    "switchTabOnHover":{"type":"boolean","description":"Resting the pointer on a tab of a tabbed fence for the hover delay switches to it, as a\nclick would.","default":false}}},
  "ShowDesktopSetting":{"type":"string","enum":["keepVisible","hideWithDesktop"]},
  "SnappingSettings":{"type":"object","properties":{
    "enabled":{"type":"boolean","description":"Dragged fences snap to other fences, the screen edges and the screen's centre lines\n(Alt held: free)."},
    "gapPx":{"type":"integer","format":"int32","description":"Gap, in DIPs, fences keep to each other and the screen edges while snapping."},
    "sizeToCells":{"type":"boolean","description":"Resizing keeps whole icon columns and rows."},
    "guideLines":{"type":"boolean","description":"While snapping, guide lines along the edges a dragged or resized fence lines up with\nand the screen centre lines it snapped to."}},
    "required":["enabled","gapPx","sizeToCells","guideLines"]},
  "ZOrderSetting":{"type":"string","enum":["insertAboveHost","hwndBottom"]},
  "PeekSettings":{"type":"object","properties":{
    "enabled":{"type":"boolean"},
    "dim":{"type":"boolean","description":"Dim everything behind the fences while peeking."},
    "hotkey":{"$ref":"#/$defs/PeekHotkey"}},
    "required":["enabled","dim","hotkey"]},
  "PeekHotkey":{"type":"string","enum":["winSpace","ctrlAltSpace","winShiftSpace"],"description":"Peek hotkey choices. Windows reserves Win+Space (and\nWin+Shift/Ctrl+Space) for the input-language switcher whenever more than one keyboard\nlayout is installed, so Ctrl+Alt+Space is the default and the others are offered."},
  "IconSettings":{"type":"object","properties":{
    "tintRgb":{"type":["array","null"],"items":{"type":"integer","format":"uint8","minimum":0,"maximum":255},"minItems":3,"maxItems":3,"description":"Colourise every icon toward this colour."},
    "tintStrength":{"type":"number","format":"float","description":"0..1 — how far toward the tint."},
    "chameleon":{"type":"boolean","description":"Chameleon: icons desaturate and fade so they blend with the backdrop."}},
    "required":["tintStrength","chameleon"],"description":"Global icon rendering tweaks."}})";

// ---- Fence ----
const char* const kFenceBody = R"({"type":"object","properties":{
  "id":{"type":"string","format":"uuid"},
  "title":{"type":"string"},
  "kind":{"$ref":"#/$defs/FenceKind"},
  "source":{"$ref":"#/$defs/ItemSourceSpec"},
  "geometry":{"$ref":"#/$defs/NormGeometry"},
  "rolledUp":{"type":"boolean"},
  "expandedH":{"type":"number","format":"float","description":"Height (DIPs) to restore when un-rolling."},
  "view":{"$ref":"#/$defs/FenceView"},
  "appearance":{"anyOf":[{"$ref":"#/$defs/AppearanceOverride"},{"type":"null"}],"default":null},
  "excludeFromQuickHide":{"type":"boolean","default":false},
  "locked":{"type":"boolean","description":"Position and size cannot be changed with the mouse.","default":false},
  "tabHost":{"type":["string","null"],"format":"uuid","description":"Shown as a tab inside another fence's window. A hosted fence has\nno window of its own; its geometry is kept for when it is split out again.","default":null},
  "activeTab":{"type":["string","null"],"format":"uuid","description":"On a host: which tab's items the window shows (`None` = the host's own).","default":null},
  "tabOrder":{"type":"array","items":{"type":"string","format":"uuid"},"description":"On a host: strip order of its tabs (may place the host itself anywhere). Ids that are no\nlonger tabs are ignored; tabs missing here are appended in layout order.","default":[]},
  "portalNavigate":{"type":"boolean","description":"Folder portal: double-clicking a subfolder opens it inside the portal; off = open it in Explorer.","default":true},
  "hideTitleIcon":{"type":"boolean","description":"Folder portal: hide the folder glyph before the title.","default":false},
  "hideWhenEmpty":{"type":"boolean","description":"Inbox: no window while it holds no items (为空时自动隐藏); the next item to land on the\ndesktop brings it back at its saved spot.","default":false},
  "items":{"type":"array","items":{"$ref":"#/$defs/ItemRef"},"default":[]}},
  "required":["id","title","kind","source","geometry","rolledUp","expandedH","view"]})";

// An integer restricted to 0..255. It is spliced into fence_defs() both as the whole labelLines
// schema and as the item schema of every colour array.
const char* const kU8 = R"({"type":"integer","format":"uint8","minimum":0,"maximum":255})";

// Built at run time rather than as one literal, so that the shared kU8 and colour fragments are
// written once. The result is still parsed by json::parse, so it must form valid JSON once the
// pieces are joined.
std::string fence_defs() {
  // A nullable array of exactly three kU8 values, deliberately left without its closing brace.
  // Each use appends its own description, and optionally a default, before the closing "}". For
  // example, tintRgb adds only a description, while titleRgb and tabRgb also add "default":null.
  const std::string colour =
      std::string(R"({"type":["array","null"],"items":)") + kU8 + R"(,"minItems":3,"maxItems":3)";
  // The 13 definitions that the Fence body refers to: FenceKind, ItemSourceSpec, NormGeometry,
  // Anchor, FenceView, SortMode, ViewLayout, Spacing, AppearanceOverride, TitleSize, Backdrop,
  // ItemRef and AssignedBy. FenceDocument's count of 13 depends on exactly this set.
  return std::string(R"({
  "FenceKind":{"oneOf":[{"type":"string","enum":["virtual","folderPortal"]},
    {"type":"string","const":"inbox","description":"The system \"桌面\" fence that receives everything unassigned. Exactly one per layout."}]},
  "ItemSourceSpec":{"oneOf":[
    {"type":"object","properties":{"kind":{"type":"string","const":"desktop"}},"required":["kind"]},
    {"type":"object","properties":{"path":{"type":"string"},"recursive":{"type":"boolean","default":false},
      "filter":{"type":["string","null"],"default":null},"kind":{"type":"string","const":"folder"}},"required":["kind","path"]}]},
  "NormGeometry":{"type":"object","properties":{"monitor":{"type":"string"},
    "x":{"type":"number","format":"float"},"y":{"type":"number","format":"float"},
    "w":{"type":"number","format":"float"},"h":{"type":"number","format":"float"},
    "workW":{"type":"number","format":"float"},"workH":{"type":"number","format":"float"},
    "anchor":{"$ref":"#/$defs/Anchor"}},
    "required":["monitor","x","y","w","h","workW","workH","anchor"],
    "description":"Fence geometry relative to a monitor's work area, in DIPs (plan §7.4)."},
  "Anchor":{"type":"string","enum":["leftTop","leftBottom","leftVCenter","rightTop","rightBottom","rightVCenter","hCenterTop","hCenterBottom","center"]},
  "FenceView":{"type":"object","properties":{
    "iconSize":{"type":"integer","format":"uint32","minimum":0},
    "sort":{"$ref":"#/$defs/SortMode"},
    "labelLines":)") +
         kU8 + R"(,
    "autoHeight":{"type":"boolean"},
    "reverse":{"type":"boolean","description":"Reverse the sort order.","default":false},
    "layout":{"$ref":"#/$defs/ViewLayout","default":"icons"},
    "spacing":{"$ref":"#/$defs/Spacing","default":"normal"},
    "columnWidths":{"type":["array","null"],"items":{"type":"number","format":"float"},"minItems":3,"maxItems":3,
      "description":"Details view column widths (修改日期, 类型, 大小) in DIPs; None = defaults.","default":null},
    "columnsVisible":{"type":["array","null"],"items":{"type":"boolean"},"minItems":3,"maxItems":3,
      "description":"Details columns shown (修改日期, 类型, 大小); None = all.","default":null},
    "groupByDate":{"type":"boolean","description":"\"按时间分组\": items under 今天 / 昨天 / 本周 / 本月 / 更早 section headers (all\nlayouts). Implies `sort == Date`.","default":false}},
    "required":["iconSize","sort","labelLines","autoHeight"]},
  "SortMode":{"oneOf":[{"type":"string","enum":["manual","name","type","date","size"]},
    {"type":"string","const":"openCount","description":"Most-opened first (launch count kept per item)."}]},
  "ViewLayout":{"oneOf":[{"type":"string","const":"icons","description":"Icon grid with labels underneath."},
    {"type":"string","const":"list","description":"Compact rows: small icon + name."},
    {"type":"string","const":"details","description":"Rows with sortable columns: 名称 / 修改日期 / 类型 / 大小."}],
    "description":"How a fence lays out its items."},
  "Spacing":{"type":"string","enum":["compact","normal","loose"],"description":"Distance between icons in the grid."},
  "AppearanceOverride":{"type":"object","properties":{
    "tintRgb":)" +
         colour + R"(,"description":"Colour wash over the glass."},
    "opacity":{"type":["number","null"],"format":"float","description":"Glass opacity multiplier (None = 1): 0.55 更透明, 1.6 更厚实, 0 全透明 — no plate at all\nuntil the pointer is over the fence."},
    "backdrop":{"anyOf":[{"$ref":"#/$defs/Backdrop"},{"type":"null"}]},
    "titleRgb":)" +
         colour + R"(,"description":"Title text colour (None = theme text colour).","default":null},
    "titleSize":{"anyOf":[{"$ref":"#/$defs/TitleSize"},{"type":"null"}],"default":null},
    "titleOnHover":{"type":["boolean","null"],"description":"The title row folds away until the pointer is over the fence (None = the global\n`rollUp.titleOnHover`).","default":null},
    "tintTitleOnly":{"type":"boolean","description":"The tint washes only the title row instead of the whole glass.","default":false},
    "tabRgb":)" +
         colour + R"(,"description":"This fence's bar in a tab strip (None = its tint).","default":null}}},
  "TitleSize":{"type":"string","enum":["small","normal","large","extraLarge"]},
  "Backdrop":{"oneOf":[{"type":"string","const":"acrylic","description":"One material for all fences. Older configurations and snapshots still load."}]},
  "ItemRef":{"type":"object","properties":{"itemId":{"type":"string","format":"uuid"},
    "manualIndex":{"type":["integer","null"],"format":"uint32","minimum":0,"default":null},
    "assignedBy":{"$ref":"#/$defs/AssignedBy"}},"required":["itemId","assignedBy"]},
  "AssignedBy":{"oneOf":[{"type":"string","enum":["user","migration"]},
    {"type":"object","properties":{"rule":{"type":"string","format":"uuid"}},"required":["rule"],"additionalProperties":false}]}})";
}

// ---- Config ----
const char* const kConfigBody = R"({"type":"object","properties":{
  "$schema":{"type":["string","null"],"description":"`$schema`: URL of the JSON Schema this file follows ([`CONFIG_SCHEMA_URL`]); informative\nonly, the app ignores its value."},
  "schemaVersion":{"type":"integer","format":"uint32","minimum":0},
  "settings":{"$ref":"#/$defs/Settings"},
  "items":{"type":"object","additionalProperties":{"$ref":"#/$defs/Item"},"description":"Global item table keyed by id."},
  "layouts":{"type":"array","items":{"$ref":"#/$defs/Layout"},"description":"One layout per monitor configuration."},
  "rules":{"$ref":"#/$defs/RuleSet"},
  "undoLog":{"type":"array","items":{"$ref":"#/$defs/Assignment"},"default":[]},
  "snapshots":{"type":"array","items":{"$ref":"#/$defs/Snapshot"},"description":"Saved layouts the user can return to.","default":[]}},
  "required":["schemaVersion","settings","items","layouts","rules"]})";

// The eight definitions that only the Config document adds: Item, ItemKey, IconKey, Origin,
// Layout, MonitorIdentity, Assignment and Snapshot. Layout refers to Fence and Snapshot refers to
// Layout. "#/$defs/Fence" resolves only because ConfigDocument also inserts the Fence body into
// the same $defs object.
const char* const kConfigOwnDefs = R"({
  "Item":{"type":"object","properties":{
    "id":{"type":"string","format":"uuid"},
    "key":{"$ref":"#/$defs/ItemKey"},
    "origin":{"$ref":"#/$defs/Origin"},
    "displayName":{"type":"string"},
    "fileId":{"type":["integer","null"],"format":"uint128","minimum":0,"default":null},
    "mtime":{"type":"integer","format":"int64"},
    "isFolder":{"type":"boolean"},
    "attrs":{"type":"integer","format":"uint32","minimum":0},
    "iconKey":{"$ref":"#/$defs/IconKey"},
    "orphanedSince":{"type":["integer","null"],"format":"int64","default":null},
    "size":{"type":"integer","format":"uint64","minimum":0,"description":"File size in bytes (0 for folders); used by \"按大小\" sorting.","default":0},
    "openCount":{"type":"integer","format":"uint32","minimum":0,"description":"How often the item was launched from a fence (\"按打开次数\" sorting).","default":0},
    "lastOpened":{"type":["integer","null"],"format":"int64","description":"Unix seconds of the last launch from a fence (the \"闲置天数\" rule condition).","default":null}},
    "required":["id","key","origin","displayName","mtime","isFolder","attrs","iconKey"]},
  "ItemKey":{"oneOf":[
    {"type":"object","properties":{"path":{"type":"string"}},"required":["path"],"additionalProperties":false,"description":"Lower-cased, normalized absolute path."},
    {"type":"object","properties":{"pidl":{"type":"string"}},"required":["pidl"],"additionalProperties":false,"description":"Base64 PIDL for namespace items (later)."}]},
  "IconKey":{"oneOf":[
    {"type":"object","properties":{"byExt":{"type":"string"}},"required":["byExt"],"additionalProperties":false,"description":"Icon shared by extension (documents, most files)."},
    {"type":"object","properties":{"byContent":{"type":"object","properties":{"path":{"type":"string"},"mtime":{"type":"integer","format":"int64"}},"required":["path","mtime"]}},
     "required":["byContent"],"additionalProperties":false,"description":"Icon specific to this file (.exe, .lnk, .ico, folders with custom icons, images)."}]},
  "Origin":{"type":"string","enum":["userDesktop","publicDesktop","namespace"]},
  "Layout":{"type":"object","properties":{
    "fingerprint":{"type":"array","items":{"$ref":"#/$defs/MonitorIdentity"},"description":"Monitor identities; the layout applies when they are the connected monitors (each found\nby id, model or GDI name)."},
    "fences":{"type":"array","items":{"$ref":"#/$defs/Fence"}},
    "shown":{"type":"integer","format":"uint64","minimum":0,"description":"Raised each time the layout is shown; the highest one is the layout shown last. 0 in\nfiles from 0.1.3 and earlier, which kept separate fences per monitor set.","default":0}},
    "required":["fingerprint","fences"],
    "description":"Where the fences sit on one set of monitors. Every set shows the same fences (titles,\nitems, tabs, views): the layout shown last holds them as they are, and showing another\nlayout carries them over, keeping that layout's geometry and roll state for each fence it\nhad."},
  "MonitorIdentity":{"type":"object","properties":{
    "devicePath":{"type":"string","description":"The monitor's id: its device instance (`GSM7787#5&2C948443&0&UID24832`), else its EDID\nmodel and connector (`GSM7787#5.0`), else `\\\\.\\DISPLAYn` (all that files from 0.1.3 and\nearlier have)."},
    "gdiName":{"type":"string","description":"GDI name (`\\\\.\\DISPLAY1`) at save time.","default":""},
    "workDip":{"type":"array","items":{"type":"number","format":"float"},"minItems":2,"maxItems":2,"description":"Work-area size in DIPs at save time."},
    "dpi":{"type":"integer","format":"uint32","minimum":0},
    "screenPx":{"type":"array","items":{"type":"integer","format":"int32"},"minItems":2,"maxItems":2,"description":"Resolution in physical px (taskbar included). With `dpi` it is part of the set: the\nsame monitors at another resolution or scale have a layout of their own. `[0, 0]` in\nlayouts saved before that; such a layout takes the resolution it is next shown at.","default":[0,0]}},
    "required":["devicePath","workDip","dpi"],"description":"Identifies a monitor across sessions."},
  "Assignment":{"type":"object","properties":{
    "ts":{"type":"integer","format":"int64"},
    "itemId":{"type":"string","format":"uuid"},
    "from":{"type":["string","null"],"format":"uuid"},
    "to":{"type":"string","format":"uuid"},
    "ruleId":{"type":["string","null"],"format":"uuid"}},
    "required":["ts","itemId","to"]},
  "Snapshot":{"type":"object","properties":{
    "id":{"type":"string","format":"uuid"},
    "name":{"type":"string"},
    "ts":{"type":"integer","format":"int64"},
    "layouts":{"type":"array","items":{"$ref":"#/$defs/Layout"}}},
    "required":["id","name","ts","layouts"],
    "description":"A named copy of every layout (fence geometry, membership, view flags) taken at `ts`."}})";

// Wraps a body into a root document by setting title, $schema and $defs over the parsed body, so
// any of these keys already in the body would be overwritten. Comparing json objects does not
// depend on the key order in the literal, so the frame keys can be added in any order.
json document(const char* body, const std::string& title, const json& defs) {
  json d = json::parse(body);
  d["title"] = title;
  d["$schema"] = kDialect;
  d["$defs"] = defs;
  return d;
}

// The definition of a root document's own type: the document without its frame.
json body_of(json doc) {
  // Erasing a key that is absent only returns a count of zero in nlohmann::json, so a root without
  // one of these three keys still yields its bare type definition. A root-level description, if
  // there is one, is kept.
  doc.erase("title");
  doc.erase("$schema");
  doc.erase("$defs");
  return doc;
}

// The Settings root must match its body literal exactly, with all 13 definitions attached under
// $defs.
TEST(ConfigSchema, SettingsDocument) {
  // to_oracle turns the generated schema into a json value, so the comparison is structural and
  // not a comparison of text.
  json got = to_oracle(root_schema_settings());
  json want = document(kSettingsBody, "Settings", json::parse(kSettingsDefs));
  // On a mismatch the whole generated document is printed with indent 1, so the differing branch
  // can be found by comparing it with the literals.
  EXPECT_EQ(got, want) << got.dump(1);
  // This is already implied by the equality above. The separate count shows directly whether a
  // definition went missing or an extra one appeared. 13 matches the list in kSettingsDefs.
  EXPECT_EQ(got["$defs"].size(), 13u);
  // 16 properties, of which only the ten in "required" are mandatory. The six others (language,
  // themeStyle, titleAlign, peek, icons, desktopPath) carry defaults or are nullable.
  EXPECT_EQ(got["properties"].size(), 16u);
}

// The Fence root is checked the same way, against kFenceBody and the definitions from
// fence_defs().
TEST(ConfigSchema, FenceDocument) {
  json got = to_oracle(root_schema_fence());
  // fence_defs() is parsed at this point, so a malformed splice in it makes this test fail at
  // parse time, before any comparison is made.
  json want = document(kFenceBody, "Fence", json::parse(fence_defs()));
  EXPECT_EQ(got, want) << got.dump(1);
  // 13 definitions, the same number as in fence_defs(). Backdrop is counted here as well as in
  // Settings.
  EXPECT_EQ(got["$defs"].size(), 13u);
}

// The Config document embeds every other document's definitions in one flat $defs object, next to
// the bodies of Settings, Fence and RuleSet stored as definitions of their own.
TEST(ConfigSchema, ConfigDocument) {
  // Starts from the eight Config-only definitions. Each update below adds keys, and replaces a key
  // that is already present with the new value.
  json defs = json::parse(kConfigOwnDefs);
  // Merging replaces existing keys, so the Backdrop added here is overwritten at the next line by
  // fence_defs()'s copy. The expectation holds only because both copies are equal.
  defs.update(json::parse(kSettingsDefs));
  defs.update(json::parse(fence_defs()));
  // The rule-set part of the expectation is taken from the generated rule-set schema, not from a
  // literal. This test therefore checks only that it is embedded unchanged and, through the name
  // set below, which definitions it contributes.
  json rules = to_oracle(root_schema_rule_set());
  // The rule set's own definitions are lifted into the shared $defs object, since references
  // inside RuleSet point at the root's $defs and not at nested ones.
  defs.update(rules["$defs"]);
  defs["RuleSet"] = body_of(rules);
  // The Settings and Fence bodies are stored without a title. Inside the Config document they are
  // ordinary definitions, and only roots carry the frame keys.
  defs["Settings"] = json::parse(kSettingsBody);
  defs["Fence"] = json::parse(kFenceBody);

  // The complete Config document as the code generates it. It must equal the expectation framed by
  // document() with the title "Config".
  json got = to_oracle(root_schema_config());
  // A difference anywhere among the 42 definitions or in the body fails here, and the full dump is
  // printed.
  EXPECT_EQ(got, document(kConfigBody, "Config", defs)) << got.dump(1);

  // The definition names are collected into a set, so the check below ignores order and reports
  // exactly which names are missing or extra.
  std::set<std::string> names;
  for (auto& [k, v] : got["$defs"].items()) names.insert(k);
  EXPECT_EQ(names, (std::set<std::string>{"Settings",
                                          "Language",
                                          "ThemeSetting",
                                          "ThemeStyle",
                                          "TitleAlign",
                                          "Backdrop",
                                          "QuickHideSettings",
                                          "RollUpSettings",
                                          "ShowDesktopSetting",
                                          "SnappingSettings",
                                          "ZOrderSetting",
                                          "PeekSettings",
                                          "PeekHotkey",
                                          "IconSettings",
                                          "Item",
                                          "ItemKey",
                                          "Origin",
                                          "IconKey",
                                          "Layout",
                                          "MonitorIdentity",
                                          "Fence",
                                          "FenceKind",
                                          "ItemSourceSpec",
                                          "FenceView",
                                          "SortMode",
                                          "ViewLayout",
                                          "Spacing",
                                          "NormGeometry",
                                          "Anchor",
                                          "AppearanceOverride",
                                          "TitleSize",
                                          "ItemRef",
                                          "AssignedBy",
                                          "RuleSet",
                                          "Target",
                                          "Rule",
                                          "Cond",
                                          "Class",
                                          "TypeCategory",
                                          "StrOp",
                                          "Assignment",
                                          "Snapshot"}));
  // The Config root has a title but no description. kConfigBody has none, so the equality above
  // already implies this; the explicit check makes the rule visible on its own.
  EXPECT_FALSE(got.contains("description"));
}

// Each call builds its document afresh.
TEST(ConfigSchema, DocumentsAreIndependent) {
  // Two successive builds must compare equal. If a second call added, dropped or changed
  // definitions left over from the first, this comparison would fail.
  EXPECT_EQ(to_oracle(root_schema_fence()), to_oracle(root_schema_fence()));
  // The Config document merges the most sources, so it is the one most exposed to changes between
  // calls, and it is checked the same way.
  EXPECT_EQ(to_oracle(root_schema_config()), to_oracle(root_schema_config()));
}

}  // namespace
