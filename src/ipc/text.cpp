/*
 * Trims Unicode white space from either end of UTF-8 text by decoding one scalar at a time. It
 * stops at the first character that is not white space or does not decode. Trimming only moves the
 * view's bounds, so the result points into the caller's text.
 */
#include "ipc/text.h"

#include <cstddef>
#include <cstdint>

namespace rared::ipc {

bool is_unicode_white_space(char32_t c) {
  switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
    case 0x85: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

namespace {

// Decodes one well-formed UTF-8 sequence at the start of s; 0 length on error.
struct Decoded {
  char32_t c = 0;
  std::size_t len = 0;
};

Decoded decode_at(std::string_view s, std::size_t i) {
  const auto b0 = static_cast<std::uint8_t>(s[i]);
  if (b0 < 0x80) return {b0, 1};
  std::size_t len;
  char32_t c;
  char32_t min;
  // Lead bytes C0, C1 and F5..FF are rejected outright. The min check then refuses overlong forms:
  // E0 80 80 decodes to 0, which is below 0x800.
  if (b0 >= 0xC2 && b0 <= 0xDF) { len = 2; c = b0 & 0x1F; min = 0x80; }
  else if (b0 >= 0xE0 && b0 <= 0xEF) { len = 3; c = b0 & 0x0F; min = 0x800; }
  else if (b0 >= 0xF0 && b0 <= 0xF4) { len = 4; c = b0 & 0x07; min = 0x10000; }
  else return {};
  // A sequence cut short at the end of the text fails here instead of reading past the view.
  if (i + len > s.size()) return {};
  for (std::size_t k = 1; k < len; ++k) {
    const auto b = static_cast<std::uint8_t>(s[i + k]);
    if ((b & 0xC0) != 0x80) return {};
    c = (c << 6) | (b & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {};
  return {c, len};
}

// The start of the UTF-8 sequence that ends at `end` (exclusive), if it is one.
Decoded decode_before(std::string_view s, std::size_t end, std::size_t& start) {
  std::size_t i = end;
  // Steps back at most four bytes to the first byte that is not a continuation byte. The sequence
  // decoded there must end exactly at end, so a stray continuation byte stops trimming.
  for (std::size_t back = 0; back < 4 && i > 0; ++back) {
    --i;
    const auto b = static_cast<std::uint8_t>(s[i]);
    if ((b & 0xC0) != 0x80) {
      Decoded d = decode_at(s, i);
      if (d.len != end - i) return {};
      start = i;
      return d;
    }
  }
  return {};
}

}  // namespace

std::string_view trim_white_space_start(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    Decoded d = decode_at(text, i);
    if (d.len == 0 || !is_unicode_white_space(d.c)) break;
    i += d.len;
  }
  return text.substr(i);
}

std::string_view trim_white_space_end(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0) {
    std::size_t start = 0;
    Decoded d = decode_before(text, end, start);
    if (d.len == 0 || !is_unicode_white_space(d.c)) break;
    end = start;
  }
  return text.substr(0, end);
}

std::string_view trim_white_space(std::string_view text) {
  return trim_white_space_end(trim_white_space_start(text));
}

}  // namespace rared::ipc
