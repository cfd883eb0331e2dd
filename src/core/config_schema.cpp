// JSON Schemas of the configuration records. Records and enumerations are
// described from their declarations (config_json.h); what is written here is
// only what a declaration cannot say: the shapes of the hand-written codecs
// and one default published at full width.

#include "core/config_schema.h"

#include "core/config_json.h"
#include "core/rules_schema.h"

namespace rared::json {

Value SchemaOf<core::Settings>::json_schema(SchemaBuilder& b) {
  return record_json_schema<core::Settings>(b, [](std::string_view key, Value& member) {
    if (key != "icons") return;
    // The default strength is the 32-bit value, published at full width.
    const core::IconSettings d;
    Value def = Value::object();
    def.set("tintRgb", nullptr);
    def.set("tintStrength", Value(static_cast<double>(d.tint_strength)));
    def.set("chameleon", d.chameleon);
    member.set("default", std::move(def));
  });
}

// Only `acrylic` is offered; the older names still read but are not published.
Value SchemaOf<core::Backdrop>::json_schema(SchemaBuilder&) {
  EnumSchema e;
  e.unit("acrylic", "One material for all fences. Older configurations and snapshots still load.");
  return e.finish();
}

Value SchemaOf<core::AssignedBy>::json_schema(SchemaBuilder&) {
  EnumSchema e;
  e.unit("user");
  e.data("rule", uuid_schema());
  e.unit("migration");
  return e.finish();
}

Value SchemaOf<core::ItemKey>::json_schema(SchemaBuilder&) {
  return EnumSchema()
      .data("path", string_schema(), "Lower-cased, normalized absolute path.")
      .data("pidl", string_schema(), "Base64 PIDL for namespace items (later).")
      .finish();
}

Value SchemaOf<core::IconKey>::json_schema(SchemaBuilder& b) {
  return EnumSchema()
      .data("byExt", string_schema(), "Icon shared by extension (documents, most files).")
      .data("byContent", record_json_schema<core::ByContent>(b),
            "Icon specific to this file (.exe, .lnk, .ico, folders with custom icons, images).")
      .finish();
}

// Internally tagged: `kind` goes first, the folder's members stand beside it.
Value SchemaOf<core::ItemSourceSpec>::json_schema(SchemaBuilder&) {
  Value desktop = tagged_variant_schema("kind", "desktop");
  Value folder = tagged_variant_schema("kind", "folder");
  insert_property(folder, "path", false, string_schema());
  Value recursive = bool_schema();
  insert_default(recursive, Value(false));
  insert_property(folder, "recursive", true, std::move(recursive));
  Value filter = nullable(string_schema());
  insert_default(filter, Value(nullptr));
  insert_property(folder, "filter", true, std::move(filter));
  Value s = Value::object();
  s.set("oneOf", Value::array({std::move(desktop), std::move(folder)}));
  return s;
}

Value SchemaOf<core::ItemTable>::build(SchemaBuilder& b) {
  Value s = Value::object();
  s.set("type", Value("object"));
  s.set("additionalProperties", schema_of<core::Item>(b));
  return s;
}

}  // namespace rared::json

namespace rared::core {

using json::SchemaBuilder;
using json::Value;

Value norm_geometry_subschema(SchemaBuilder& b) { return json::schema_of<NormGeometry>(b); }

Value root_schema_config() { return json::root_schema_document("Config", json::record_json_schema<Config>); }
Value root_schema_settings() { return json::root_schema_document("Settings", json::SchemaOf<Settings>::json_schema); }
Value root_schema_fence() { return json::root_schema_document("Fence", json::record_json_schema<Fence>); }

}  // namespace rared::core
