#pragma once
// The tool's one text module: UTF-8 validation and decoding, encoding, UTF-16
// both ways, Unicode white space and the quoted form of a text in messages.
// Every layer uses these; no other file takes UTF-8 apart by hand.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rared::platform {

// ---- UTF-8 ----

// One character read from UTF-8 text.
struct Utf8Char {
  char32_t code_point = 0;  // U+FFFD when the bytes are not a character
  std::uint8_t length = 0;  // bytes taken: the character's, or else the invalid sequence's
                            // longest well-formed start (at least 1)
  bool valid = false;
  bool truncated = false;  // invalid only because the text ends inside a sequence well-formed so far
};

namespace detail {
inline constexpr char32_t kReplacement = 0xFFFD;
// Decodes the sequence at `at`. With `allow_surrogates`, 3-byte encoded
// surrogates are taken as characters (the generalised form of UTF-16 text).
inline Utf8Char decode_utf8(std::string_view s, std::size_t at, bool allow_surrogates) {
  const auto b0 = static_cast<unsigned char>(s[at]);
  if (b0 < 0x80) return {b0, 1, true, false};
  std::uint8_t len = 0;
  char32_t cp = 0;
  // The range of the second byte; every later byte lies in 80..BF.
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    len = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    len = 3;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED && !allow_surrogates) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    len = 4;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    return {kReplacement, 1, false, false};
  }
  for (std::uint8_t k = 1; k < len; ++k) {
    if (at + k >= s.size()) return {kReplacement, k, false, true};
    const auto b = static_cast<unsigned char>(s[at + k]);
    if (b < lo || b > hi) return {kReplacement, k, false, false};
    lo = 0x80;
    hi = 0xBF;
    cp = (cp << 6) | (b & 0x3F);
  }
  return {cp, len, true, false};
}

}  // namespace detail

// A byte that continues a character (10xxxxxx) rather than starting one.
inline constexpr bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Reads the character that starts at `at` (< text.size()). Overlong forms,
// surrogates and code points above U+10FFFF are invalid. Inline: readers call
// it for every character beyond ASCII.
inline Utf8Char decode_utf8_char(std::string_view text, std::size_t at) { return detail::decode_utf8(text, at, false); }

// The first place where text stops being well-formed UTF-8.
struct Utf8Error {
  std::size_t at = 0;       // every byte before it is well-formed
  std::uint8_t length = 0;  // the invalid sequence's longest well-formed start (at least 1)
  bool truncated = false;   // the text ends inside a sequence that was well-formed so far
};
// Scans ASCII several bytes at a time, and long texts 64 bytes at a time on
// processors with AVX2: cheap enough for whole files.
std::optional<Utf8Error> find_utf8_error(std::string_view bytes);
inline bool is_valid_utf8(std::string_view bytes) { return !find_utf8_error(bytes); }

// The message of a failed UTF-8 check on a stream or file.
inline constexpr std::string_view invalid_utf8_message = "stream did not contain valid UTF-8";

// Appends the UTF-8 encoding of code point `cp`. Surrogate code points get
// their 3-byte generalised form (not valid UTF-8); no range check is made.
void append_utf8(std::string& out, char32_t cp);

// UTF-8 -> code points; each invalid sequence becomes one U+FFFD.
std::u32string utf8_to_utf32(std::string_view bytes);

// ---- UTF-16 ----

inline constexpr bool is_high_surrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
inline constexpr bool is_low_surrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
inline constexpr bool is_surrogate(char32_t u) { return u >= 0xD800 && u <= 0xDFFF; }
// The code point of a high and a low surrogate.
inline constexpr char32_t combine_surrogates(char32_t high, char32_t low) {
  return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}
// The UTF-16 units of `cp` into `units`; returns 1 or 2.
inline int encode_utf16(char32_t cp, char16_t units[2]) {
  if (cp < 0x10000) {
    units[0] = static_cast<char16_t>(cp);
    return 1;
  }
  units[0] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
  units[1] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
  return 2;
}

// UTF-8 -> UTF-16; each invalid sequence becomes U+FFFD.
std::u16string utf8_to_utf16(std::string_view bytes);
// Like utf8_to_utf16, but a 3-byte encoded surrogate (ED A0 80 .. ED BF BF)
// becomes that UTF-16 unit instead of U+FFFD (the inverse of the non-lossy
// utf16_to_utf8).
std::u16string generalized_utf8_to_utf16(std::string_view bytes);
// UTF-16 -> UTF-8; an unpaired surrogate becomes U+FFFD when `lossy`, else
// its 3-byte generalised encoding (not valid UTF-8). `ok` is set to false when
// an unpaired surrogate was met.
std::string utf16_to_utf8(std::u16string_view units, bool lossy, bool* ok = nullptr);

// ---- White space ----

// Every character with the Unicode White_Space property: U+0009..U+000D,
// U+0020, U+0085, U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F,
// U+205F, U+3000.
bool is_white_space(char32_t c);

// The text without leading and/or trailing white space. Bytes that do not
// decode as UTF-8 are never trimmed.
std::string_view trim_white_space(std::string_view text);
std::string_view trim_white_space_start(std::string_view text);
std::string_view trim_white_space_end(std::string_view text);

// ---- Quoted form ----

// Whether a character is shown as itself in a quoted text. A character is
// printable when it is drawn: controls, format characters, line and paragraph
// separators, surrogates, private-use characters, noncharacters and the
// default-ignorable fillers and variation selectors are not. Combining marks
// are printable: they are drawn, over the character before them.
bool is_printable(char32_t c);

// How the quoted form writes U+0000.
enum class QuotedNul { code_point, backslash_zero };

// A text between double quotes as messages show it: a quotation mark or a
// backslash gets a backslash, tab, line feed and carriage return become \t,
// \n and \r, NUL becomes \u{0} (or \0), and every other character that is not
// printable becomes \u{...} with its code point in lower-case hex. Bytes that
// are not UTF-8 are shown as U+FFFD.
std::string quoted_text(std::string_view text, QuotedNul nul = QuotedNul::code_point);

}  // namespace rared::platform
