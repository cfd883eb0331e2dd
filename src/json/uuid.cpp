#include "json/uuid.h"

#include <cstddef>

#include "platform/text.h"

namespace rared::json {

namespace {

int hex_value(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool parse_simple(std::string_view s, Uuid& u) {
  for (std::size_t i = 0; i < 16; ++i) {
    int hi = hex_value(static_cast<unsigned char>(s[2 * i]));
    int lo = hex_value(static_cast<unsigned char>(s[2 * i + 1]));
    if (hi < 0 || lo < 0) return false;
    u.bytes[i] = static_cast<std::uint8_t>(hi << 4 | lo);
  }
  return true;
}

bool parse_hyphenated(std::string_view s, Uuid& u) {
  if (s.size() != 36 || s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-') return false;
  // On the stack: configurations hold UUIDs by the hundred thousand.
  char compact[32];
  std::size_t n = 0;
  for (std::size_t i = 0; i < 36; ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23) continue;
    compact[n++] = s[i];
  }
  return parse_simple(std::string_view(compact, sizeof compact), u);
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
  // Every hyphen stands where it belongs, so the last group is too long.
  return "invalid group length in group 4: expected 12, found " + std::to_string(input.size() - starts[4]);
}

}  // namespace

Result<Uuid> parse_uuid(std::string_view text) {
  Uuid u;
  bool ok = false;
  constexpr std::string_view urn = "urn:uuid:";
  if (text.size() == 32) {
    ok = parse_simple(text, u);
  } else if (text.size() == 36) {
    ok = parse_hyphenated(text, u);
  } else if (text.size() == 38 && text.front() == '{' && text.back() == '}') {
    ok = parse_hyphenated(text.substr(1, 36), u);
  } else if (text.size() == 45 && text.substr(0, urn.size()) == urn) {
    ok = parse_hyphenated(text.substr(urn.size()), u);
  }
  if (ok) return u;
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
