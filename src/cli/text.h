#pragma once
// Small text helpers of the command layer.

#include <string_view>

namespace rared::cli {

// Compares two texts byte for byte except that ASCII letters match without
// regard to case.
bool ascii_iequals(std::string_view a, std::string_view b);

}  // namespace rared::cli
