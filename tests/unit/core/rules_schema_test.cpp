/*
 * Checks the JSON Schema documents generated for conditions, rules and rule sets against
 * hand-written expected text. The k* strings hold each definition body. document() wraps a body
 * into a root document with title, $schema and $defs, and each test compares the dumped schema
 * with the canonicalised expected text. The last test drives a SchemaBuilder directly, to check
 * that a type reached twice shares one definition entry and that all eight definitions are
 * gathered.
 */
#include "core/rules_schema.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../json_oracle.h"

namespace {

using namespace rared::core;
using rared::json::Value;
using rared::testing::canonical;
using rared::testing::dump;

// The definitions, as the documents publish them.
const std::string kTarget = R"("Target":{"oneOf":[
  {"type":"string","enum":["inbox"]},
  {"type":"object","properties":{"fence":{"type":"string","format":"uuid"}},"required":["fence"],"additionalProperties":false}]})";

// "target" is split into its own const alternative so it can carry a description, so the enum
// alternative lists only the other four classes and the generated schema must keep this same
// split.
const std::string kClass = R"("Class":{"oneOf":[
  {"type":"string","enum":["type","name","time","custom"]},
  {"type":"string","const":"target","description":"Shortcut-target rules always evaluate first."}]})";

// As with Class, "installers" is a separate const alternative with its own description, so the
// enum lists only the other eight categories.
const std::string kTypeCategory = R"("TypeCategory":{"oneOf":[
  {"type":"string","enum":["programs","folders","documents","images","music","video","archives","shortcuts"]},
  {"type":"string","const":"installers","description":"Setup packages: `.msi`/`.msix`/`.appx` families and `.exe` files whose name says\nsetup/install. Listed after `Programs` in the enum but matched first when a rule using\nit precedes the Programs rule (first match wins)."}]})";

// The five string operators shared by the name and shortcutTarget conditions, referenced as
// #/$defs/StrOp.
const std::string kStrOp =
    R"("StrOp":{"type":"string","enum":["contains","notContains","startsWith","endsWith","is"]})";

const std::string kOrigin = R"("Origin":{"type":"string","enum":["userDesktop","publicDesktop","namespace"]})";

// Body of Cond: one oneOf alternative per condition, each an object told apart by a const "cond"
// string. foldersOnly and filesOnly require only "cond", and every other form also requires
// "value". sizeMb lets min and max be a number or null and requires neither, while createdTime's
// fields and idleDays' min are bounded integers.
const std::string kCondBody = R"({"oneOf":[
  {"type":"object","properties":{"cond":{"type":"string","const":"type"},"value":{"type":"array","items":{"$ref":"#/$defs/TypeCategory"}}},"required":["cond","value"]},
  {"type":"object","properties":{"cond":{"type":"string","const":"ext"},"value":{"type":"array","items":{"type":"string"}}},"required":["cond","value"]},
  {"type":"object","properties":{"cond":{"type":"string","const":"exactName"},"value":{"type":"array","items":{"type":"string"}}},"required":["cond","value"]},
  {"type":"object","properties":{"cond":{"type":"string","const":"name"},"value":{"type":"object","properties":{"op":{"$ref":"#/$defs/StrOp"},"value":{"type":"string"}},"required":["op","value"]}},"required":["cond","value"]},
  {"type":"object","properties":{"cond":{"type":"string","const":"glob"},"value":{"type":"string"}},"required":["cond","value"]},
  {"type":"object","properties":{"cond":{"type":"string","const":"shortcutTarget"},"value":{"type":"object","properties":{"op":{"$ref":"#/$defs/StrOp"},"value":{"type":"string"}},"required":["op","value"]}},"required":["cond","value"]},
  {"type":"object","properties":{"cond":{"type":"string","const":"foldersOnly"}},"required":["cond"]},
  {"type":"object","properties":{"cond":{"type":"string","const":"filesOnly"}},"required":["cond"]},
  {"type":"object","properties":{"cond":{"type":"string","const":"sizeMb"},"value":{"type":"object","properties":{"min":{"type":["number","null"],"format":"double"},"max":{"type":["number","null"],"format":"double"}}}},"required":["cond","value"]},
  {"type":"object","properties":{"cond":{"type":"string","const":"createdTime"},"value":{"type":"object","properties":{"from_min":{"type":"integer","format":"uint16","minimum":0,"maximum":65535},"to_min":{"type":"integer","format":"uint16","minimum":0,"maximum":65535}},"required":["from_min","to_min"]}},"required":["cond","value"],
   "description":"Minutes since midnight, local time; wraps past midnight when `from > to`."},
  {"type":"object","properties":{"cond":{"type":"string","const":"createdWeekday"},"value":{"type":"array","items":{"type":"integer","format":"uint8","minimum":0,"maximum":255}}},"required":["cond","value"],
   "description":"0 = Monday … 6 = Sunday."},
  {"type":"object","properties":{"cond":{"type":"string","const":"origin"},"value":{"$ref":"#/$defs/Origin"}},"required":["cond","value"]},
  {"type":"object","properties":{"cond":{"type":"string","const":"idleDays"},"value":{"type":"object","properties":{"min":{"type":"integer","format":"uint32","minimum":0}},"required":["min"]}},"required":["cond","value"],
   "description":"Days since the item was last written or last opened from a fence, whichever is later,\nis at least `min`. Never matches when the age is unknown."}]})";

// Rule body: "template" is the only property left out of "required", and its type allows null as
// well as a string; target, conditions and class come in through $ref.
const std::string kRuleBody = R"({"type":"object","properties":{
  "id":{"type":"string","format":"uuid"},
  "name":{"type":"string"},
  "enabled":{"type":"boolean"},
  "target":{"$ref":"#/$defs/Target"},
  "allOf":{"type":"array","items":{"$ref":"#/$defs/Cond"},"description":"All conditions must hold (AND)."},
  "priorityClass":{"$ref":"#/$defs/Class"},
  "template":{"type":["string","null"],"description":"The \"快速添加\" template this rule came from (see [`Template::key`]), so the template\nis offered once even after the user renames the rule."}},
  "required":["id","name","enabled","target","allOf","priorityClass"]})";

// RuleSet body; it refers to Target and Rule by $ref, so its root document must carry both and
// every definition they reach.
const std::string kRuleSetBody = R"({"type":"object","properties":{
  "defaultTarget":{"$ref":"#/$defs/Target"},
  "keepUpdated":{"type":"boolean"},
  "list":{"type":"array","items":{"$ref":"#/$defs/Rule"},"description":"Ordered; the first matching rule wins (after class ordering)."}},
  "required":["defaultTarget","keepUpdated","list"]})";

// A root document: the body with title, $schema and $defs added.
std::string document(const std::string& body, const char* title, const std::string& defs) {
  // Works on a copy. The body must end with its closing brace and no trailing whitespace, because
  // that last character is dropped and the extra members are appended before a new closing brace.
  std::string doc = body;
  doc.pop_back();  // the closing brace of the body
  doc += R"(,"title":")";
  doc += title;
  // Closes the $defs object and then the root object; defs is a comma-separated list of
  // "Name":{...} members inserted exactly as given.
  doc += R"(","$schema":"https://json-schema.org/draft/2020-12/schema","$defs":{)" + defs + "}}";
  return doc;
}

// Each root document embeds the definitions its body reaches: the Cond document needs Origin,
// StrOp and TypeCategory, the Rule document adds Class, Cond and Target, and the RuleSet document
// adds Rule on top of those.
TEST(RulesSchema, RootDocuments) {
  const std::string cond_defs = kOrigin + "," + kStrOp + "," + kTypeCategory;
  // Cond appears here as a named definition because in the Rule document it is referenced, not the
  // root.
  const std::string rule_defs = kClass + ",\"Cond\":" + kCondBody + "," + cond_defs + "," + kTarget;
  const std::string rule_set_defs = rule_defs + ",\"Rule\":" + kRuleBody;
  // The expected side goes through canonical() first, so the layout of the k* strings, line breaks
  // included, takes no part in the comparison.
  EXPECT_EQ(dump(root_schema_cond()), canonical(document(kCondBody, "Cond", cond_defs)));
  EXPECT_EQ(dump(root_schema_rule()), canonical(document(kRuleBody, "Rule", rule_defs)));
  EXPECT_EQ(dump(root_schema_rule_set()), canonical(document(kRuleSetBody, "RuleSet", rule_set_defs)));
}

TEST(RulesSchema, DocumentShapes) {
  // The Cond document: no top-level type, no "Cond" definition.
  Value cond = root_schema_cond();
  // find returns nullptr for a missing key, so this checks that the Cond root is a bare oneOf with
  // no "type" member.
  EXPECT_EQ(cond.find("type"), nullptr);
  // The root is the Cond body itself, so it is not repeated under $defs.
  EXPECT_EQ(cond.find("$defs")->find("Cond"), nullptr);
  // The RuleSet document lists its seven definitions once each.
  Value set = root_schema_rule_set();
  std::string names;
  // Each key is followed by one space, hence the trailing space in the expected string; the
  // expected names are in alphabetical order, the order this iteration must yield.
  for (const auto& [k, _] : set.find("$defs")->as_object()) names += k + " ";
  EXPECT_EQ(names, "Class Cond Origin Rule StrOp Target TypeCategory ");
}

// A builder shared across calls records each named type once and hands back a $ref to it,
// whichever call reached the type first.
TEST(RulesSchema, SharedDefinitionsInAnotherDocument) {
  // Another document that reaches the rule set carries the same definitions,
  // and one that references Origin first shares the same entry.
  rared::json::SchemaBuilder b;
  // Origin is recorded first, on its own; the later RuleSet call reaches it again and must reuse
  // that entry.
  EXPECT_EQ(dump(rared::json::schema_of<Origin>(b)), canonical(R"({"$ref":"#/$defs/Origin"})"));
  EXPECT_EQ(dump(rared::json::schema_of<RuleSet>(b)), canonical(R"({"$ref":"#/$defs/RuleSet"})"));
  EXPECT_EQ(dump(rared::json::schema_of<Target>(b)), canonical(R"({"$ref":"#/$defs/Target"})"));
  // Eight entries: the seven definitions of the RuleSet document plus RuleSet itself.
  EXPECT_EQ(b.definitions().size(), 8u);
  // The stored RuleSet definition is the bare body, without the title, $schema and $defs that only
  // a root document carries.
  EXPECT_EQ(dump(b.definitions().find("RuleSet")->second), canonical(kRuleSetBody));
  const std::string vec_tc = R"({"type":"array","items":{"$ref":"#/$defs/TypeCategory"}})";
  // A vector comes back inline as an array whose items refer to the element's definition, not as a
  // $ref of its own.
  EXPECT_EQ(dump(rared::json::schema_of<std::vector<TypeCategory>>(b)), canonical(vec_tc));
}

}  // namespace
