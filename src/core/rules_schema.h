#pragma once
// JSON Schemas of the rule records. Each *_json_schema builds a record's own
// schema (its definition body); the *_subschema functions return the reference
// and add the definition to the document on first use.

#include <string_view>

#include "core/rules.h"
#include "json/schema.h"

namespace rared::core {

std::string_view rule_set_schema_name();
std::string_view rule_schema_name();
std::string_view cond_schema_name();
std::string_view target_schema_name();
std::string_view class_schema_name();
std::string_view type_category_schema_name();
std::string_view str_op_schema_name();

json::Value rule_set_json_schema(json::SchemaBuilder& b);
json::Value rule_json_schema(json::SchemaBuilder& b);
json::Value cond_json_schema(json::SchemaBuilder& b);
json::Value target_json_schema(json::SchemaBuilder& b);
json::Value class_json_schema(json::SchemaBuilder& b);
json::Value type_category_json_schema(json::SchemaBuilder& b);
json::Value str_op_json_schema(json::SchemaBuilder& b);

json::Value rule_set_subschema(json::SchemaBuilder& b);
json::Value rule_subschema(json::SchemaBuilder& b);
json::Value cond_subschema(json::SchemaBuilder& b);
json::Value target_subschema(json::SchemaBuilder& b);
json::Value class_subschema(json::SchemaBuilder& b);
json::Value type_category_subschema(json::SchemaBuilder& b);
json::Value str_op_subschema(json::SchemaBuilder& b);

// Array schemas whose items reference "Rule", "Cond" or "TypeCategory".
json::Value vec_of_rule_json_schema(json::SchemaBuilder& b);
json::Value vec_of_cond_json_schema(json::SchemaBuilder& b);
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
