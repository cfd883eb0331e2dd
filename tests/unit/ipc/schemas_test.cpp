// The protocol and reply schema documents: their frames, $defs, required
// lists, nullable and defaulted members, and the texts most easily mangled.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "../json_oracle.h"
#include "ipc/error.h"
#include "ipc/method.h"
#include "ipc/schemas.h"

namespace rared::ipc {
namespace {

using json::Value;
using testing::canonical;
using testing::dump;

// The value at a JSON pointer ("/a/0/b"; no escapes), or null. The
// result refers into DOC.
const Value& at(const Value& doc, std::string_view pointer) {
  // Shared null returned for any path that does not resolve, so the function can always return a
  // reference; an empty pointer returns DOC itself.
  static const Value missing;
  const Value* cur = &doc;
  while (!pointer.empty()) {
    // Drops the leading '/', then takes the token up to the next '/' and keeps the rest, slash
    // included; for "/a/0/b" the first pass reads "a" and leaves "/0/b".
    pointer.remove_prefix(1);
    std::size_t end = pointer.find('/');
    std::string token(pointer.substr(0, end));
    pointer = end == std::string_view::npos ? std::string_view{} : pointer.substr(end);
    if (cur->is_array()) {
      // Array steps parse the token as an index; std::stoul throws on a token that is not a
      // number, and an index past the end yields the shared null.
      std::size_t i = std::stoul(token);
      if (i >= cur->as_array().size()) return missing;
      cur = &cur->as_array()[i];
    } else {
      // Object steps look up the token as a member name, and a missing member ends the walk with
      // the shared null.
      cur = cur->find(token);
      if (!cur) return missing;
    }
  }
  return *cur;
}

std::vector<std::string> keys(const Value& v) {
  // The member names in the object's own iteration order; anything that is not an object gives an
  // empty list.
  std::vector<std::string> out;
  if (v.is_object())
    for (const auto& [k, _] : v.as_object()) out.push_back(k);
  return out;
}

std::vector<std::string> strings(const Value& v) {
  // String elements keep their text; any other element is rendered with dump, and a non-array
  // gives an empty list.
  std::vector<std::string> out;
  if (v.is_array())
    for (const auto& e : v.as_array()) out.push_back(e.is_string() ? std::string(e.as_string()) : dump(e));
  return out;
}

using Strings = std::vector<std::string>;

struct DocCase {
  // Expected value of the root "title" member.
  const char* title;
  // Builds a fresh copy of the document on each call.
  Value (*build)();
  // Exact $defs member names in the order keys() returns them; empty means the document must have
  // no $defs at all.
  Strings defs;
  // Whether the root object carries a "description" member.
  bool has_description;
};

TEST(SchemaDocuments, FrameAndDefinitionsOfEveryDocument) {
  const std::vector<DocCase> cases = {
      {"Request",
       root_schema_request,
       {"Class", "Cond", "Origin", "Rect", "Rule", "RuleSet", "StrOp", "Target", "TypeCategory"},
       true},
      {"Response", root_schema_response, {"ErrorCode", "IpcError"}, false},
      {"FenceDto", root_schema_fence_dto, {"Anchor", "FitDto", "NormGeometry", "PortalDto", "Rect"}, false},
      {"ItemDto", root_schema_item_dto, {}, false},
      {"MonitorDto", root_schema_monitor_dto, {"Rect"}, false},
      {"StatusDto", root_schema_status_dto, {}, false},
      {"SnapshotDto", root_schema_snapshot_dto, {}, false},
      {"RuleListDto",
       root_schema_rule_list_dto,
       {"Class", "Cond", "Origin", "RuleEntry", "StrOp", "Target", "TypeCategory"},
       false},
      {"BackupDto", root_schema_backup_dto, {}, true},
      {"PlannedMoveDto", root_schema_planned_move_dto, {}, true},
      {"ItemMovePlanDto", root_schema_item_move_plan_dto, {}, true},
      {"AdjustedDto", root_schema_adjusted_dto, {"Rect"}, true},
      {"EventDto",
       root_schema_event_dto,
       {"Anchor", "FenceDto", "FitDto", "ItemDto", "NormGeometry", "PortalDto", "Rect"},
       true},
  };
  for (const DocCase& c : cases) {
    SCOPED_TRACE(c.title);
    Value doc = c.build();
    // Building twice must give identical text, so the documents must not depend on any state that
    // differs between calls.
    EXPECT_EQ(dump(doc), dump(c.build())) << "two builds differ";
    EXPECT_EQ(at(doc, "/title"), Value(c.title));
    EXPECT_EQ(at(doc, "/$schema"), Value("https://json-schema.org/draft/2020-12/schema"));
    EXPECT_EQ(at(doc, "/type"), Value("object"));
    // Compares the names as an ordered list, so an extra, missing or reordered definition fails.
    EXPECT_EQ(keys(at(doc, "/$defs")), c.defs);
    EXPECT_EQ(doc.find("$defs") != nullptr, !c.defs.empty());
    EXPECT_EQ(doc.find("description") != nullptr, c.has_description);
    // No document restricts extra root members.
    EXPECT_EQ(doc.find("additionalProperties"), nullptr);
  }
}

TEST(SchemaDocuments, BackupDtoHasExactlyTheFrameMembers) {
  // A complete list of root members, so any added member fails this test.
  EXPECT_EQ(keys(root_schema_backup_dto()),
            (Strings{"$schema", "description", "properties", "required", "title", "type"}));
}

TEST(RequestDocument, RootMembersAndEnvelope) {
  Value doc = root_schema_request();
  EXPECT_EQ(keys(doc),
            (Strings{"$defs", "$schema", "description", "oneOf", "properties", "required", "title", "type"}));
  // protocol is the only required envelope member; timeoutMs is optional and documented with its
  // 15000 default below.
  EXPECT_EQ(at(doc, "/required"), Value::array({"protocol"}));
  EXPECT_EQ(dump(at(doc, "/properties/protocol")), canonical(R"({"type":"integer","format":"uint32","minimum":0})"));
  EXPECT_EQ(dump(at(doc, "/properties/timeoutMs")),
            canonical(R"({"type":"integer","format":"uint32","minimum":0,"default":15000,
              "description":"How long the client will wait; the server discards the request once this has elapsed\nwithout executing it."})"));
  // The root description has to match the catalog text constant word for word.
  EXPECT_EQ(at(doc, "/description"), Value(kRequestCatalogDescription));
}

TEST(RequestDocument, OneVariantPerMethodInCatalogOrder) {
  Value doc = root_schema_request();
  const auto& variants = at(doc, "/oneOf").as_array();
  const auto& catalog = kMethodNames;
  // Both counts are pinned so that adding a method without its schema variant, or the reverse,
  // fails here rather than misaligning the indexes below.
  ASSERT_EQ(variants.size(), 42u);
  ASSERT_EQ(catalog.size(), 42u);
  int without_params = 0;
  for (std::size_t i = 0; i < variants.size(); ++i) {
    const Value& v = variants[i];
    SCOPED_TRACE(catalog[i]);
    // Each variant's method is a string const equal to the catalog name at the same index, so
    // variants follow catalog order.
    EXPECT_EQ(dump(at(v, "/properties/method")),
              canonical(std::string(R"({"type":"string","const":")") + std::string(catalog[i]) + "\"}"));
    EXPECT_EQ(at(v, "/type"), Value("object"));
    // Assumes every variant has a properties member; a variant with params must require both
    // members, and one without must require only method.
    if (v.find("properties")->find("params")) {
      EXPECT_EQ(at(v, "/required"), Value::array({"method", "params"}));
      EXPECT_EQ(at(v, "/properties/params/type"), Value("object"));
    } else {
      ++without_params;
      EXPECT_EQ(at(v, "/required"), Value::array({"method"}));
    }
    // Every variant has a description except the one for peek.end.
    EXPECT_EQ(v.find("description") == nullptr, catalog[i] == "peek.end");
  }
  // Nine methods take no parameters.
  EXPECT_EQ(without_params, 9);
}

// The parameter object of one method, by name.
Value params_of(const Value& doc, std::string_view method) {
  // Linear search of the oneOf variants by their method const; returns a copy of the params
  // schema, or a null Value when no variant has that method.
  for (const Value& v : at(doc, "/oneOf").as_array())
    if (at(v, "/properties/method/const") == Value(method)) return at(v, "/properties/params");
  return Value();
}

TEST(RequestDocument, ParameterObjects) {
  Value doc = root_schema_request();
  struct Case {
    const char* method;
    const char* params;
  };
  // In these texts "value":true is the schema that accepts any value, nullable optional parameters
  // use a type list that includes "null" and are left out of required, and defaults such as
  // keepExt true and dryRun false are stated in the schema.
  const Case cases[] = {
      {"fences.get", R"({"type":"object","properties":{"fence":{"type":"string"}},"required":["fence"]})"},
      {"items.list", R"({"type":"object","properties":{"fence":{"type":["string","null"]}}})"},
      {"fences.create", R"({"type":"object","properties":{
          "title":{"type":["string","null"]},
          "rect":{"anyOf":[{"$ref":"#/$defs/Rect"},{"type":"null"}]},
          "monitor":{"type":["string","null"],"description":"Monitor id (see `monitors.list`) to place the fence on when `rect` is omitted."},
          "portal":{"type":["string","null"],"description":"Folder path: create a folder portal showing this folder instead of a virtual fence."}}})"},
      {"fences.setBounds", R"({"type":"object","properties":{"fence":{"type":"string"},"rect":{"$ref":"#/$defs/Rect"}},
          "required":["fence","rect"]})"},
      {"fences.setOption", R"({"type":"object","properties":{"fence":{"type":"string"},"prop":{"type":"string"},
          "value":true},"required":["fence","prop","value"]})"},
      {"items.move", R"({"type":"object","properties":{"items":{"type":"array","items":{"type":"string"}},
          "to":{"type":"string"}},"required":["items","to"]})"},
      {"items.rename", R"({"type":"object","properties":{"item":{"type":"string"},"name":{"type":"string"},
          "keepExt":{"type":"boolean","default":true}},"required":["item","name"]})"},
      {"settings.patch", R"({"type":"object","properties":{"path":{"type":"string"},"value":true},
          "required":["path","value"]})"},
      {"rules.set", R"({"type":"object","properties":{"rules":{"$ref":"#/$defs/RuleSet"}},"required":["rules"]})"},
      {"rules.add", R"({"type":"object","properties":{"name":{"type":"string"},"target":{"type":"string"},
          "allOf":{"type":"array","items":{"$ref":"#/$defs/Cond"}},
          "index":{"type":["integer","null"],"format":"uint","minimum":0}},"required":["name","target","allOf"]})"},
      {"rules.move", R"({"type":"object","properties":{"rule":{"type":"string"},
          "to":{"type":"integer","format":"uint","minimum":0}},"required":["rule","to"]})"},
      {"rules.apply", R"({"type":"object","properties":{"dryRun":{"type":"boolean","default":false}}})"},
      {"events.subscribe", R"({"type":"object","properties":{"fence":{"type":["string","null"]},
          "events":{"type":["array","null"],"items":{"type":"string"}}}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    EXPECT_EQ(dump(params_of(doc, c.method)), canonical(c.params));
  }
}

TEST(RequestDocument, OnlyMonitorAndPortalParametersCarryATextAndNoParameterIsNull) {
  Value doc = root_schema_request();
  int described = 0;
  for (const Value& v : at(doc, "/oneOf").as_array()) {
    // Variants without a params member are skipped; those with one are assumed to have a
    // properties object.
    const Value* params = v.find("properties")->find("params");
    if (!params) continue;
    for (const auto& [key, schema] : params->find("properties")->as_object()) {
      // No parameter schema may be a JSON null, since that is not a valid schema.
      ASSERT_FALSE(schema.is_null()) << key;
      if (schema.find("description")) ++described;
    }
  }
  // Exactly two parameter schemas across all methods have a description.
  EXPECT_EQ(described, 2);
}

TEST(ResponseDocument, MembersInOrderWithNullableError) {
  Value doc = root_schema_response();
  // result is the schema true, so any result value is allowed; error is nullable through anyOf
  // with a null type rather than a type list, because it refers to a definition.
  EXPECT_EQ(dump(at(doc, "/properties")), canonical(R"({
      "ok":{"type":"boolean"},
      "result":true,
      "error":{"anyOf":[{"$ref":"#/$defs/IpcError"},{"type":"null"}]},
      "warning":{"type":["string","null"],"description":"The command was applied but something secondary failed (e.g. the config file could not\nbe written); the CLI prints it alongside the result."}})"));
  // ok is the only required member; everything else may be absent.
  EXPECT_EQ(at(doc, "/required"), Value::array({"ok"}));
}

TEST(ErrorSchemas, IpcErrorRecord) {
  Value doc = root_schema_response();
  // details carries only a description and no type, so any JSON value is allowed there; only code
  // and message are required.
  EXPECT_EQ(dump(at(doc, "/$defs/IpcError")), canonical(R"({"type":"object",
      "properties":{"code":{"$ref":"#/$defs/ErrorCode"},"message":{"type":"string"},
        "hint":{"type":["string","null"],"description":"What to do next, phrased for the caller (often a command to run)."},
        "details":{"description":"Machine-readable extras: `candidates`, `allowed`, `expected`, \u2026"}},
      "required":["code","message"]})"));
}

TEST(ErrorSchemas, ErrorCodeGroupsUndescribedCodesFirst) {
  Value response = root_schema_response();
  const Value& ec = at(response, "/$defs/ErrorCode");
  // The expected text keeps the source's line break and its bracketed reference exactly as
  // written.
  EXPECT_EQ(at(ec, "/description"),
            Value("Stable, machine-readable failure classes. The CLI maps them to exit codes (see\n"
                  "[`ErrorCode::exit_code`])."));
  const auto& one_of = at(ec, "/oneOf").as_array();
  // Twelve entries: one enum holding the six codes that have no description, then eleven const
  // entries with one description each, which together make the 17 codes.
  ASSERT_EQ(one_of.size(), 12u);
  EXPECT_EQ(dump(one_of[0]), canonical(R"({"type":"string","enum":["fence_not_found","item_not_found",
      "ambiguous_item","rule_not_found","snapshot_not_found","internal"]})"));
  EXPECT_EQ(dump(one_of[1]), canonical(R"({"type":"string","const":"not_running",
      "description":"No Rariverid instance is listening (CLI-side)."})"));
  for (const Value& e : one_of) EXPECT_EQ(at(e, "/type"), Value("string"));
  // Together the entries name the 17 codes, each once, in declaration order
  // within the group and among the described ones.
  Strings named = strings(at(one_of[0], "/enum"));
  // Collects the names in schema order: the enum's six first, then each const in turn.
  for (std::size_t i = 1; i < one_of.size(); ++i) named.emplace_back(at(one_of[i], "/const").as_string());
  Strings undescribed(named.begin(), named.begin() + 6), described(named.begin() + 6, named.end());
  Strings expect_undescribed, expect_described;
  // Splits kErrorCodeNames into the two groups while keeping declaration order, so each group in
  // the schema must list its codes in the order they are declared.
  for (std::string_view n : kErrorCodeNames) {
    bool in_group = std::find(undescribed.begin(), undescribed.end(), n) != undescribed.end();
    (in_group ? expect_undescribed : expect_described).emplace_back(n);
  }
  EXPECT_EQ(undescribed, expect_undescribed);
  EXPECT_EQ(described, expect_described);
  // Together with the six in the enum this accounts for all 17 codes, each named once.
  EXPECT_EQ(described.size(), 11u);
}

TEST(ErrorSchemas, Rect) {
  Value doc = root_schema_monitor_dto();
  // The Rect definition is checked through the monitor document; all four members are int32 and
  // required.
  EXPECT_EQ(dump(at(doc, "/$defs/Rect")), canonical(R"({"type":"object",
      "properties":{"x":{"type":"integer","format":"int32"},"y":{"type":"integer","format":"int32"},
        "w":{"type":"integer","format":"int32"},"h":{"type":"integer","format":"int32"}},
      "required":["x","y","w","h"],
      "description":"A rectangle in physical pixels, virtual-screen coordinates (the primary monitor's top-left\nis 0,0; monitors to the left have negative `x`)."})"));
}

TEST(ReplySchemas, FenceDtoMembers) {
  Value doc = root_schema_fence_dto();
  // 32 properties, of which the 22 listed below are required; the other ten may be absent.
  EXPECT_EQ(at(doc, "/properties").as_object().size(), 32u);
  EXPECT_EQ(strings(at(doc, "/required")), (Strings{"id",
                                                    "title",
                                                    "kind",
                                                    "monitor",
                                                    "monitorConnected",
                                                    "geometry",
                                                    "rolledUp",
                                                    "locked",
                                                    "itemCount",
                                                    "tabs",
                                                    "iconSize",
                                                    "spacing",
                                                    "autoHeight",
                                                    "excludeFromQuickHide",
                                                    "opacity",
                                                    "titleColor",
                                                    "titleSize",
                                                    "layout",
                                                    "sort",
                                                    "reverse",
                                                    "groupByDate",
                                                    "labelLines"}));
  struct Case {
    const char* pointer;
    const char* schema;
  };
  // Pointers can reach single keywords such as a default or a format, and the value there is
  // compared as canonical JSON text; rect is nullable but required, while fit is nullable,
  // optional and defaults to null.
  const Case cases[] = {
      {"/properties/rect",
       R"({"anyOf":[{"$ref":"#/$defs/Rect"},{"type":"null"}],"description":"Expanded geometry in physical px (what `fences.setBounds` sets). A hosted tab reports its\nhost's rect (the window it is shown in). `null` while the fence's monitor is disconnected."})"},
      {"/properties/portal", R"({"anyOf":[{"$ref":"#/$defs/PortalDto"},{"type":"null"}]})"},
      {"/properties/fit",
       R"({"anyOf":[{"$ref":"#/$defs/FitDto"},{"type":"null"}],"default":null,"description":"How the items fit the window; `null` for a tab that is not the one currently shown and\nfor fences without a window (disconnected monitor)."})"},
      {"/properties/geometry",
       R"({"$ref":"#/$defs/NormGeometry","description":"Saved geometry: DIPs relative to the monitor's work area, plus the anchor edge."})"},
      {"/properties/titleOnHover",
       R"({"type":"string","default":"","description":"`default` (the global `rollUp.titleOnHover`) | `hover` | `always`."})"},
      {"/properties/tabColor",
       R"({"type":["string","null"],"default":null,"description":"This fence's bar in a tab strip: `#RRGGBB`, or `null` = its tint."})"},
      {"/properties/hideWhenEmpty/default", "false"},
      {"/properties/tintTitleOnly/default", "false"},
      {"/properties/tabHost",
       R"({"type":["string","null"],"format":"uuid","description":"Set when this fence is shown as a tab inside another fence's window."})"},
      {"/properties/labelLines", R"({"type":"integer","format":"uint8","minimum":0,"maximum":255})"},
      {"/properties/itemCount", R"({"type":"integer","format":"uint","minimum":0})"},
      {"/properties/iconSize/format", R"("uint32")"},
      {"/properties/tabs/items", R"({"type":"string","format":"uuid"})"},
      {"/$defs/NormGeometry/required", R"(["monitor","x","y","w","h","workW","workH","anchor"])"},
      {"/$defs/NormGeometry/properties/x", R"({"type":"number","format":"float"})"},
      {"/$defs/NormGeometry/description",
       R"("Fence geometry relative to a monitor's work area, in DIPs (plan \u00a77.4).")"},
      {"/$defs/Anchor", R"({"type":"string","enum":["leftTop","leftBottom","leftVCenter","rightTop","rightBottom",
          "rightVCenter","hCenterTop","hCenterBottom","center"]})"},
      {"/$defs/PortalDto/required", R"(["path","navigate","titleIcon"])"},
      {"/$defs/FitDto/required", R"(["columns","rows","fittingHeight","overflow"])"},
      {"/$defs/FitDto/properties/fittingHeight/format", R"("int32")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    EXPECT_EQ(dump(at(doc, c.pointer)), canonical(c.schema));
  }
}

TEST(ReplySchemas, OtherRecordsMembers) {
  struct Case {
    Value (*build)();
    const char* pointer;
    const char* expected;
  };
  // Each case names its own builder, so one table covers several documents, with a fresh document
  // built per case.
  const Case cases[] = {
      {root_schema_item_dto, "/required", R"(["id","name","fileName","isFolder","kind","ext","size","openCount",
          "fence","fenceTitle","assignedBy"])"},
      {root_schema_item_dto, "/properties/shortcutArguments/default", "null"},
      {root_schema_item_dto, "/properties/shortcutTarget",
       R"({"type":["string","null"],"description":"Resolved target of a `.lnk` (path) or `.url` (URL); `null` otherwise."})"},
      {root_schema_item_dto, "/properties/size/format", R"("uint64")"},
      {root_schema_item_dto, "/properties/openCount/format", R"("uint32")"},
      {root_schema_item_dto, "/properties/modified",
       R"({"type":["integer","null"],"format":"int64","description":"Last write time, Unix seconds (`null` when unknown)."})"},
      {root_schema_item_dto, "/properties/rule/description",
       R"("Name of the rule that filed the item (`assignedBy == \"rule\"`), or its id when the rule\nhas since been deleted; `null` otherwise.")"},
      {root_schema_monitor_dto, "/properties/rect",
       R"({"$ref":"#/$defs/Rect","description":"Full monitor rectangle including the taskbar."})"},
      {root_schema_monitor_dto, "/properties/label/description", R"("Human label (model name or `\\\\.\\DISPLAY1`).")"},
      {root_schema_monitor_dto, "/required", R"(["id","label","rect","workArea","dpi","primary"])"},
      {root_schema_status_dto, "/required", R"(["appVersion","protocol","pid","configPath","fenceCount","itemCount",
          "memoryMb","themeMode","desktopIconsHidden"])"},
      {root_schema_status_dto, "/properties/memoryMb", R"({"type":"number","format":"double"})"},
      {root_schema_snapshot_dto, "/properties/ts",
       R"({"type":"integer","format":"int64","description":"Unix seconds."})"},
      {root_schema_rule_list_dto, "/properties", R"({"defaultTarget":{"$ref":"#/$defs/Target"},
          "keepUpdated":{"type":"boolean","description":"New desktop items are filed automatically."},
          "list":{"type":"array","items":{"$ref":"#/$defs/RuleEntry"}}})"},
      {root_schema_rule_list_dto, "/$defs/RuleEntry/required", R"(["index","id","name","enabled","target","allOf",
          "priorityClass"])"},
      {root_schema_rule_list_dto, "/$defs/RuleEntry/description",
       R"("One rule plus its position and the resolved target title.")"},
      {root_schema_rule_list_dto, "/$defs/RuleEntry/properties/targetTitle",
       R"({"type":["string","null"],"description":"Title of the target fence (`null` for the inbox)."})"},
      {root_schema_planned_move_dto, "/required", R"(["item","name","from","fromTitle","to","toTitle"])"},
      {root_schema_planned_move_dto, "/properties/rule",
       R"({"type":["string","null"],"format":"uuid","description":"The matching rule; `null` when the item goes to the default target."})"},
      {root_schema_item_move_plan_dto, "/required", R"(["item","name","from","fromTitle","action"])"},
      {root_schema_adjusted_dto, "/required", R"(["requested","applied","reason"])"},
      {root_schema_event_dto, "/required", R"(["seq","ts","event"])"},
      {root_schema_event_dto, "/properties/changed",
       R"({"type":"array","items":{"type":"string"},"description":"`fence.changed`: the `FenceDto` fields whose value changed (`title`, `rect`, `rolledUp`, \u2026)."})"},
      {root_schema_event_dto, "/properties/from",
       R"({"type":["string","null"],"format":"uuid","description":"`item.moved`: the fence the item left."})"},
      {root_schema_event_dto, "/properties/fence",
       R"({"anyOf":[{"$ref":"#/$defs/FenceDto"},{"type":"null"}],"description":"`fence.*` events: the fence as it is now (`fence.deleted`: as it was last seen)."})"},
      {root_schema_event_dto, "/properties/seq/format", R"("uint64")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    // The document is rebuilt for every case so that each check reads a document nothing else has
    // touched.
    Value doc = c.build();
    EXPECT_EQ(dump(at(doc, c.pointer)), canonical(c.expected));
  }
}

TEST(ReplySchemas, TextsWithLineBreaksAndNonAsciiCharacters) {
  Value request = root_schema_request();
  Value delete_variant;
  // Keeps the last variant whose method const is fences.delete; if none matches, the description
  // read below is null and the comparison fails.
  for (const Value& v : at(request, "/oneOf").as_array())
    if (at(v, "/properties/method/const") == Value("fences.delete")) delete_variant = v;
  // The expected value holds raw UTF-8 bytes and a real line break, so any change in escaping or
  // encoding fails the comparison.
  EXPECT_EQ(at(delete_variant, "/description"),
            Value("Items return to the \xE3\x80\x8C\xE6\xA1\x8C\xE9\x9D\xA2\xE3\x80\x8D (inbox) fence; rules targeting "
                  "the fence are removed. The\ninbox itself cannot be deleted. Result: `{changed, deleted: uuid, "
                  "snapshotId?}`."));
  Value response = root_schema_response();
  // Index 11 is the last of the twelve ErrorCode entries.
  EXPECT_EQ(at(response, "/$defs/ErrorCode/oneOf/11/description"),
            Value("The operation does not apply to this target (inbox fence, hosted tab\xE2\x80\xA6)."));
  Value adjusted = root_schema_adjusted_dto();
  EXPECT_EQ(at(adjusted, "/description"),
            Value("A geometry the app changed on its own after a request: `fences.setBounds` with auto height,\n"
                  "or an option (`iconSize`, `spacing`, `layout`, `labelLines`) that snaps the window to whole\n"
                  "icon columns and rows."));
  Value plan = root_schema_item_move_plan_dto();
  // The multi-line description has to keep each line break exactly where the source puts it.
  EXPECT_EQ(at(plan, "/properties/reason/description"),
            Value("Why the item would stay: `exists` (the destination already has a file of that name;\n"
                  "`items.move` skips it instead of opening Explorer's replace dialog), `notAFile` (This\n"
                  "PC, Recycle Bin and friends cannot go into a folder) or `unsupported` (not a desktop\n"
                  "item, or the desktop folder a portal item would go to cannot be resolved)."));
}

}  // namespace
}  // namespace rared::ipc
