#pragma once
// Schemas of a fence's stored geometry: "NormGeometry" and the "Anchor" it
// refers to. The configuration's fences and the reply's FenceDto share them.

#include <array>
#include <string_view>

#include "json/schema.h"

namespace rared::core {

inline constexpr std::array<std::string_view, 9> kAnchorNames = {
    "leftTop",     "leftBottom",  "leftVCenter",   "rightTop", "rightBottom",
    "rightVCenter", "hCenterTop", "hCenterBottom", "center"};

std::string_view norm_geometry_schema_name();
std::string_view anchor_schema_name();
json::Value norm_geometry_json_schema(json::SchemaBuilder& b);
json::Value anchor_json_schema(json::SchemaBuilder& b);
json::Value norm_geometry_subschema(json::SchemaBuilder& b);
json::Value anchor_subschema(json::SchemaBuilder& b);

}  // namespace rared::core
