#pragma once
// The guide for coding agents that `skill` prints: Markdown, UTF-8, ending
// with a line break. It is written out byte for byte.

#include <string_view>

namespace rared::cli {

std::string_view skill_guide();

}  // namespace rared::cli
