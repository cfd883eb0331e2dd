/*
 * Builds the JSON Schemas of NormGeometry and its Anchor, and hands each builder function to
 * SchemaBuilder::subschema under a fixed name.
 */
#include "core/geometry_schema.h"

namespace rared::core {

std::string_view norm_geometry_schema_name() { return "NormGeometry"; }
std::string_view anchor_schema_name() { return "Anchor"; }

json::Value norm_geometry_json_schema(json::SchemaBuilder& b) {
  json::Value s = json::record_schema();
  json::insert_property(s, "monitor", false, json::string_schema());
  // The six numbers x, y, w, h, workW and workH all share the 32-bit float schema.
  for (std::string_view key : {"x", "y", "w", "h", "workW", "workH"})
    json::insert_property(s, key, false, json::f32_schema());
  // Anchor goes through anchor_subschema, so the geometry record uses the named Anchor schema
  // rather than building the enum inline.
  json::insert_property(s, "anchor", false, anchor_subschema(b));
  json::insert_description(s, "Fence geometry relative to a monitor's work area, in DIPs (plan §7.4).");
  return s;
}

// The enum lists the nine kAnchorNames in their declared order.
json::Value anchor_json_schema(json::SchemaBuilder&) { return json::string_enum_schema(kAnchorNames); }

json::Value norm_geometry_subschema(json::SchemaBuilder& b) {
  return b.subschema(norm_geometry_schema_name(), norm_geometry_json_schema);
}

json::Value anchor_subschema(json::SchemaBuilder& b) { return b.subschema(anchor_schema_name(), anchor_json_schema); }

}  // namespace rared::core
