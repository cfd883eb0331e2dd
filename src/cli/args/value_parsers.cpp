#include "cli/args/value_parsers.h"

#include <array>
#include <limits>
#include <vector>

namespace rared::cli {

namespace {

constexpr const char* kEmpty = "cannot parse integer from empty string";
constexpr const char* kInvalidDigit = "invalid digit found in string";
constexpr const char* kTooLarge = "number too large to fit in target type";
constexpr const char* kTooSmall = "number too small to fit in target type";

// The digits after an optional sign, as a magnitude of at most `limit`; a
// larger one fails as too large, or with a "-" as too small.
Result<std::uint64_t> parse_magnitude(std::string_view text, bool negative, std::uint64_t limit) {
  // Digits are taken from the left; the first fault met decides the reason.
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return fail(std::string(kInvalidDigit));
    const auto digit = static_cast<unsigned>(c - '0');
    if (value > (limit - digit) / 10) return fail(std::string(negative ? kTooSmall : kTooLarge));
    value = value * 10 + digit;
  }
  return value;
}

// Splits off a leading sign ("-" only where `minus_allowed`); a sign alone is
// an invalid digit.
Result<std::string_view> digits_after_sign(std::string_view text, bool minus_allowed, bool& negative) {
  if (text.empty()) return fail(std::string(kEmpty));
  negative = minus_allowed && text[0] == '-';
  if (text[0] == '+' || negative) {
    if (text.size() == 1) return fail(std::string(kInvalidDigit));
    text.remove_prefix(1);
  }
  return text;
}

}  // namespace

std::vector<std::string_view> split_commas(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
}

Result<std::int64_t> parse_i64(std::string_view text) {
  bool negative = false;
  auto digits = digits_after_sign(text, true, negative);
  RARED_TRY(digits);
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  auto magnitude = parse_magnitude(*digits, negative, negative ? kMax + 1 : kMax);
  RARED_TRY(magnitude);
  // The two's complement wrap maps 2^63 to the lowest value.
  return static_cast<std::int64_t>(negative ? 0 - *magnitude : *magnitude);
}

Result<std::uint64_t> parse_u64(std::string_view text) {
  bool negative = false;
  auto digits = digits_after_sign(text, false, negative);
  RARED_TRY(digits);
  return parse_magnitude(*digits, false, std::numeric_limits<std::uint64_t>::max());
}

Result<std::int64_t> parse_ranged(std::string_view text, std::int64_t min, std::int64_t max) {
  auto n = parse_i64(text);
  if (!n) return n;
  if (*n < min || *n > max)
    return fail(std::to_string(*n) + " is not in " + std::to_string(min) + "..=" + std::to_string(max));
  return n;
}

namespace {

// N comma-separated integers, the last two a width and a height of at least 1.
template <std::size_t N>
Result<std::array<std::int32_t, N>> parse_dimensions(std::string_view text, std::string_view shape) {
  auto pieces = split_commas(text);
  if (pieces.size() != N) return fail("expected " + std::string(shape) + " but got " + std::string(text));
  std::array<std::int32_t, N> v{};
  for (std::size_t i = 0; i < N; ++i) {
    auto n =
        parse_ranged(pieces[i], std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    if (!n) return fail(std::string(pieces[i]) + " in " + std::string(text) + " is not an integer");
    v[i] = static_cast<std::int32_t>(*n);
  }
  if (v[N - 2] < 1 || v[N - 1] < 1) return fail("width and height must be positive in " + std::string(text));
  return v;
}

}  // namespace

Result<Rect> parse_rect_arg(std::string_view text) {
  auto v = parse_dimensions<4>(text, "x,y,w,h");
  RARED_TRY(v);
  return Rect{(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
}

Result<SizeArg> parse_size_arg(std::string_view text) {
  auto v = parse_dimensions<2>(text, "W,H");
  RARED_TRY(v);
  return SizeArg{(*v)[0], (*v)[1]};
}

bool is_negative_number(std::string_view word) {
  if (word.size() < 2 || word[0] != '-' || word[1] < '0' || word[1] > '9') return false;
  bool seen_dot = false;
  bool seen_exp = false;
  for (std::size_t i = 2; i < word.size(); ++i) {
    char c = word[i];
    if (c >= '0' && c <= '9') continue;
    if (c == '.' && !seen_dot && !seen_exp) {
      seen_dot = true;
      continue;
    }
    if ((c == 'e' || c == 'E') && !seen_exp && i + 1 < word.size()) {
      seen_exp = true;
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace rared::cli
