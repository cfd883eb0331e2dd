#include "json/messages.h"

#include "json/writer.h"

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
  m += debug_quote(s);
  return m;
}

std::string describe_found(const Value& v) {
  switch (v.kind()) {
    case Kind::Null: return "null";
    case Kind::Bool: return v.as_bool() ? "boolean `true`" : "boolean `false`";
    case Kind::Int: return describe_integer(v.as_i64());
    case Kind::UInt: return describe_unsigned(v.as_u64());
    case Kind::Float: return describe_float(v.as_f64());
    case Kind::String: return describe_string(v.as_string());
    case Kind::Array: return "sequence";
    case Kind::Object: return "map";
  }
  return "null";
}

namespace {

// Characters shown as \u{..} escapes: controls, invisible format characters,
// combining marks (they would join the quotation mark), private-use and
// non-characters.
bool shown_escaped(std::uint32_t cp) {
  if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return true;
  if (cp == 0xAD || (cp >= 0x300 && cp <= 0x36F)) return true;
  if (cp >= 0x200B && cp <= 0x200F) return true;
  if (cp >= 0x2028 && cp <= 0x202E) return true;
  if (cp >= 0x2060 && cp <= 0x206F) return true;
  if (cp >= 0xD800 && cp <= 0xDFFF) return true;
  if (cp >= 0xE000 && cp <= 0xF8FF) return true;
  if (cp >= 0xFE00 && cp <= 0xFE0F) return true;
  if (cp == 0xFEFF || (cp >= 0xFFF9 && cp <= 0xFFFF)) return true;
  if (cp >= 0xE0000 && cp <= 0xE0FFF) return true;
  if (cp >= 0xF0000) return true;
  if ((cp & 0xFFFE) == 0xFFFE) return true;
  return false;
}

void append_hex_escape(std::string& out, std::uint32_t cp) {
  static constexpr char hex[] = "0123456789abcdef";
  char buf[8];
  int n = 0;
  do {
    buf[n++] = hex[cp & 0xF];
    cp >>= 4;
  } while (cp != 0);
  out += "\\u{";
  while (n > 0) out += buf[--n];
  out += '}';
}

}  // namespace

std::string debug_quote(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + len > s.size()) len = 1;
    std::uint32_t cp = len == 1 ? c : (c & (0x7F >> len));
    for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    switch (cp) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case 0: out += "\\0"; break;
      default:
        if (shown_escaped(cp)) {
          append_hex_escape(out, cp);
        } else {
          out.append(s.substr(i, len));
        }
    }
    i += len;
  }
  out += '"';
  return out;
}

}  // namespace rared::json
