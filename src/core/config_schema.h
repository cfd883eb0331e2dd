#pragma once
// JSON Schemas of the configuration records (draft 2020-12). Each
// *_json_schema builds a definition body into the builder; each *_subschema
// returns the reference, adding the definition on first use. The root_schema_*
// functions give the documents of `describe --schema Config|Settings|Fence`,
// built afresh on every call.

#include <string_view>

#include "json/schema.h"
#include "json/value.h"

namespace rared::core {

json::Value root_schema_config();
json::Value root_schema_settings();
json::Value root_schema_fence();

json::Value config_json_schema(json::SchemaBuilder& b);
json::Value settings_json_schema(json::SchemaBuilder& b);
json::Value fence_json_schema(json::SchemaBuilder& b);

// Used by the FenceDto schema, which holds a NormGeometry.
json::Value norm_geometry_subschema(json::SchemaBuilder& b);

// Turns a variant's schema into an object that carries the tag `kind`: the
// type becomes "object", `kind` joins the properties as the constant TAG and
// goes first in "required". Nothing else is added, so other members may stand
// beside the tag.
void apply_kind_tag_to_variant_schema(json::Value& schema, std::string_view tag);

}  // namespace rared::core
