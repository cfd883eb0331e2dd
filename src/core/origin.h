#pragma once
// Where a desktop item lives. Shared by the configuration's items and the rule
// condition "origin".

#include <array>
#include <cstdint>
#include <string_view>

#include "json/schema.h"
#include "platform/result.h"

namespace rared::core {

enum class Origin : std::uint8_t { UserDesktop, PublicDesktop, Namespace };

inline constexpr std::array<std::string_view, 3> kOriginNames = {"userDesktop", "publicDesktop", "namespace"};

std::string_view origin_name(Origin o);
// The name match shared by the readers; fails with the unknown-variant message.
Result<Origin> origin_from_bytes(std::string_view name);

// Schema: the definition "Origin", a string enum without description.
std::string_view origin_schema_name();
json::Value origin_json_schema(json::SchemaBuilder& b);
json::Value origin_subschema(json::SchemaBuilder& b);

}  // namespace rared::core

template <>
struct rared::json::SchemaOf<rared::core::Origin> : NamedSchema<SchemaOf<rared::core::Origin>> {
  static constexpr std::string_view name = "Origin";
  static Value json_schema(SchemaBuilder& b) { return rared::core::origin_json_schema(b); }
};
