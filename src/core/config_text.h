#pragma once
// How configuration messages show 32-bit floats: in their shortest form,
// written out without an exponent.

#include <string>

namespace rared::core {

// The shortest decimal text that reads back to the same 32-bit value, in
// positional notation, never with an exponent nor a ".0" ("0.5", "8193", "0.1",
// "340282350000000000000000000000000000000"); "inf", "-inf" and "NaN" otherwise.
std::string format_f32_positional(float value);

}  // namespace rared::core
