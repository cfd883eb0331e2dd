#pragma once
// Writing JSON text: printed output (sorted members, pretty or compact, optional
// ASCII-only escaping) and the request-line pieces that append compact JSON
// straight into a byte buffer in the caller's member order.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "json/value.h"

namespace rared::json {

// Printed form of a value: pretty uses a two-space indent; ascii writes every
// character above U+007F as a lower-case \u escape (surrogate pairs beyond the BMP).
std::string value_to_json_text(const Value& v, bool pretty, bool ascii);
// The same text handed to `sink` in pieces of about 64 KiB, each ending
// between two values.
void write_json_text(const Value& v, bool pretty, bool ascii, const std::function<void(std::string_view)>& sink);

// Request-line pieces (never ASCII-escaped).
void append_string(std::string& out, std::string_view s);  // quoted and escaped
void append_value(std::string& out, const Value& v);       // compact, members in key order
void append_bool(std::string& out, bool b);
void append_u64(std::string& out, std::uint64_t n);
void append_i64(std::string& out, std::int64_t n);
// The shortest digits that read back as the same double: 5.0, 0.25, 1e+16,
// 2.5e-7, -0.0; null when not finite.
void append_f64(std::string& out, double d);
// The same form with the shortest digits that read back as the same 32-bit
// float (0.1f is written 0.1, 16777216.0f 16777216.0, the largest float
// 3.4028235e+38).
void append_f32(std::string& out, float f);
// The text append_f64 writes.
std::string format_f64(double d);

// Writes one object member by member: '{' on construction, "," between members,
// '}' on end().
class ObjectWriter {
 public:
  explicit ObjectWriter(std::string& out);
  // Writes the separator, the quoted key and ':'; the caller appends the value.
  std::string& key(std::string_view k);
  void end();

 private:
  std::string& out_;
  bool first_ = true;
};

}  // namespace rared::json
