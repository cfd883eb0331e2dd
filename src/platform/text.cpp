#include "platform/text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>

// On x86-64 the validator has a vector path for processors with AVX2, chosen
// when the program runs; everywhere else it takes the word-wise path alone.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define RARED_TEXT_AVX2 1
#include <immintrin.h>
#else
#define RARED_TEXT_AVX2 0
#endif

namespace rared::platform {
namespace {

constexpr std::uint64_t high_bits = 0x8080808080808080ull;

std::uint64_t load_word(const unsigned char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

// The index of the first byte of a word whose high bit is set (`high` holds
// just those bits, at least one).
std::size_t first_high_byte(std::uint64_t high) {
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<std::size_t>(std::countr_zero(high) / 8);
  } else {
    return static_cast<std::size_t>(std::countl_zero(high) / 8);
  }
}

// The number of ASCII bytes at the start of [p, end). Blocks of 32 bytes are
// tested with one OR of four words, so that long ASCII runs cost little more
// than reading them; the word that ends the run is then found eight bytes at
// a time.
std::size_t ascii_run(const unsigned char* p, const unsigned char* end) {
  const unsigned char* start = p;
  // Most runs in text beyond ASCII are short: try one word before the blocks.
  if (end - p >= 8) {
    if (const std::uint64_t high = load_word(p) & high_bits; high != 0) return first_high_byte(high);
    p += 8;
  }
  while (end - p >= 32) {
    const std::uint64_t any = load_word(p) | load_word(p + 8) | load_word(p + 16) | load_word(p + 24);
    if ((any & high_bits) != 0) break;
    p += 32;
  }
  while (end - p >= 8) {
    if (const std::uint64_t high = load_word(p) & high_bits; high != 0) {
      return static_cast<std::size_t>(p - start) + first_high_byte(high);
    }
    p += 8;
  }
  while (p < end && *p < 0x80) ++p;
  return static_cast<std::size_t>(p - start);
}

// The length of the well-formed two- or three-byte character at `p`, the
// common ones beyond ASCII, or 0 for anything else (which the full decoder
// then reads). Only takes what decode_utf8_char takes as valid.
std::size_t short_character(const unsigned char* p, const unsigned char* end) {
  const unsigned char b0 = p[0];
  if (b0 >= 0xC2 && b0 <= 0xDF) return end - p >= 2 && is_continuation(p[1]) ? 2 : 0;
  if (b0 >= 0xE0 && b0 <= 0xEF && end - p >= 3) {
    const unsigned char b1 = p[1];
    // No overlong forms (E0 80..9F) and no surrogates (ED A0..BF).
    const bool second_ok = b0 == 0xE0   ? b1 >= 0xA0 && b1 <= 0xBF
                           : b0 == 0xED ? b1 >= 0x80 && b1 <= 0x9F
                                        : is_continuation(b1);
    return second_ok && is_continuation(p[2]) ? 3 : 0;
  }
  return 0;
}

// The first error at or after `i`, which starts a character (or is the end).
std::optional<Utf8Error> find_utf8_error_from(std::string_view bytes, std::size_t i) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  while (i < n) {
    i += ascii_run(data + i, data + n);
    // Characters of scripts beyond ASCII tend to come in runs.
    while (i < n && data[i] >= 0x80) {
      if (const std::size_t length = short_character(data + i, data + n); length != 0) {
        i += length;
        continue;
      }
      const Utf8Char c = decode_utf8_char(bytes, i);
      if (!c.valid) return Utf8Error{i, c.length, c.truncated};
      i += c.length;
    }
  }
  return std::nullopt;
}

#if RARED_TEXT_AVX2

// A check of 32 bytes at once, after Keiser and Lemire ("Validating UTF-8 in
// less than one instruction per byte", 2021): each byte is classified, with
// three 16-entry table lookups, by the high nibble of the byte before it, the
// low nibble of the byte before it and its own high nibble; a byte is an
// error when the three classes share a bit. What the pairs cannot see (a
// continuation too many or too few after a three- or four-byte lead) is
// compared against where the leads two and three bytes back require one.
// It only tells whether a stretch is valid: where the first error lies, and
// what it is, the word-wise path finds out.
namespace avx2 {

#define RARED_AVX2 __attribute__((target("avx2")))

// The classes; a bit set in all three lookups marks an error.
constexpr std::uint8_t too_short = 1 << 0;   // a lead not followed by a continuation
constexpr std::uint8_t too_long = 1 << 1;    // ASCII followed by a continuation
constexpr std::uint8_t overlong_3 = 1 << 2;  // E0 80..9F
constexpr std::uint8_t too_large = 1 << 3;   // F4 90..BF, F5..FF any
constexpr std::uint8_t surrogate = 1 << 4;   // ED A0..BF
constexpr std::uint8_t overlong_2 = 1 << 5;  // C0..C1 any
constexpr std::uint8_t too_large_1000 = 1 << 6;
constexpr std::uint8_t overlong_4 = 1 << 6;  // F0 80..8F
constexpr std::uint8_t two_conts = 1 << 7;   // a continuation after a continuation
constexpr std::uint8_t carry = too_short | too_long | two_conts;

RARED_AVX2 inline __m256i table(std::uint8_t t0, std::uint8_t t1, std::uint8_t t2, std::uint8_t t3, std::uint8_t t4,
                                std::uint8_t t5, std::uint8_t t6, std::uint8_t t7, std::uint8_t t8, std::uint8_t t9,
                                std::uint8_t t10, std::uint8_t t11, std::uint8_t t12, std::uint8_t t13,
                                std::uint8_t t14, std::uint8_t t15) {
  const __m128i half =
      _mm_setr_epi8(static_cast<char>(t0), static_cast<char>(t1), static_cast<char>(t2), static_cast<char>(t3),
                    static_cast<char>(t4), static_cast<char>(t5), static_cast<char>(t6), static_cast<char>(t7),
                    static_cast<char>(t8), static_cast<char>(t9), static_cast<char>(t10), static_cast<char>(t11),
                    static_cast<char>(t12), static_cast<char>(t13), static_cast<char>(t14), static_cast<char>(t15));
  return _mm256_broadcastsi128_si256(half);
}

RARED_AVX2 inline __m256i high_nibbles(__m256i v) {
  return _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi8(0x0F));
}

// The 32 bytes that start N bytes before `input`: the last N of `previous`
// and then the first 32 - N of `input`.
template <int N>
RARED_AVX2 inline __m256i shifted_in(__m256i input, __m256i previous) {
  return _mm256_alignr_epi8(input, _mm256_permute2x128_si256(previous, input, 0x21), 16 - N);
}

// The state carried from block to block (set up by valid_prefix).
struct Checker {
  __m256i error;
  __m256i previous;
  __m256i previous_incomplete;

  RARED_AVX2 void check(__m256i input) {
    const __m256i prev1 = shifted_in<1>(input, previous);
    const __m256i byte_1_high = _mm256_shuffle_epi8(
        table(too_long, too_long, too_long, too_long, too_long, too_long, too_long, too_long,  // 0xxx: ASCII
              two_conts, two_conts, two_conts, two_conts,                                      // 10xx: continuation
              too_short | overlong_2,                                                          // 1100
              too_short,                                                                       // 1101
              too_short | overlong_3 | surrogate,                                              // 1110
              too_short | too_large | too_large_1000 | overlong_4),                            // 1111
        high_nibbles(prev1));
    const __m256i byte_1_low = _mm256_shuffle_epi8(
        table(carry | overlong_3 | overlong_2 | overlong_4,                             // xxxx0000
              carry | overlong_2,                                                       // xxxx0001
              carry, carry,                                                             // xxxx001x
              carry | too_large,                                                        // xxxx0100
              carry | too_large | too_large_1000, carry | too_large | too_large_1000,   // 0101, 0110
              carry | too_large | too_large_1000, carry | too_large | too_large_1000,   // 0111, 1000
              carry | too_large | too_large_1000, carry | too_large | too_large_1000,   // 1001, 1010
              carry | too_large | too_large_1000, carry | too_large | too_large_1000,   // 1011, 1100
              carry | too_large | too_large_1000 | surrogate,                           // 1101
              carry | too_large | too_large_1000, carry | too_large | too_large_1000),  // 1110, 1111
        _mm256_and_si256(prev1, _mm256_set1_epi8(0x0F)));
    const __m256i byte_2_high = _mm256_shuffle_epi8(
        table(too_short, too_short, too_short, too_short, too_short, too_short, too_short, too_short,  // ASCII
              too_long | overlong_2 | two_conts | overlong_3 | too_large_1000 | overlong_4,            // 1000
              too_long | overlong_2 | two_conts | overlong_3 | too_large,                              // 1001
              too_long | overlong_2 | two_conts | surrogate | too_large,                               // 1010
              too_long | overlong_2 | two_conts | surrogate | too_large,                               // 1011
              too_short, too_short, too_short, too_short),                                             // 11xx: a lead
        high_nibbles(input));
    const __m256i special = _mm256_and_si256(_mm256_and_si256(byte_1_high, byte_1_low), byte_2_high);
    // Two and three bytes after a three- or four-byte lead a continuation must
    // come, and nowhere else may a continuation follow a continuation.
    const __m256i third = _mm256_subs_epu8(shifted_in<2>(input, previous), _mm256_set1_epi8(0xE0 - 0x80));
    const __m256i fourth = _mm256_subs_epu8(shifted_in<3>(input, previous), _mm256_set1_epi8(0xF0 - 0x80));
    const __m256i must_continue = _mm256_and_si256(_mm256_or_si256(third, fourth), _mm256_set1_epi8(-0x80));
    error = _mm256_or_si256(error, _mm256_xor_si256(must_continue, special));
    previous = input;
  }

  // Bytes from the end of the last block that still wait for continuations.
  RARED_AVX2 static __m256i incomplete(__m256i input) {
    const __m256i max = _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                         -1, -1, -1, -1, -1, -1, -1, -1, -1, static_cast<char>(0xF0 - 1),
                                         static_cast<char>(0xE0 - 1), static_cast<char>(0xC0 - 1));
    return _mm256_subs_epu8(input, max);
  }
};

// The length of the start of `bytes` that is known to be valid UTF-8 and to
// end between characters: the blocks of 64 bytes up to the first one that
// holds an error, without a character cut at the end.
RARED_AVX2 std::size_t valid_prefix(std::string_view bytes) {
  const char* data = bytes.data();
  const std::size_t n = bytes.size();
  const __m256i zero = _mm256_setzero_si256();
  Checker checker{zero, zero, zero};
  std::size_t safe = 0;
  for (std::size_t i = 0; n - i >= 64; i += 64) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + i + 32));
    if (_mm256_movemask_epi8(_mm256_or_si256(a, b)) == 0) {
      // ASCII: nothing carries over, and a character cut before it is an error.
      checker.error = _mm256_or_si256(checker.error, checker.previous_incomplete);
    } else {
      checker.check(a);
      checker.check(b);
      checker.previous_incomplete = Checker::incomplete(b);
    }
    if (!_mm256_testz_si256(checker.error, checker.error)) break;
    if (_mm256_testz_si256(checker.previous_incomplete, checker.previous_incomplete)) safe = i + 64;
  }
  return safe;
}

#undef RARED_AVX2

}  // namespace avx2

bool has_avx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

#endif

}  // namespace

std::optional<Utf8Error> find_utf8_error(std::string_view bytes) {
#if RARED_TEXT_AVX2
  // Short texts are not worth the setup.
  if (bytes.size() >= 256 && has_avx2()) return find_utf8_error_from(bytes, avx2::valid_prefix(bytes));
#endif
  return find_utf8_error_from(bytes, 0);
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
    while (start > 0 && end - start < 4 && is_continuation(static_cast<unsigned char>(text[start]))) --start;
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
