#include "json/writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>

#include "json/escapes.h"
#include "platform/text.h"

namespace rared::json {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// Bytes that need an escape inside a JSON string: the quotation mark, the
// backslash and every control character below U+0020.
constexpr bool needs_escape(unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; }

// The letter of each byte's one-letter escape; 0 where it has none.
constexpr std::array<char, 256> make_short_escapes() {
  std::array<char, 256> t{};
  for (const auto& [letter, byte] : kLetterEscapes) t[static_cast<unsigned char>(byte)] = letter;
  return t;
}
constexpr std::array<char, 256> kShortEscapes = make_short_escapes();

void append_u_escape(std::string& out, std::uint32_t unit) {
  char esc[6] = {
      '\\', 'u', kHex[(unit >> 12) & 0xF], kHex[(unit >> 8) & 0xF], kHex[(unit >> 4) & 0xF], kHex[unit & 0xF]};
  out.append(esc, 6);
}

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
    if (const char letter = kShortEscapes[c]) {
      const char esc[2] = {'\\', letter};
      out.append(esc, 2);
    } else {
      append_u_escape(out, c);
    }
    run = ++p;
  }
  out.append(run, static_cast<std::size_t>(end - run));
}

template <class Integer>
void append_integer(std::string& out, Integer n) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, r.ptr);
}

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

template <class Float>
void append_float(std::string& out, Float f) {
  if (!std::isfinite(f)) {
    out += "null";
    return;
  }
  char sci[64];
  layout_float(out, sci, std::to_chars(sci, sci + sizeof sci, f, std::chars_format::scientific).ptr);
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

// An array's elements or an object's members between their brackets, each
// on a line of its own when pretty; write_item writes one.
template <class Items, class WriteItem>
void write_items(std::string& out, const Items& items, char open, char close, bool pretty, std::size_t depth,
                 const Flush* flush, WriteItem write_item) {
  out += open;
  bool first = true;
  for (const auto& item : items) {
    if (!first) out += ',';
    first = false;
    if (pretty) write_indent(out, depth + 1);
    write_item(item);
    if (flush != nullptr && out.size() >= Flush::kChunk) (*flush)(out, false);
  }
  if (pretty && !first) write_indent(out, depth);
  out += close;
}

void write_value(std::string& out, const Value& v, bool pretty, std::size_t depth, const Flush* flush = nullptr) {
  switch (v.kind()) {
    case Kind::Null:
      out += "null";
      return;
    case Kind::Bool:
      append_bool(out, v.as_bool());
      return;
    case Kind::Int:
      append_i64(out, v.as_i64());
      return;
    case Kind::UInt:
      append_u64(out, v.as_u64());
      return;
    case Kind::Float:
      append_f64(out, v.as_f64());
      return;
    case Kind::String:
      append_string(out, v.as_string());
      return;
    case Kind::Array:
      write_items(out, v.as_array(), '[', ']', pretty, depth, flush,
                  [&](const Value& e) { write_value(out, e, pretty, depth + 1, flush); });
      return;
    case Kind::Object:
      write_items(out, v.as_object(), '{', '}', pretty, depth, flush, [&](const auto& member) {
        append_string(out, member.first);
        out += pretty ? ": " : ":";
        write_value(out, member.second, pretty, depth + 1, flush);
      });
      return;
  }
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

void append_u64(std::string& out, std::uint64_t n) { append_integer(out, n); }
void append_i64(std::string& out, std::int64_t n) { append_integer(out, n); }
void append_f64(std::string& out, double d) { append_float(out, d); }
void append_f32(std::string& out, float f) { append_float(out, f); }

std::string format_f64(double d) {
  std::string out;
  append_f64(out, d);
  return out;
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
