#pragma once
// Where a desktop item lives. Shared by the configuration's items and the rule
// condition "origin".

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "json/reader.h"
#include "json/record.h"
#include "json/schema.h"
#include "platform/result.h"

namespace rared::core {

enum class Origin : std::uint8_t { UserDesktop, PublicDesktop, Namespace };

inline constexpr std::array<std::string_view, 3> kOriginNames = {"userDesktop", "publicDesktop", "namespace"};

std::string_view origin_name(Origin o);
// The name match shared by the readers; fails with the unknown-variant message.
Result<Origin> origin_from_bytes(std::string_view name);

// Reads an Origin at the reader's position: the name as a string, or an
// object whose only member is the name holding null. On failure the reader
// holds the message and position.
bool origin_from_json(json::Reader& r, Origin& out);
// Decodes an Origin from a value held in memory: a string, or a one-member
// object whose value is null or {}. ERROR receives the message (no position).
bool origin_from_buffered(const json::Value& v, Origin& out, std::string& error);

// Schema: the definition "Origin", a string enum without description.
std::string_view origin_schema_name();
json::Value origin_json_schema(json::SchemaBuilder& b);
json::Value origin_subschema(json::SchemaBuilder& b);

}  // namespace rared::core

template <>
struct rared::json::Enum<rared::core::Origin> {
  static constexpr std::string_view name = "Origin";
  static constexpr const auto& names = rared::core::kOriginNames;
};
