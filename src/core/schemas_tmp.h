#pragma once
// TEMPORARY placeholders for the rule and configuration schemas, until the
// rules model and the configuration model provide them.

#include "ipc/schema_kit.h"

namespace rared::core {

using SchemaBuilder = ipc::kit::SchemaBuilder;

json::Value rule_json_schema(SchemaBuilder& b);
json::Value rule_set_subschema(SchemaBuilder& b);
json::Value target_subschema(SchemaBuilder& b);
json::Value vec_of_cond_json_schema(SchemaBuilder& b);
json::Value norm_geometry_subschema(SchemaBuilder& b);
json::Value root_schema_rule_set();
json::Value root_schema_rule();
json::Value root_schema_cond();

}  // namespace rared::core
