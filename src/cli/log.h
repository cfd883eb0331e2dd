#pragma once
// The tail of the application's log file, read from the end so that its cost
// depends on the lines asked for, not on the size of the file.

#include <cstdint>
#include <string>

#include "platform/files.h"
#include "platform/result.h"

namespace rared::cli {

struct LogTail {
  std::string text;        // the last lines, a final "\n" included when the file has one
  std::uint64_t end = 0;   // the offset just past the text: where following goes on
};

// The last `lines` lines of an open file (0: the whole file). Only "\n" ends a
// line; a "\r" before it stays. The text must be valid UTF-8. The error is the
// "{}" of "cannot read {path}: {}".
rared::Result<LogTail, std::string> read_log_tail(platform::FileReader& file, std::uint64_t lines);

// How long the follow loop waits between two looks at the file.
inline constexpr int log_follow_poll_ms = 250;

}  // namespace rared::cli
