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

bool read_i32(std::string_view piece, std::int32_t& out) {
  auto n = parse_ranged(piece, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
  if (!n) return false;
  out = static_cast<std::int32_t>(*n);
  return true;
}

}  // namespace

Result<std::int64_t> parse_i64(std::string_view text) {
  if (text.empty()) return fail(std::string(kEmpty));
  bool negative = false;
  std::size_t i = 0;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    i = 1;
    if (text.size() == 1) return fail(std::string(kInvalidDigit));
  }
  // Digits are taken from the left; the first fault met decides the reason.
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return fail(std::string(kInvalidDigit));
    int digit = c - '0';
    if (!negative) {
      if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) return fail(std::string(kTooLarge));
      value = value * 10 + digit;
    } else {
      if (value < (std::numeric_limits<std::int64_t>::min() + digit) / 10) return fail(std::string(kTooSmall));
      value = value * 10 - digit;
    }
  }
  return value;
}

Result<std::uint64_t> parse_u64(std::string_view text) {
  if (text.empty()) return fail(std::string(kEmpty));
  std::size_t i = 0;
  if (text[0] == '+') {
    i = 1;
    if (text.size() == 1) return fail(std::string(kInvalidDigit));
  }
  std::uint64_t value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return fail(std::string(kInvalidDigit));
    unsigned digit = static_cast<unsigned>(c - '0');
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return fail(std::string(kTooLarge));
    value = value * 10 + digit;
  }
  return value;
}

Result<std::int64_t> parse_ranged(std::string_view text, std::int64_t min, std::int64_t max) {
  auto n = parse_i64(text);
  if (!n) return n;
  if (*n < min || *n > max)
    return fail(std::to_string(*n) + " is not in " + std::to_string(min) + "..=" + std::to_string(max));
  return n;
}

// N comma-separated integers, the last two a width and a height of at least 1.
template <std::size_t N>
Result<std::array<std::int32_t, N>> parse_dimensions(std::string_view text, std::string_view shape) {
  auto pieces = split_commas(text);
  if (pieces.size() != N) return fail("expected " + std::string(shape) + " but got " + std::string(text));
  std::array<std::int32_t, N> v{};
  for (std::size_t i = 0; i < N; ++i) {
    if (!read_i32(pieces[i], v[i]))
      return fail(std::string(pieces[i]) + " in " + std::string(text) + " is not an integer");
  }
  if (v[N - 2] < 1 || v[N - 1] < 1) return fail("width and height must be positive in " + std::string(text));
  return v;
}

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
