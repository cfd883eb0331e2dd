// `log`: prints the end of the application's log file and optionally follows
// what the application appends to it.

#include "cli/commands/log.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "cli/commands/app_paths.h"
#include "cli/commands/commands.h"
#include "platform/console.h"
#include "platform/system.h"
#include "platform/text.h"

namespace rared::cli {
namespace {

constexpr std::string_view file_shrank = "failed to fill whole buffer";

// How many bytes at the end of `bytes` are the start of a character whose
// remaining bytes have not been read yet (0 to 3). Whether they are a valid
// start is left to the UTF-8 check once the character is whole.
std::size_t unfinished_character(std::string_view bytes) {
  const std::size_t n = bytes.size();
  for (std::size_t k = 1; k <= 3 && k <= n; ++k) {
    const auto b = static_cast<unsigned char>(bytes[n - k]);
    if (b < 0x80) return 0;  // ASCII: nothing is pending
    if (b < 0xC0) continue;  // a continuation byte: look further back
    const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    return length > k ? k : 0;
  }
  return 0;
}

// The index of the last "\n" in `bytes`, if any. Skips a word at a time:
// a tail of many long lines can span megabytes.
std::optional<std::size_t> last_line_feed(std::string_view bytes) {
  constexpr std::uint64_t ones = 0x0101010101010101ull;
  constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
  std::size_t end = bytes.size();
  while (end >= 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + end - 8, 8);
    const std::uint64_t x = word ^ (ones * '\n');
    // The high bit of each byte of x that is zero, without carries between bytes.
    const std::uint64_t zero = ~(((x & low7) + low7) | x | low7);
    if (zero != 0) break;
    end -= 8;
  }
  while (end > 0) {
    if (bytes[--end] == '\n') return end;
  }
  return std::nullopt;
}

// Reads exactly bytes [offset, offset + size) of the file into `buffer`.
rared::Status<std::string> read_exactly(platform::FileReader& file, std::uint64_t offset, char* buffer,
                                        std::size_t size) {
  if (auto sought = file.seek(offset); !sought) return rared::fail(sought.error().to_string());
  for (std::size_t done = 0; done < size;) {
    auto n = file.read_some(buffer + done, size - done);
    if (!n) return rared::fail(n.error().to_string());
    if (*n == 0) return rared::fail(std::string(file_shrank));
    done += *n;
  }
  return Unit{};
}

}  // namespace

rared::Result<LogTail, std::string> find_log_tail(platform::FileReader& file, std::uint64_t lines) {
  if (auto sought = file.seek(0); !sought) return rared::fail(sought.error().to_string());

  // The whole file is checked in one forward pass. Each read lands after the
  // bytes of a character that the previous read cut in two, so that the
  // UTF-8 check always sees whole characters. Line feeds are not looked at
  // here: the tail is found afterwards by searching back from the end, which
  // for a few lines touches only the last read.
  std::vector<char> buffer(log_read_chunk + 3);
  std::size_t held = 0;        // the bytes of the last read, and the cut character before them
  std::size_t unfinished = 0;  // the cut character at the end of those
  std::uint64_t read = 0;
  for (;;) {
    std::memmove(buffer.data(), buffer.data() + held - unfinished, unfinished);
    auto n = file.read_some(buffer.data() + unfinished, log_read_chunk);
    if (!n) return rared::fail(n.error().to_string());
    if (*n == 0) break;
    read += *n;
    held = unfinished + *n;
    const std::string_view bytes(buffer.data(), held);
    unfinished = unfinished_character(bytes);
    if (!platform::is_valid_utf8(bytes.substr(0, held - unfinished))) {
      return rared::fail(std::string(platform::invalid_utf8_message));
    }
  }
  // A character cut off by the end of the file.
  if (unfinished != 0) return rared::fail(std::string(platform::invalid_utf8_message));
  // As nothing was left to carry, `buffer` still holds the file's bytes
  // [read - held, read).

  LogTail tail{0, read};
  if (lines == 0 || read == 0) return tail;
  // The search region: the file without its final line feed, which ends the
  // last line and separates nothing.
  std::uint64_t region = read - (buffer[held - 1] == '\n' ? 1 : 0);
  std::uint64_t in_buffer_from = read - held;  // the file offset of buffer[0]
  std::uint64_t found = 0;
  for (;;) {
    std::string_view bytes(buffer.data(), static_cast<std::size_t>(region - in_buffer_from));
    while (auto at = last_line_feed(bytes)) {
      if (++found == lines) {
        tail.start = in_buffer_from + *at + 1;
        return tail;
      }
      bytes = bytes.substr(0, *at);
    }
    if (in_buffer_from == 0) return tail;  // fewer lines than asked for: the whole file
    // The part of the file before the buffer, one chunk further back.
    region = in_buffer_from;
    in_buffer_from = region - std::min<std::uint64_t>(region, log_read_chunk);
    const auto size = static_cast<std::size_t>(region - in_buffer_from);
    if (auto got = read_exactly(file, in_buffer_from, buffer.data(), size); !got) {
      return rared::fail(std::move(got).error());
    }
  }
}

rared::Status<std::string> copy_log_tail(platform::FileReader& file, const LogTail& tail,
                                         const std::function<bool(std::string_view)>& write) {
  if (tail.start >= tail.end) return Unit{};
  if (auto sought = file.seek(tail.start); !sought) return rared::fail(sought.error().to_string());
  std::uint64_t left = tail.end - tail.start;
  // A tail of a few lines needs a few pages, not a whole chunk.
  std::vector<char> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(log_read_chunk, left)));
  while (left > 0) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), left));
    auto n = file.read_some(buffer.data(), want);
    if (!n) return rared::fail(n.error().to_string());
    if (*n == 0) return rared::fail(std::string(file_shrank));
    left -= *n;
    if (!write(std::string_view(buffer.data(), *n))) break;
  }
  return Unit{};
}

void follow_log(const std::filesystem::path& path, std::uint64_t position,
                const std::function<bool(std::string_view)>& write) {
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(log_follow_poll_ms));
    auto size = platform::get_file_size(path);
    if (!size) continue;
    if (*size < position) position = 0;  // truncated, or replaced by a shorter file
    if (*size == position) continue;
    auto file = platform::FileReader::open(path);
    if (!file) continue;
    if (!file->seek(position)) continue;
    auto bytes = file->read_to_end();
    if (!bytes) continue;
    if (bytes->empty()) continue;
    // Appended bytes are passed on as they are, without a UTF-8 check.
    if (!write(*bytes)) return;
    position += bytes->size();
  }
}

CommandResult run_log(const RunContext& ctx, CliCommand::Log command) {
  const AppPaths paths = resolve_app_paths(ctx);
  const std::string shown = platform::path_to_utf8(paths.log);

  // Kept open until the process ends; the follow loop opens the file anew by name.
  auto file = platform::FileReader::open(paths.log);
  if (!file) {
    return rared::fail(
        ipc::make_error(ipc::ErrorCode::invalid_value, "cannot open " + shown + ": " + file.error().to_string(),
                        "Rariverid writes the log on start; `rared-avi paths` shows where it is expected"));
  }
  auto tail = find_log_tail(*file, command.lines);
  if (!tail) {
    return rared::fail(ipc::make_error(ipc::ErrorCode::internal, "cannot read " + shown + ": " + tail.error()));
  }

  // Only this thread writes to standard output while `log` runs (the status
  // request's worker never prints), so plain writes keep the text whole.
  // A failed write of the tail is ignored; in the follow loop it ends the run.
  const auto write = [](std::string_view bytes) { return platform::write_stdout(bytes).ok(); };
  auto copied = copy_log_tail(*file, *tail, write);
  if (!copied) {
    return rared::fail(ipc::make_error(ipc::ErrorCode::internal, "cannot read " + shown + ": " + copied.error()));
  }
  if (command.follow) follow_log(paths.log, tail->end, write);
  platform::exit_process(0);
}

}  // namespace rared::cli
