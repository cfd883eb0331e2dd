#include "json/uuid.h"

#include <bit>
#include <cstddef>
#include <cstring>

#include "platform/text.h"

namespace rared::json {

namespace {

int hex_value(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Configurations hold UUIDs by the hundred thousand, so their digits are
// read eight at a time, in one 64-bit word each.
constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighs = 0x8080808080808080ull;

// The high bit of each byte of `x` that lies strictly between m and n
// (m < 128, n <= 128); bytes of 0x80 and above never do.
constexpr std::uint64_t bytes_between(std::uint64_t x, unsigned m, unsigned n) {
  const std::uint64_t low7 = x & (kOnes * 0x7F);
  return ((kOnes * (127 + n) - low7) & ~x & (low7 + kOnes * (127 - m))) & kHighs;
}

// The eight hex digits at `p` as four bytes at `out`, the first digit the
// high half of the first byte; false when one is not a hex digit.
bool hex8(const char* p, std::uint8_t* out) {
  if constexpr (std::endian::native != std::endian::little) {
    for (int i = 0; i < 4; ++i) {
      const int hi = hex_value(static_cast<unsigned char>(p[2 * i]));
      const int lo = hex_value(static_cast<unsigned char>(p[2 * i + 1]));
      if (hi < 0 || lo < 0) return false;
      out[i] = static_cast<std::uint8_t>(hi << 4 | lo);
    }
    return true;
  }
  std::uint64_t w = 0;
  std::memcpy(&w, p, 8);
  const std::uint64_t digits = bytes_between(w, '0' - 1, '9' + 1);
  const std::uint64_t letters = bytes_between(w | (kOnes * 0x20), 'a' - 1, 'f' + 1);
  if ((digits | letters) != kHighs) return false;
  // A digit's value is its low half; a letter's (bit 6 set) is that plus 9.
  const std::uint64_t nibbles = (w & (kOnes * 0x0F)) + ((w >> 6) & kOnes) * 9;
  // Each pair of digits into the first byte of its pair, then the four bytes together.
  std::uint64_t packed = ((nibbles << 4) | (nibbles >> 8)) & 0x00FF00FF00FF00FFull;
  packed = (packed | (packed >> 8)) & 0x0000FFFF0000FFFFull;
  packed = (packed | (packed >> 16)) & 0xFFFFFFFFull;
  const auto bytes = static_cast<std::uint32_t>(packed);
  std::memcpy(out, &bytes, 4);
  return true;
}

// The 32 digits, without hyphens.
bool parse_simple(const char* digits, Uuid& u) {
  return hex8(digits, &u.bytes[0]) && hex8(digits + 8, &u.bytes[4]) && hex8(digits + 16, &u.bytes[8]) &&
         hex8(digits + 24, &u.bytes[12]);
}

bool parse_hyphenated(std::string_view s, Uuid& u) {
  if (s.size() != 36 || s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-') return false;
  char digits[32];
  std::memcpy(digits, s.data(), 8);
  std::memcpy(digits + 8, s.data() + 9, 4);
  std::memcpy(digits + 12, s.data() + 14, 4);
  std::memcpy(digits + 16, s.data() + 19, 4);
  std::memcpy(digits + 20, s.data() + 24, 12);
  return parse_simple(digits, u);
}

// Explains why a text is not a UUID: the first character that cannot occur,
// else a simple form of the wrong length, else the wrong number of groups,
// else the first group of the wrong length.
std::string explain(std::string_view input) {
  if (!platform::is_valid_utf8(input)) return "non-UTF8 input";
  std::string_view body = input;
  std::size_t offset = 0;
  bool simple = true;
  constexpr std::string_view urn = "urn:uuid:";
  if (input.size() >= 2 && input.front() == '{' && input.back() == '}') {
    body = input.substr(1, input.size() - 2);
    offset = 1;
    simple = false;
  } else if (input.substr(0, urn.size()) == urn) {
    body = input.substr(urn.size());
    offset = urn.size();
    simple = false;
  }
  std::size_t hyphens = 0;
  std::size_t bounds[4] = {0, 0, 0, 0};
  for (std::size_t i = 0; i < body.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(body[i]);
    if (c >= 0x80) {
      const std::size_t len = platform::decode_utf8_char(body, i).length;
      return "invalid character: found `" + std::string(body.substr(i, len)) + "` at " + std::to_string(i + offset + 1);
    }
    if (c == '-') {
      if (hyphens < 4) bounds[hyphens] = i;
      ++hyphens;
    } else if (hex_value(c) < 0) {
      return "invalid character: found `" + std::string(1, static_cast<char>(c)) + "` at " +
             std::to_string(i + offset + 1);
    }
  }
  if (hyphens == 0 && simple) return "invalid length: found " + std::to_string(input.size());
  if (hyphens != 4) return "invalid group count: expected 5, found " + std::to_string(hyphens + 1);
  constexpr std::size_t starts[5] = {0, 9, 14, 19, 24};
  constexpr std::size_t lengths[5] = {8, 4, 4, 4, 12};
  for (std::size_t g = 0; g < 4; ++g) {
    if (bounds[g] != starts[g + 1] - 1) {
      return "invalid group length in group " + std::to_string(g) + ": expected " + std::to_string(lengths[g]) +
             ", found " + std::to_string(bounds[g] - starts[g]);
    }
  }
  // Every hyphen stands where it belongs, so the last group has the wrong
  // length; braces or a prefix around it are not its characters.
  return "invalid group length in group 4: expected 12, found " + std::to_string(body.size() - starts[4]);
}

}  // namespace

bool read_uuid(std::string_view text, Uuid& out) {
  constexpr std::string_view urn = "urn:uuid:";
  if (text.size() == 36) return parse_hyphenated(text, out);
  if (text.size() == 32) return parse_simple(text.data(), out);
  if (text.size() == 38 && text.front() == '{' && text.back() == '}') return parse_hyphenated(text.substr(1, 36), out);
  if (text.size() == 45 && text.substr(0, urn.size()) == urn) return parse_hyphenated(text.substr(urn.size()), out);
  return false;
}

Result<Uuid> parse_uuid(std::string_view text) {
  Uuid u;
  if (read_uuid(text, u)) return u;
  return fail(explain(text));
}

std::string uuid_to_string(const Uuid& u) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += hex[u.bytes[i] >> 4];
    out += hex[u.bytes[i] & 0xF];
  }
  return out;
}

}  // namespace rared::json
