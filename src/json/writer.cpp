#include "json/writer.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/text.h"

namespace rared::json {

namespace {

void layout_float(std::string& out, const char* sci, const char* end);

constexpr char kHex[] = "0123456789abcdef";

// Bytes that need an escape inside a JSON string: the quotation mark, the
// backslash and every control character below U+0020.
constexpr bool needs_escape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

void append_escaped_body(std::string& out, std::string_view s) {
  const char* p = s.data();
  const char* end = p + s.size();
  const char* run = p;
  while (p != end) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (!needs_escape(c)) {
      ++p;
      continue;
    }
    out.append(run, static_cast<std::size_t>(p - run));
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      default: {
        char esc[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
        out.append(esc, 6);
      }
    }
    run = ++p;
  }
  out.append(run, static_cast<std::size_t>(end - run));
}

void append_number(std::string& out, const Value& v) {
  switch (v.kind()) {
    case Kind::Int:
      append_i64(out, v.as_i64());
      break;
    case Kind::UInt:
      append_u64(out, v.as_u64());
      break;
    default:
      append_f64(out, v.as_f64());
      break;
  }
}

void write_indent(std::string& out, std::size_t depth) {
  out += '\n';
  out.append(depth * 2, ' ');
}

// Hands the text written so far to a sink once it has grown past a chunk, so
// that a large value is never held whole as text. Called only between two
// values, so a chunk never ends inside a string or character.
struct Flush {
  static constexpr std::size_t kChunk = 64 * 1024;
  bool ascii = false;
  const std::function<void(std::string_view)>* sink = nullptr;

  void operator()(std::string& out, bool always) const;
};

void write_value(std::string& out, const Value& v, bool pretty, std::size_t depth, const Flush* flush = nullptr) {
  switch (v.kind()) {
    case Kind::Null:
      out += "null";
      return;
    case Kind::Bool:
      append_bool(out, v.as_bool());
      return;
    case Kind::Int:
    case Kind::UInt:
    case Kind::Float:
      append_number(out, v);
      return;
    case Kind::String:
      append_string(out, v.as_string());
      return;
    case Kind::Array: {
      const Array& a = v.as_array();
      if (a.empty()) {
        out += "[]";
        return;
      }
      out += '[';
      bool first = true;
      for (const Value& e : a) {
        if (!first) out += ',';
        first = false;
        if (pretty) write_indent(out, depth + 1);
        write_value(out, e, pretty, depth + 1, flush);
        if (flush != nullptr && out.size() >= Flush::kChunk) (*flush)(out, false);
      }
      if (pretty) write_indent(out, depth);
      out += ']';
      return;
    }
    case Kind::Object: {
      const Object& o = v.as_object();
      if (o.empty()) {
        out += "{}";
        return;
      }
      out += '{';
      bool first = true;
      for (const auto& [k, e] : o) {
        if (!first) out += ',';
        first = false;
        if (pretty) write_indent(out, depth + 1);
        append_string(out, k);
        out += pretty ? ": " : ":";
        write_value(out, e, pretty, depth + 1, flush);
        if (flush != nullptr && out.size() >= Flush::kChunk) (*flush)(out, false);
      }
      if (pretty) write_indent(out, depth);
      out += '}';
      return;
    }
  }
}

void append_u_escape(std::string& out, std::uint32_t unit) {
  char esc[6] = {
      '\\', 'u', kHex[(unit >> 12) & 0xF], kHex[(unit >> 8) & 0xF], kHex[(unit >> 4) & 0xF], kHex[unit & 0xF]};
  out.append(esc, 6);
}

// Rewrites every non-ASCII character of a UTF-8 text as \u escapes. Bytes that
// do not form a UTF-8 sequence are copied unchanged.
std::string ascii_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      out += text[i];
      ++i;
      continue;
    }
    const platform::Utf8Char c = platform::decode_utf8_char(text, i);
    if (!c.valid) {
      out.append(text.substr(i, c.length));
    } else {
      char16_t units[2];
      const int count = platform::encode_utf16(c.code_point, units);
      for (int k = 0; k < count; ++k) append_u_escape(out, units[k]);
    }
    i += c.length;
  }
  return out;
}

}  // namespace

void Flush::operator()(std::string& out, bool always) const {
  if (!always && out.size() < kChunk) return;
  (*sink)(ascii ? ascii_escape(out) : out);
  out.clear();
}

void write_json_text(const Value& v, bool pretty, bool ascii, const std::function<void(std::string_view)>& sink) {
  const Flush flush{ascii, &sink};
  std::string out;
  write_value(out, v, pretty, 0, &flush);
  flush(out, true);
}

std::string value_to_json_text(const Value& v, bool pretty, bool ascii) {
  std::string out;
  write_value(out, v, pretty, 0);
  if (ascii) return ascii_escape(out);
  return out;
}

void append_string(std::string& out, std::string_view s) {
  out += '"';
  append_escaped_body(out, s);
  out += '"';
}

void append_value(std::string& out, const Value& v) { write_value(out, v, false, 0); }

void append_bool(std::string& out, bool b) { out += b ? "true" : "false"; }

void append_u64(std::string& out, std::uint64_t n) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, r.ptr);
}

void append_i64(std::string& out, std::int64_t n) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, r.ptr);
}

void append_f64(std::string& out, double d) {
  if (!std::isfinite(d)) {
    out += "null";
    return;
  }
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
  layout_float(out, buf, r.ptr);
}

namespace {

// Lays out the shortest scientific text of a finite float ("[-]D[.DDD]e(+|-)X")
// in the positional form for decimal exponents -5..15, else as D.DDDe(+|-)X.
// Appends to `out`; no allocation besides the output's own growth.
void layout_float(std::string& out, const char* sci, const char* end) {
  char buf[64];
  char* o = buf;
  const char* p = sci;
  if (p != end && *p == '-') {
    *o++ = '-';
    ++p;
  }
  char digits[32];
  std::size_t nd = 0;
  while (p != end && *p != 'e') {
    if (*p != '.' && nd < sizeof digits) digits[nd++] = *p;
    ++p;
  }
  int exp = 0;
  if (p != end) {
    ++p;  // 'e'
    if (p != end && *p == '+') ++p;
    std::from_chars(p, end, exp);
  }
  while (nd > 1 && digits[nd - 1] == '0') --nd;

  if (nd == 1 && digits[0] == '0') {
    *o++ = '0';
    *o++ = '.';
    *o++ = '0';
  } else if (exp >= -5 && exp <= 15) {
    if (exp < 0) {
      *o++ = '0';
      *o++ = '.';
      for (int z = 0; z < -exp - 1; ++z) *o++ = '0';
      for (std::size_t i = 0; i < nd; ++i) *o++ = digits[i];
    } else {
      std::size_t int_len = static_cast<std::size_t>(exp) + 1;
      for (std::size_t i = 0; i < int_len; ++i) *o++ = i < nd ? digits[i] : '0';
      *o++ = '.';
      if (nd <= int_len) {
        *o++ = '0';
      } else {
        for (std::size_t i = int_len; i < nd; ++i) *o++ = digits[i];
      }
    }
  } else {
    *o++ = digits[0];
    if (nd > 1) {
      *o++ = '.';
      for (std::size_t i = 1; i < nd; ++i) *o++ = digits[i];
    }
    *o++ = 'e';
    *o++ = exp < 0 ? '-' : '+';
    o = std::to_chars(o, buf + sizeof buf, exp < 0 ? -exp : exp).ptr;
  }
  out.append(buf, static_cast<std::size_t>(o - buf));
}

}  // namespace

std::string format_f64(double d) {
  std::string out;
  append_f64(out, d);
  return out;
}

std::string format_f32_as_json(float f) {
  std::string out;
  append_f32(out, f);
  return out;
}

void append_f32(std::string& out, float f) {
  if (!std::isfinite(f)) {
    out += "null";
    return;
  }
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::scientific);
  layout_float(out, buf, r.ptr);
}

ObjectWriter::ObjectWriter(std::string& out) : out_(out) { out_ += '{'; }

std::string& ObjectWriter::key(std::string_view k) {
  if (!first_) out_ += ',';
  first_ = false;
  append_string(out_, k);
  out_ += ':';
  return out_;
}

void ObjectWriter::end() { out_ += '}'; }

}  // namespace rared::json
