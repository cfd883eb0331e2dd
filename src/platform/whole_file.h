#pragma once
// Reading a whole file into memory.

#include <string>
#include <string_view>

#include "platform/result.h"

namespace rared::platform {

// All bytes of the regular file at the UTF-8 path. The error text is the
// operating system's message followed by " (os error N)" with the system error
// number, or "not a regular file" for a device, pipe or socket.
Result<std::string> read_whole_file(std::string_view utf8_path);

}  // namespace rared::platform
