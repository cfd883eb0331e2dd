#include "core/origin.h"

#include "core/names.h"

namespace rared::core {

std::string_view origin_name(Origin o) { return enum_name(o, kOriginNames); }

Result<Origin> origin_from_bytes(std::string_view name) { return enum_from_name<Origin>(name, kOriginNames); }

std::string_view origin_schema_name() { return "Origin"; }

json::Value origin_json_schema(json::SchemaBuilder&) { return json::string_enum_schema(kOriginNames); }

json::Value origin_subschema(json::SchemaBuilder& b) { return b.subschema(origin_schema_name(), origin_json_schema); }

}  // namespace rared::core
