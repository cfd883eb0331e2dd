#pragma once
// The tail of the application's log file. The file is read once, forwards,
// in fixed-size chunks, from one handle: every byte is checked to be UTF-8,
// and whenever the next chunk needs room the bytes kept are cut down to those
// that can still belong to the last lines. Nothing is printed before the
// read has reached the end and the check has passed, so a log that the
// application truncates or rewrites meanwhile gives either the tail of what
// was read or an error, never part of the one and then the other. Memory:
// the tail plus about a chunk (for the whole file, the file).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/result.h"

namespace rared::cli {

// How much of the file one read takes.
inline constexpr std::size_t log_read_chunk = 256 * 1024;

// Reads up to `size` bytes of the input into `buffer`; 0 at its end.
using LogRead = std::function<rared::Result<std::size_t, platform::OsError>(char* buffer, std::size_t size)>;

// The last lines of what a read took in, and how much that was.
class LogTail {
 public:
  std::string_view text() const { return text_; }
  // The bytes read, up to the end of the input: following goes on from here.
  std::uint64_t end() const { return end_; }

 private:
  friend rared::Result<LogTail, std::string> read_log_tail(const LogRead& read, std::uint64_t lines,
                                                           std::uint64_t expected_size);
  std::unique_ptr<char[]> bytes_;
  std::string_view text_;  // inside bytes_
  std::uint64_t end_ = 0;
};

// Reads the input to its end and keeps its last `lines` lines (0: all of it).
// Only "\n" ends a line; a "\r" before it stays; the input's final "\n" ends
// the last line rather than starting another. `expected_size` (the file's
// size, or 0 when unknown) only sizes the first allocation when everything is
// kept. Fails when a read fails or the bytes are not valid UTF-8 anywhere;
// the error is the "{}" of "cannot read {path}: {}".
rared::Result<LogTail, std::string> read_log_tail(const LogRead& read, std::uint64_t lines,
                                                  std::uint64_t expected_size = 0);

// How long the follow loop waits between two looks at the file.
inline constexpr int log_follow_poll_ms = 250;

// Passes on what is appended to the file from `position` on, looking at it by
// name every log_follow_poll_ms (so a rotated log is followed; a shorter file
// starts over from 0). Returns only when `write` fails (returns false).
void follow_log(const std::filesystem::path& path, std::uint64_t position,
                const std::function<bool(std::string_view)>& write);

}  // namespace rared::cli
