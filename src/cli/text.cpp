#include "cli/text.h"

#include <cstddef>
#include <cstdint>

namespace rared::cli {
namespace {

bool is_white_space(char32_t c) {
  switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
    case 0x85: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

// Decodes the character starting at s[i]; returns its length in bytes, or 0
// when the bytes there are not a well-formed UTF-8 sequence.
std::size_t decode_at(std::string_view s, std::size_t i, char32_t& out) {
  auto b = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
  std::uint8_t lead = b(i);
  std::size_t len;
  char32_t c;
  if (lead < 0x80) { out = lead; return 1; }
  if ((lead & 0xE0) == 0xC0) { len = 2; c = lead & 0x1F; }
  else if ((lead & 0xF0) == 0xE0) { len = 3; c = lead & 0x0F; }
  else if ((lead & 0xF8) == 0xF0) { len = 4; c = lead & 0x07; }
  else return 0;
  if (i + len > s.size()) return 0;
  for (std::size_t k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b(i + k) & 0x3F);
  }
  out = c;
  return len;
}

}  // namespace

std::string_view trim_unicode_ws(std::string_view s) {
  // Leading: walk forward character by character.
  std::size_t start = 0;
  while (start < s.size()) {
    char32_t c;
    std::size_t n = decode_at(s, start, c);
    if (n == 0 || !is_white_space(c)) break;
    start += n;
  }
  // Trailing: find the start of the last character, test it, repeat.
  std::size_t end = s.size();
  while (end > start) {
    std::size_t k = end - 1;
    while (k > start && (static_cast<std::uint8_t>(s[k]) & 0xC0) == 0x80 && end - k < 4) --k;
    char32_t c;
    std::size_t n = decode_at(s, k, c);
    if (n == 0 || k + n != end || !is_white_space(c)) break;
    end = k;
  }
  return s.substr(start, end - start);
}

bool ascii_iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace rared::cli
