#pragma once
// Small text helpers of the command layer.

#include <string>
#include <string_view>

namespace rared::cli {

// Removes Unicode white space (the White_Space property) at both ends of a
// UTF-8 text. Bytes that do not decode are never white space.
std::string_view trim_unicode_ws(std::string_view s);

// Compares two texts byte for byte except that ASCII letters match without
// regard to case.
bool ascii_iequals(std::string_view a, std::string_view b);

}  // namespace rared::cli
