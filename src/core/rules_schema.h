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

// Member types of the rule records, for declaration-driven schemas of other
// records (a member of type Target yields a reference to "Target").
#define RARED_RULES_NAMED_SCHEMA(Type, fn_name, fn_schema)                                     \
  template <>                                                                                  \
  struct rared::json::SchemaOf<rared::core::Type> : NamedSchema<SchemaOf<rared::core::Type>> { \
    static constexpr std::string_view name = fn_name;                                          \
    static Value json_schema(SchemaBuilder& b) { return rared::core::fn_schema(b); }           \
  };
RARED_RULES_NAMED_SCHEMA(RuleSet, "RuleSet", rule_set_json_schema)
RARED_RULES_NAMED_SCHEMA(Rule, "Rule", rule_json_schema)
RARED_RULES_NAMED_SCHEMA(Cond, "Cond", cond_json_schema)
RARED_RULES_NAMED_SCHEMA(Target, "Target", target_json_schema)
RARED_RULES_NAMED_SCHEMA(Class, "Class", class_json_schema)
RARED_RULES_NAMED_SCHEMA(TypeCategory, "TypeCategory", type_category_json_schema)
RARED_RULES_NAMED_SCHEMA(StrOp, "StrOp", str_op_json_schema)
#undef RARED_RULES_NAMED_SCHEMA
