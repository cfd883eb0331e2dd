#pragma once
// Readers of the command line's typed values. Each returns the value or the
// reason text that the parser appends to its invalid-value error.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/args/arg_values.h"
#include "platform/result.h"

namespace rared::cli {

// X,Y,W,H: four signed 32-bit integers, w and h at least 1.
Result<Rect> parse_rect_arg(std::string_view text);
// W,H: two signed 32-bit integers, both at least 1.
Result<SizeArg> parse_size_arg(std::string_view text);

// A signed 64-bit decimal integer: an optional "+" or "-", then digits only.
// Reasons: "cannot parse integer from empty string", "invalid digit found in
// string", "number too large to fit in target type", "number too small to fit
// in target type".
Result<std::int64_t> parse_i64(std::string_view text);
// An unsigned 64-bit decimal integer: an optional "+", then digits only.
Result<std::uint64_t> parse_u64(std::string_view text);
// A signed 64-bit integer that must lie in [min, max]; otherwise "{} is not in {min}..={max}".
Result<std::int64_t> parse_ranged(std::string_view text, std::int64_t min, std::int64_t max);

// The pieces between commas, empty ones kept: "a,,b" gives "a", "", "b".
std::vector<std::string_view> split_commas(std::string_view text);

// "-", a digit, then only digits, at most one "." before any exponent and at
// most one "e"/"E" that is not the last character: -4, -0.5, -1e3.
bool is_negative_number(std::string_view word);

}  // namespace rared::cli
