#pragma once
// The process's command-line arguments as UTF-8 byte strings.

#include <string>
#include <string_view>
#include <vector>

namespace rared::platform {

// The arguments after the program name. On Windows they come from the wide
// command line (GetCommandLineW/CommandLineToArgvW) converted to UTF-8; on
// POSIX they are argv's bytes unchanged. Text that is not valid Unicode stays
// detectable: unpaired UTF-16 surrogates are kept as their three-byte
// encodings, which are not valid UTF-8, so the parser reports them.
std::vector<std::string> command_line_args(int argc, char** argv);

// UTF-16 to UTF-8 without loss: well-formed pairs become four-byte sequences,
// an unpaired surrogate becomes the (invalid) three-byte form of its code unit.
std::string utf16_to_utf8_lossless(std::u16string_view text);

}  // namespace rared::platform
