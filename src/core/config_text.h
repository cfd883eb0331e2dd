#pragma once
// How configuration messages show values: texts in quoted form and 32-bit
// floats in their shortest form.

#include <string>
#include <string_view>

namespace rared::core {

// The text in double quotes; a backslash or a double quote inside it gets a
// backslash, tab, carriage return and line feed become \t, \r and \n, and other
// non-printable characters \u{...} with the code point in lower-case hex.
// Bytes that are not UTF-8 are shown as U+FFFD.
std::string quoted_text(std::string_view text);

// The shortest decimal text that reads back to the same 32-bit value, never
// with an exponent ("0.5", "8193", "0.1"); "inf", "-inf" and "NaN" otherwise.
std::string format_f32(float value);

}  // namespace rared::core
