#pragma once
// The tail of the application's log file. The whole file is read once, in
// fixed-size chunks, to check that it is UTF-8 throughout; where its last
// lines begin is then searched for backwards from the end (for a short tail,
// in the last chunk still at hand), and only the tail is read again to print
// it, so memory stays the same however large the log grows.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/result.h"

namespace rared::cli {

// The bytes [start, end) of the log file.
struct LogTail {
  std::uint64_t start = 0;  // where the last lines begin
  std::uint64_t end = 0;    // the bytes read: the tail ends here and following goes on from here
};

// How much of the file one read takes.
inline constexpr std::size_t log_read_chunk = 256 * 1024;

// Reads the open file from its start to its end and finds its last `lines`
// lines (0: the whole file). Only "\n" ends a line; a "\r" before it stays;
// the file's final "\n" ends the last line rather than starting another.
// Fails when a read fails or the bytes are not valid UTF-8 anywhere. The
// error is the "{}" of "cannot read {path}: {}".
rared::Result<LogTail, std::string> find_log_tail(platform::FileReader& file, std::uint64_t lines);

// Reads the bytes [tail.start, tail.end) of the file again and hands them to
// `write` in chunks, in order. A read failure (the file shrank meanwhile) is
// an error as above; when `write` returns false the rest is not read.
rared::Status<std::string> copy_log_tail(platform::FileReader& file, const LogTail& tail,
                                         const std::function<bool(std::string_view)>& write);

// How long the follow loop waits between two looks at the file.
inline constexpr int log_follow_poll_ms = 250;

// Passes on what is appended to the file from `position` on, looking at it by
// name every log_follow_poll_ms (so a rotated log is followed; a shorter file
// starts over from 0). Returns only when `write` fails (returns false).
void follow_log(const std::filesystem::path& path, std::uint64_t position,
                const std::function<bool(std::string_view)>& write);

}  // namespace rared::cli
