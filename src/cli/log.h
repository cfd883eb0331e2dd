#pragma once
// The tail of the application's log file, read from the end so that its cost
// depends on the lines asked for, not on the size of the file.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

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

// Passes on what is appended to the file from `position` on, looking at it by
// name every log_follow_poll_ms (so a rotated log is followed; a shorter file
// starts over from 0). Returns only when `write` fails (returns false).
void follow_log(const std::filesystem::path& path, std::uint64_t position,
                const std::function<bool(std::string_view)>& write);

}  // namespace rared::cli
