#include "json/messages.h"

#include "json/writer.h"
#include "platform/text.h"

namespace rared::json {

std::string invalid_type(std::string_view found, std::string_view expected) {
  std::string m = "invalid type: ";
  m += found;
  m += ", expected ";
  m += expected;
  return m;
}

std::string invalid_value(std::string_view found, std::string_view expected) {
  std::string m = "invalid value: ";
  m += found;
  m += ", expected ";
  m += expected;
  return m;
}

std::string invalid_length(std::size_t n, std::string_view expected) {
  std::string m = "invalid length ";
  m += std::to_string(n);
  m += ", expected ";
  m += expected;
  return m;
}

std::string missing_field(std::string_view key) {
  std::string m = "missing field `";
  m += key;
  m += '`';
  return m;
}

std::string duplicate_field(std::string_view key) {
  std::string m = "duplicate field `";
  m += key;
  m += '`';
  return m;
}

std::string one_of(std::span<const std::string_view> names) {
  std::string m;
  if (names.empty()) return m;
  if (names.size() <= 2) {
    m += '`';
    m += names[0];
    m += '`';
    if (names.size() == 2) {
      m += " or `";
      m += names[1];
      m += '`';
    }
    return m;
  }
  m = "one of ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) m += ", ";
    m += '`';
    m += names[i];
    m += '`';
  }
  return m;
}

std::string unknown_variant(std::string_view name, std::span<const std::string_view> names) {
  std::string m = "unknown variant `";
  m += name;
  if (names.empty()) {
    m += "`, there are no variants";
    return m;
  }
  m += "`, expected ";
  m += one_of(names);
  return m;
}

std::string describe_integer(std::int64_t i) {
  std::string m = "integer `";
  m += std::to_string(i);
  m += '`';
  return m;
}
std::string describe_unsigned(std::uint64_t u) {
  std::string m = "integer `";
  m += std::to_string(u);
  m += '`';
  return m;
}
std::string describe_float(double d) {
  std::string m = "floating point `";
  m += format_f64(d);
  m += '`';
  return m;
}
std::string describe_string(std::string_view s) {
  std::string m = "string ";
  m += platform::quoted_text(s, platform::QuotedNul::backslash_zero);
  return m;
}

std::string describe_found(const Value& v) {
  switch (v.kind()) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return v.as_bool() ? "boolean `true`" : "boolean `false`";
    case Kind::Int:
      return describe_integer(v.as_i64());
    case Kind::UInt:
      return describe_unsigned(v.as_u64());
    case Kind::Float:
      return describe_float(v.as_f64());
    case Kind::String:
      return describe_string(v.as_string());
    case Kind::Array:
      return "sequence";
    case Kind::Object:
      return "map";
  }
  return "null";
}

}  // namespace rared::json
