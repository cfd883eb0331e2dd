// The readers of typed command-line values, each against a plain reference:
// integers scanned left to right in 128-bit arithmetic (the first fault met
// decides the reason), rectangles and sizes written back and re-read, UUIDs
// written in their canonical form and re-read, and the UTF-8 check against a
// decoder written from the encoding's table.

#include <cstdint>
#include <limits>
#include <string>

#include "cli/args/value_parsers.h"
#include "fuzz_check.h"
#include "json/uuid.h"
#include "platform/text.h"

using namespace rared;

namespace {

// Outcome of a reference parse: the value on success, or the exact message text the reader under
// test must give on failure.
struct Expected {
  bool ok = false;
  __int128 value = 0;
  std::string reason;
};

// Takes at most one leading sign, and '-' only when allow_minus. The range is checked after every
// digit, so with the u64 bounds "99999999999999999999x" fails as too large at the twentieth digit,
// before the 'x' is reached. A 128-bit value holds both target ranges with room for one more
// digit.
Expected reference_integer(std::string_view t, bool allow_minus, __int128 min, __int128 max) {
  if (t.empty()) return {false, 0, "cannot parse integer from empty string"};
  bool negative = false;
  std::size_t i = 0;
  if (t[0] == '+' || (allow_minus && t[0] == '-')) {
    negative = t[0] == '-';
    // A sign with no digits after it is an invalid digit, not an empty string.
    if (t.size() == 1) return {false, 0, "invalid digit found in string"};
    i = 1;
  }
  __int128 v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return {false, 0, "invalid digit found in string"};
    // Digits of a negative number are subtracted, so int64 min is reached without passing through
    // its positive.
    v = v * 10 + (negative ? -(t[i] - '0') : (t[i] - '0'));
    if (v > max) return {false, 0, "number too large to fit in target type"};
    if (v < min) return {false, 0, "number too small to fit in target type"};
  }
  return {true, v, {}};
}

// The lead byte gives the length and the payload bits, and each continuation byte must be
// 10xxxxxx. The code point must be in its shortest form, at most 0x10FFFF, and not a surrogate.
// Lead bytes 0x80 to 0xBF, and 0xF8 and above, fail.
bool reference_utf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned b = p[i];
    std::size_t len;
    std::uint32_t cp;
    if (b < 0x80) {
      ++i;
      continue;
    }
    if ((b & 0xE0) == 0xC0) {
      len = 2;
      cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3;
      cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4;
      cp = b & 0x07;
    } else
      return false;
    if (i + len > n) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    // Smallest code point for each length: C0 80 decodes to 0, which is below 0x80, so it fails as
    // overlong.
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

// Each reader must match the reference on acceptance, and then on the value or the exact reason.
void integers(std::string_view t) {
  constexpr auto i64min = std::numeric_limits<std::int64_t>::min();
  constexpr auto i64max = std::numeric_limits<std::int64_t>::max();
  const Expected si = reference_integer(t, true, i64min, i64max);
  auto got = cli::parse_i64(t);
  fuzz::check(got.ok() == si.ok, "parse_i64 accepts what the reference does", t);
  if (si.ok)
    fuzz::check(*got == si.value, "parse_i64 value", t);
  else
    fuzz::check(got.error() == si.reason, "parse_i64 reason", got.error());

  const Expected su = reference_integer(t, false, 0, std::numeric_limits<std::uint64_t>::max());
  auto gotu = cli::parse_u64(t);
  fuzz::check(gotu.ok() == su.ok, "parse_u64 accepts what the reference does", t);
  if (su.ok)
    fuzz::check(*gotu == static_cast<std::uint64_t>(su.value), "parse_u64 value", t);
  else
    fuzz::check(gotu.error() == su.reason, "parse_u64 reason", gotu.error());

  // Text that parses as int64 but lies outside the range must be refused as, for "70001", "70001
  // is not in -5..=70000". Otherwise only acceptance is compared.
  auto ranged = cli::parse_ranged(t, -5, 70000);
  if (si.ok && (si.value < -5 || si.value > 70000)) {
    fuzz::check(
        !ranged && ranged.error() == std::to_string(static_cast<std::int64_t>(si.value)) + " is not in -5..=70000",
        "parse_ranged refuses out of range", t);
  } else {
    fuzz::check(ranged.ok() == si.ok, "parse_ranged agrees inside the range", t);
  }
}

// An accepted rectangle or size must be positive and must read back equal from its plain decimal
// form. Only a refused rectangle must give a reason, and is_negative_number runs just to exercise
// it.
void shapes(std::string_view t) {
  if (auto r = cli::parse_rect_arg(t)) {
    fuzz::check(r->w >= 1 && r->h >= 1, "a rectangle has a positive size", t);
    const std::string back =
        std::to_string(r->x) + "," + std::to_string(r->y) + "," + std::to_string(r->w) + "," + std::to_string(r->h);
    auto again = cli::parse_rect_arg(back);
    fuzz::check(again.ok() && again->x == r->x && again->y == r->y && again->w == r->w && again->h == r->h,
                "a rectangle written back reads equal", back);
  } else {
    fuzz::check(!r.error().empty(), "a refused rectangle says why");
  }
  if (auto s = cli::parse_size_arg(t)) {
    const std::string back = std::to_string(s->w) + "," + std::to_string(s->h);
    auto again = cli::parse_size_arg(back);
    fuzz::check(s->w >= 1 && s->h >= 1 && again.ok() && again->w == s->w && again->h == s->h,
                "a size written back reads equal", back);
  }
  (void)cli::is_negative_number(t);
}

// Text the reader accepts must be written as 36 lower-case hex digits and hyphens, and must read
// back to an equal UUID.
void uuids(std::string_view t) {
  auto u = json::parse_uuid(t);
  if (!u) return;
  const std::string text = json::uuid_to_string(*u);
  fuzz::check(text.size() == 36, "a UUID is written in 36 characters", text);
  for (char c : text) fuzz::check(c == '-' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'), "lower-case hex", text);
  auto again = json::parse_uuid(text);
  fuzz::check(again.ok() && *again == *u, "a written UUID reads back equal", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view t = fuzz::as_text(data, size);
  integers(t);
  shapes(t);
  uuids(t);
  // Runs on every input, so the two UTF-8 checks are compared on arbitrary bytes.
  fuzz::check(platform::is_valid_utf8(t) == reference_utf8(t), "the UTF-8 check agrees with the encoding table", t);
  return 0;
}
