#include "ipc/rect_json.h"

#include <array>
#include <cstdint>
#include <limits>

#include "json/writer.h"

namespace rared::ipc {

void serialize_rect_json(const Rect& rect, std::string& out) {
  json::ObjectWriter w(out);
  json::append_i64(w.key("x"), rect.x);
  json::append_i64(w.key("y"), rect.y);
  json::append_i64(w.key("w"), rect.w);
  json::append_i64(w.key("h"), rect.h);
  w.end();
}

json::Value rect_to_json_value(const Rect& rect) {
  json::Value out = json::Value::object();
  out.set("x", rect.x);
  out.set("y", rect.y);
  out.set("w", rect.w);
  out.set("h", rect.h);
  return out;
}

namespace {

// How a reader error names the value it found.
std::string describe_found_value(const json::Value& v) {
  switch (v.kind()) {
    case json::Kind::Null: return "null";
    case json::Kind::Bool: return v.as_bool() ? "boolean `true`" : "boolean `false`";
    case json::Kind::Int: return "integer `" + std::to_string(v.as_i64()) + "`";
    case json::Kind::UInt: return "integer `" + std::to_string(v.as_u64()) + "`";
    case json::Kind::Float: return "floating point `" + json::format_f64(v.as_f64()) + "`";
    case json::Kind::Array: return "sequence";
    case json::Kind::Object: return "map";
    case json::Kind::String: break;
  }
  std::string out = "string \"";
  for (unsigned char c : v.as_string()) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\0': out += "\\0"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          static constexpr char hex[] = "0123456789abcdef";
          out += "\\u{";
          if (c >= 0x10) out += hex[c >> 4];
          out += hex[c & 0xF];
          out += '}';
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

rared::Result<std::int32_t, std::string> read_i32(const json::Value& v) {
  if (!v.is_int()) {
    return rared::fail("invalid type: " + describe_found_value(v) + ", expected i32");
  }
  const bool fits = v.kind() == json::Kind::Int
                        ? v.as_i64() >= std::numeric_limits<std::int32_t>::min()
                        : v.as_u64() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
  if (!fits) {
    return rared::fail("invalid value: " + describe_found_value(v) + ", expected i32");
  }
  return static_cast<std::int32_t>(v.as_i64());
}

}  // namespace

rared::Result<Rect, std::string> rect_from_json_value(const json::Value& value) {
  // Faults are reported in the order a single pass meets them: a bad
  // coordinate before a wrong length or a missing member.
  std::array<std::int32_t, 4> coords{};
  if (value.is_array()) {
    const json::Array& a = value.as_array();
    for (std::size_t i = 0; i < a.size() && i < 4; ++i) {
      auto c = read_i32(a[i]);
      if (!c) return rared::fail(std::move(c).error());
      coords[i] = *c;
    }
    if (a.size() < 4) {
      return rared::fail("invalid length " + std::to_string(a.size()) + ", expected struct Rect with 4 elements");
    }
    if (a.size() > 4) {
      return rared::fail("invalid length " + std::to_string(a.size()) + ", expected fewer elements in array");
    }
  } else if (value.is_object()) {
    static constexpr std::array<std::string_view, 4> names = {"x", "y", "w", "h"};
    std::array<bool, 4> seen{};
    for (const auto& [key, member] : value.as_object()) {
      for (std::size_t i = 0; i < 4; ++i) {
        if (key != names[i]) continue;
        auto c = read_i32(member);
        if (!c) return rared::fail(std::move(c).error());
        coords[i] = *c;
        seen[i] = true;
      }
    }
    for (std::size_t i = 0; i < 4; ++i) {
      if (!seen[i]) return rared::fail("missing field `" + std::string(names[i]) + "`");
    }
  } else {
    return rared::fail("invalid type: " + describe_found_value(value) + ", expected " +
                       std::string(expecting_struct_rect));
  }
  return Rect{coords[0], coords[1], coords[2], coords[3]};
}

}  // namespace rared::ipc
