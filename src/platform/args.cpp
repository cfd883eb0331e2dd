/*
 * Converts UTF-16 text to UTF-8. utf16_to_utf8_lossless walks the code units and joins each
 * well-formed surrogate pair into one code point. It hands every code point to append_utf8, which
 * writes one to four bytes chosen by its range.
 */
#include "platform/args.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

namespace rared::platform {

namespace {

// Picks the byte count by range. For example, U+00E9 is below 0x800, so it becomes 0xC0|(0xE9>>6)
// = 0xC3 followed by 0x80|0x29 = 0xA9.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

std::string utf16_to_utf8_lossless(std::u16string_view text) {
  std::string out;
  // One byte per unit is only a lower bound; non-ASCII units grow the string further.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      char32_t low = text[i + 1];
      // For example, the pair 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      append_utf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
      // Skips the low surrogate that was just joined.
      ++i;
    } else {
      // An unpaired surrogate falls through here and is written as a
      // three-byte sequence that no UTF-8 reader accepts.
      append_utf8(out, unit);
    }
  }
  return out;
}

}  // namespace rared::platform
