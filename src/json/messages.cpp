/*
 * Builds the fixed-form failure texts by joining pieces. describe_found names a found value by its
 * kind and quotes integers, floats and strings.
 */
#include "json/messages.h"

#include <initializer_list>

#include "json/writer.h"
#include "platform/text.h"

namespace rared::json {

namespace {

std::string join(std::initializer_list<std::string_view> parts) {
  std::string m;
  for (std::string_view p : parts) m += p;
  return m;
}

}  // namespace

std::string invalid_type(std::string_view found, std::string_view expected) {
  return join({"invalid type: ", found, ", expected ", expected});
}

std::string invalid_value(std::string_view found, std::string_view expected) {
  return join({"invalid value: ", found, ", expected ", expected});
}

std::string invalid_length(std::size_t n, std::string_view expected) {
  return join({"invalid length ", std::to_string(n), ", expected ", expected});
}

std::string missing_field(std::string_view key) { return join({"missing field `", key, "`"}); }

std::string duplicate_field(std::string_view key) { return join({"duplicate field `", key, "`"}); }

// An empty list gives an empty string; three or more names give "one of `a`, `b`, `c`".
std::string one_of(std::span<const std::string_view> names) {
  if (names.empty()) return {};
  if (names.size() == 1) return join({"`", names[0], "`"});
  if (names.size() == 2) return join({"`", names[0], "` or `", names[1], "`"});
  std::string m = "one of ";
  for (std::size_t i = 0; i < names.size(); ++i) m += join({i > 0 ? ", `" : "`", names[i], "`"});
  return m;
}

std::string unknown_variant(std::string_view name, std::span<const std::string_view> names) {
  // With no variants, the message says so instead of ending in an empty expectation.
  if (names.empty()) return join({"unknown variant `", name, "`, there are no variants"});
  return join({"unknown variant `", name, "`, expected ", one_of(names)});
}

std::string describe_found(const Value& v) {
  switch (v.kind()) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return v.as_bool() ? "boolean `true`" : "boolean `false`";
    case Kind::Int:
      return join({"integer `", std::to_string(v.as_i64()), "`"});
    // UInt is printed through as_u64, so values above the signed range keep their digits.
    case Kind::UInt:
      return join({"integer `", std::to_string(v.as_u64()), "`"});
    case Kind::Float:
      return join({"floating point `", format_f64(v.as_f64()), "`"});
    case Kind::String:
      // Strings are quoted by platform::quoted_text, with NUL shown as a backslash-zero escape.
      return join({"string ", platform::quoted_text(v.as_string(), platform::QuotedNul::backslash_zero)});
    case Kind::Array:
      return "sequence";
    case Kind::Object:
      return "map";
  }
  // Reached only if kind() returns a value outside the listed kinds.
  return "null";
}

}  // namespace rared::json
