#include "platform/text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace rared::platform {
namespace {

// The number of ASCII bytes at the start of [p, end), found eight at a time.
std::size_t ascii_run(const unsigned char* p, const unsigned char* end) {
  const unsigned char* start = p;
  constexpr std::uint64_t high_bits = 0x8080808080808080ull;
  while (end - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    const std::uint64_t high = word & high_bits;
    if (high != 0) {
      if constexpr (std::endian::native == std::endian::little) {
        return static_cast<std::size_t>(p - start) + static_cast<std::size_t>(std::countr_zero(high) / 8);
      }
      break;
    }
    p += 8;
  }
  while (p < end && *p < 0x80) ++p;
  return static_cast<std::size_t>(p - start);
}

}  // namespace

std::optional<Utf8Error> find_utf8_error(std::string_view bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    i += ascii_run(data + i, data + n);
    // Characters of scripts beyond ASCII tend to come in runs.
    while (i < n && data[i] >= 0x80) {
      const Utf8Char c = decode_utf8_char(bytes, i);
      if (!c.valid) return Utf8Error{i, c.length, c.truncated};
      i += c.length;
    }
  }
  return std::nullopt;
}

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::u32string utf8_to_utf32(std::string_view bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Char c = decode_utf8_char(bytes, i);
    out.push_back(c.code_point);
    i += c.length;
  }
  return out;
}

namespace {

// Both conversions share one loop; `generalized` also accepts encoded surrogates.
std::u16string to_utf16(std::string_view bytes, bool generalized) {
  std::u16string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Char c = detail::decode_utf8(bytes, i, generalized);
    char16_t units[2];
    out.append(units, static_cast<std::size_t>(encode_utf16(c.code_point, units)));
    i += c.length;
  }
  return out;
}

}  // namespace

std::u16string utf8_to_utf16(std::string_view bytes) { return to_utf16(bytes, false); }

std::u16string generalized_utf8_to_utf16(std::string_view bytes) { return to_utf16(bytes, true); }

std::string utf16_to_utf8(std::u16string_view units, bool lossy, bool* ok) {
  if (ok) *ok = true;
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char32_t u = units[i];
    if (is_high_surrogate(u) && i + 1 < units.size() && is_low_surrogate(units[i + 1])) {
      append_utf8(out, combine_surrogates(u, units[i + 1]));
      ++i;
    } else if (is_surrogate(u)) {
      if (ok) *ok = false;
      append_utf8(out, lossy ? detail::kReplacement : u);
    } else {
      append_utf8(out, u);
    }
  }
  return out;
}

bool is_white_space(char32_t c) {
  switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

std::string_view trim_white_space_start(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const Utf8Char c = decode_utf8_char(text, i);
    if (!c.valid || !is_white_space(c.code_point)) break;
    i += c.length;
  }
  return text.substr(i);
}

std::string_view trim_white_space_end(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0) {
    // The character that ends at `end` starts at the last byte before it
    // that is not a continuation byte, at most four bytes back.
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    const Utf8Char c = decode_utf8_char(text, start);
    if (!c.valid || start + c.length != end || !is_white_space(c.code_point)) break;
    end = start;
  }
  return text.substr(0, end);
}

std::string_view trim_white_space(std::string_view text) { return trim_white_space_end(trim_white_space_start(text)); }

namespace {

struct Range {
  char32_t first;
  char32_t last;
};

// The characters that are not drawn, sorted: controls (Cc), format characters
// (Cf), line and paragraph separators, surrogates, private use, the
// noncharacters FDD0..FDEF and the default-ignorable code points. The
// noncharacters at the end of every plane (xFFFE, xFFFF) are tested apart.
constexpr Range kNotPrintable[] = {
    {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x034F, 0x034F},   {0x0600, 0x0605},
    {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},
    {0x115F, 0x1160},   {0x17B4, 0x17B5},   {0x180B, 0x180F},   {0x200B, 0x200F},   {0x2028, 0x202E},
    {0x2060, 0x206F},   {0x3164, 0x3164},   {0xD800, 0xF8FF},   {0xFDD0, 0xFDEF},   {0xFE00, 0xFE0F},
    {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
    {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF}, {0xF0000, 0x10FFFF},
};

void append_hex_escape(std::string& out, char32_t cp) {
  static constexpr char hex[] = "0123456789abcdef";
  char digits[8];
  int n = 0;
  do {
    digits[n++] = hex[cp & 0xF];
    cp >>= 4;
  } while (cp != 0);
  out += "\\u{";
  while (n > 0) out += digits[--n];
  out += '}';
}

}  // namespace

bool is_printable(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return true;
  if ((c & 0xFFFE) == 0xFFFE) return false;
  const Range* it = std::upper_bound(std::begin(kNotPrintable), std::end(kNotPrintable), c,
                                     [](char32_t v, const Range& r) { return v < r.first; });
  return it == std::begin(kNotPrintable) || c > std::prev(it)->last;
}

std::string quoted_text(std::string_view text, QuotedNul nul) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = decode_utf8_char(text, i);
    switch (c.code_point) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case 0:
        if (nul == QuotedNul::backslash_zero) {
          out += "\\0";
          break;
        }
        [[fallthrough]];
      default:
        if (!is_printable(c.code_point)) {
          append_hex_escape(out, c.code_point);
        } else if (c.valid) {
          out.append(text.substr(i, c.length));
        } else {
          append_utf8(out, c.code_point);
        }
    }
    i += c.length;
  }
  out += '"';
  return out;
}

}  // namespace rared::platform
