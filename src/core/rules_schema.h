#pragma once
// JSON Schemas of the rule records. rule_json_schema builds the record's own
// schema (its definition body); target_subschema returns the reference and
// adds the definition to the document on first use.

#include "core/json_decl.h"
#include "core/rules.h"
#include "json/schema.h"

namespace rared::core {

json::Value rule_json_schema(json::SchemaBuilder& b);
json::Value target_subschema(json::SchemaBuilder& b);

// The documents printed by `describe --schema RuleSet|Rule|Cond`.
json::Value root_schema_rule_set();
json::Value root_schema_rule();
json::Value root_schema_cond();

}  // namespace rared::core

// Target and Cond have hand-written codecs; as member types of other records
// they yield references to their definitions. The other rule records are
// declared with the record machinery and need nothing here.
namespace rared::json {
RARED_CORE_NAMED_SCHEMA(Target)
RARED_CORE_NAMED_SCHEMA(Cond)
}  // namespace rared::json
