/*
 * Builds the JSON Schemas of the rule records by hand with the schema kit. Small string-enum
 * schemas and the Cond and NormGeometry shapes are registered under names through
 * SchemaBuilder::subschema. The Rule and RuleSet object schemas refer to those named pieces. The
 * root functions wrap a record's builder into a whole schema document.
 */
#include "core/schemas_tmp.h"

namespace rared::core {

namespace k = ipc::kit;
using json::Value;

namespace {
// A string schema whose enum lists the given names in order.
Value str_enum(std::initializer_list<const char*> names) {
  Value s = k::typed("string");
  Value e = Value::array();
  for (const char* n : names) e.push(n);
  s.set("enum", e);
  return s;
}
Value cls(SchemaBuilder&) { return str_enum({"type", "name", "time", "custom", "target"}); }
Value tc(SchemaBuilder&) { return str_enum({"programs"}); }
Value strop(SchemaBuilder&) { return str_enum({"contains"}); }
Value origin(SchemaBuilder&) { return str_enum({"userDesktop", "publicDesktop", "namespace"}); }
Value target(SchemaBuilder&) { return str_enum({"inbox"}); }
// One oneOf with three object schemas, each with only a value property: an array of TypeCategory,
// a StrOp, or an Origin.
Value cond(SchemaBuilder& b) {
  Value s = Value::object();
  Value one = Value::array();
  Value a = k::typed("object");
  k::insert_property(a, "value", false, k::schema_array(b.subschema("TypeCategory", tc)));
  one.push(a);
  Value c = k::typed("object");
  k::insert_property(c, "value", false, b.subschema("StrOp", strop));
  one.push(c);
  Value d = k::typed("object");
  k::insert_property(d, "value", false, b.subschema("Origin", origin));
  one.push(d);
  s.set("oneOf", one);
  return s;
}
Value anchor(SchemaBuilder&) {
  return str_enum({"leftTop", "leftBottom", "leftVCenter", "rightTop", "rightBottom", "rightVCenter",
                   "hCenterTop", "hCenterBottom", "center"});
}
// A monitor name, six f32 fields and an anchor drawn from the nine Anchor names.
Value norm_geometry(SchemaBuilder& b) {
  Value s = k::typed("object");
  k::insert_property(s, "monitor", false, k::schema_string());
  for (const char* key : {"x", "y", "w", "h", "workW", "workH"}) k::insert_property(s, key, false, k::schema_f32());
  k::insert_property(s, "anchor", false, b.subschema("Anchor", anchor));
  s.set("description", "Fence geometry relative to a monitor's work area, in DIPs (plan §7.4).");
  return s;
}
}  // namespace

// target and allOf come from the shared Target and Cond builders, and priorityClass from the named
// Class enum, so Rule and RuleSet use the same pieces. Only template is nullable.
Value rule_json_schema(SchemaBuilder& b) {
  Value s = k::typed("object");
  k::insert_property(s, "id", false, k::schema_uuid());
  k::insert_property(s, "name", false, k::schema_string());
  k::insert_property(s, "enabled", false, k::schema_bool());
  k::insert_property(s, "target", false, target_subschema(b));
  k::insert_property(s, "allOf", false, vec_of_cond_json_schema(b));
  k::insert_property(s, "priorityClass", false, b.subschema("Class", cls));
  k::insert_property(s, "template", true, k::nullable(k::schema_string()));
  return s;
}
// list holds Rule schemas through the named Rule sub-schema, built by rule_json_schema.
Value rule_set_json(SchemaBuilder& b) {
  Value s = k::typed("object");
  k::insert_property(s, "defaultTarget", false, target_subschema(b));
  k::insert_property(s, "keepUpdated", false, k::schema_bool());
  k::insert_property(s, "list", false, k::schema_array(b.subschema("Rule", rule_json_schema)));
  return s;
}
Value rule_set_subschema(SchemaBuilder& b) { return b.subschema("RuleSet", rule_set_json); }
Value target_subschema(SchemaBuilder& b) { return b.subschema("Target", target); }
Value vec_of_cond_json_schema(SchemaBuilder& b) { return k::schema_array(b.subschema("Cond", cond)); }
Value norm_geometry_subschema(SchemaBuilder& b) { return b.subschema("NormGeometry", norm_geometry); }
// Each root document is named after its record and built from the same builder its sub-schema
// uses.
Value root_schema_rule_set() { return k::root_schema_document("RuleSet", rule_set_json); }
Value root_schema_rule() { return k::root_schema_document("Rule", rule_json_schema); }
Value root_schema_cond() { return k::root_schema_document("Cond", cond); }

}  // namespace rared::core
