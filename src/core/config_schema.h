#pragma once
// JSON Schemas of the configuration records (draft 2020-12). The root_schema_*
// functions give the documents of `describe --schema Config|Settings|Fence`,
// built afresh on every call.

#include "json/schema.h"
#include "json/value.h"

namespace rared::core {

json::Value root_schema_config();
json::Value root_schema_settings();
json::Value root_schema_fence();

// The reference to NormGeometry, adding its definition on first use; the
// FenceDto schema holds one.
json::Value norm_geometry_subschema(json::SchemaBuilder& b);

}  // namespace rared::core
