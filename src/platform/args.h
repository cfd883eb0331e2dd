#pragma once
// The process's command-line arguments as UTF-8 byte strings.

#include <string>
#include <string_view>
#include <vector>

namespace rared::platform {

// The process's arguments: command_line_args in platform/console.h.

// UTF-16 to UTF-8 without loss: well-formed pairs become four-byte sequences,
// an unpaired surrogate becomes the (invalid) three-byte form of its code unit.
std::string utf16_to_utf8_lossless(std::u16string_view text);

}  // namespace rared::platform
