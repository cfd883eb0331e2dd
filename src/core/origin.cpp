/*
 * Exposes Origin's name table, JSON codec and schema through plain functions that forward to the
 * json templates.
 */
#include "core/origin.h"

#include "core/names.h"

namespace rared::core {

std::string_view origin_name(Origin o) { return enum_name(o, kOriginNames); }

// Matching is exact, so "UserDesktop" fails; only "userDesktop", "publicDesktop" and "namespace"
// succeed.
Result<Origin> origin_from_bytes(std::string_view name) { return enum_from_name<Origin>(name, kOriginNames); }

bool origin_from_json(json::Reader& r, Origin& out) { return json::Codec<Origin>::read(r, out); }

// Reads from an already parsed json::Value, and on failure leaves its message in error rather than
// in a Result.
bool origin_from_buffered(const json::Value& v, Origin& out, std::string& error) {
  return json::Codec<Origin>::from_value(v, out, error);
}

std::string_view origin_schema_name() { return json::Enum<Origin>::name; }

json::Value origin_json_schema(json::SchemaBuilder& b) { return json::enum_json_schema<Origin>(b); }

json::Value origin_subschema(json::SchemaBuilder& b) { return json::schema_of<Origin>(b); }

}  // namespace rared::core
