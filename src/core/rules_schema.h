#pragma once
// JSON Schemas of the rule records. rule_json_schema builds the record's own
// schema (its definition body); the *_subschema functions return the reference
// and add the definition to the document on first use.

#include <string_view>

#include "core/rules.h"
#include "json/schema.h"

namespace rared::core {

json::Value rule_json_schema(json::SchemaBuilder& b);
json::Value cond_json_schema(json::SchemaBuilder& b);
json::Value target_json_schema(json::SchemaBuilder& b);

json::Value rule_set_subschema(json::SchemaBuilder& b);
json::Value target_subschema(json::SchemaBuilder& b);

// An array schema whose items reference "TypeCategory".
json::Value vec_of_type_category_json_schema(json::SchemaBuilder& b);

// The documents printed by `describe --schema RuleSet|Rule|Cond`.
json::Value root_schema_rule_set();
json::Value root_schema_rule();
json::Value root_schema_cond();

}  // namespace rared::core

// Target and Cond have hand-written codecs; as member types of other records
// they yield references to their definitions. The other rule records are
// declared with the record machinery and need nothing here.
template <>
struct rared::json::SchemaOf<rared::core::Target> : NamedSchema<SchemaOf<rared::core::Target>> {
  static constexpr std::string_view name = "Target";
  static Value json_schema(SchemaBuilder& b) { return rared::core::target_json_schema(b); }
};
template <>
struct rared::json::SchemaOf<rared::core::Cond> : NamedSchema<SchemaOf<rared::core::Cond>> {
  static constexpr std::string_view name = "Cond";
  static Value json_schema(SchemaBuilder& b) { return rared::core::cond_json_schema(b); }
};
