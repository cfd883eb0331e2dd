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

// More line feed offsets than this are not kept while reading; a tail of
// more lines is found by a second pass instead (see find_log_tail).
constexpr std::size_t max_kept_line_feeds = 64 * 1024;

constexpr std::string_view file_shrank = "failed to fill whole buffer";

// Calls `found` with the index of every "\n" in `bytes`, in order, until it
// returns false.
template <class F>
void for_each_line_feed(std::string_view bytes, F found) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const void* hit = std::memchr(bytes.data() + i, '\n', bytes.size() - i);
    if (hit == nullptr) return;
    i = static_cast<std::size_t>(static_cast<const char*>(hit) - bytes.data());
    if (!found(i)) return;
  }
}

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

// The offset of line feed number `index` (counted from 0) among the first
// `end` bytes of the file.
rared::Result<std::uint64_t, std::string> offset_of_line_feed(platform::FileReader& file, std::uint64_t index,
                                                              std::uint64_t end) {
  if (auto sought = file.seek(0); !sought) return rared::fail(sought.error().to_string());
  std::vector<char> buffer(log_read_chunk);
  std::uint64_t read = 0;
  std::uint64_t seen = 0;
  while (read < end) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), end - read));
    auto n = file.read_some(buffer.data(), want);
    if (!n) return rared::fail(n.error().to_string());
    if (*n == 0) break;
    std::optional<std::uint64_t> offset;
    for_each_line_feed(std::string_view(buffer.data(), *n), [&](std::size_t i) {
      if (seen++ != index) return true;
      offset = read + i;
      return false;
    });
    if (offset) return *offset;
    read += *n;
  }
  return rared::fail(std::string(file_shrank));
}

}  // namespace

rared::Result<LogTail, std::string> find_log_tail(platform::FileReader& file, std::uint64_t lines) {
  if (auto sought = file.seek(0); !sought) return rared::fail(sought.error().to_string());

  // The offsets of the latest line feeds, as a ring: the tail starts after
  // the `lines`-th one counted back, or one further back when the file's last
  // byte is a line feed (which ends the last line and separates nothing).
  const std::size_t keep =
      lines == 0 ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(lines, max_kept_line_feeds - 1)) + 1;
  std::vector<std::uint64_t> recent(keep);

  // Each read lands after the bytes of a character that the previous read
  // cut in two, so that the UTF-8 check always sees whole characters.
  std::vector<char> buffer(log_read_chunk + 3);
  std::size_t pending = 0;
  std::uint64_t read = 0;
  std::uint64_t feeds = 0;
  char last_byte = 0;
  for (;;) {
    auto n = file.read_some(buffer.data() + pending, log_read_chunk);
    if (!n) return rared::fail(n.error().to_string());
    if (*n == 0) break;
    const std::string_view fresh(buffer.data() + pending, *n);
    for_each_line_feed(fresh, [&](std::size_t i) {
      if (keep != 0) recent[feeds % keep] = read + i;
      ++feeds;
      return true;
    });
    last_byte = fresh.back();
    read += *n;

    const std::string_view bytes(buffer.data(), pending + *n);
    const std::size_t unfinished = unfinished_character(bytes);
    if (!platform::is_valid_utf8(bytes.substr(0, bytes.size() - unfinished))) {
      return rared::fail(std::string(platform::invalid_utf8_message));
    }
    std::memmove(buffer.data(), buffer.data() + bytes.size() - unfinished, unfinished);
    pending = unfinished;
  }
  // A character cut off by the end of the file.
  if (pending != 0) return rared::fail(std::string(platform::invalid_utf8_message));

  LogTail tail{0, read};
  if (lines == 0) return tail;
  const std::uint64_t separators = feeds - (last_byte == '\n' ? 1 : 0);
  if (separators < lines) return tail;             // fewer lines than asked for: the whole file
  const std::uint64_t index = separators - lines;  // the line feed the tail follows
  if (feeds - index <= keep) {
    tail.start = recent[static_cast<std::size_t>(index % keep)] + 1;
    return tail;
  }
  auto offset = offset_of_line_feed(file, index, read);
  if (!offset) return rared::fail(std::move(offset).error());
  tail.start = *offset + 1;
  return tail;
}

rared::Status<std::string> copy_log_tail(platform::FileReader& file, const LogTail& tail,
                                         const std::function<bool(std::string_view)>& write) {
  if (tail.start >= tail.end) return Unit{};
  if (auto sought = file.seek(tail.start); !sought) return rared::fail(sought.error().to_string());
  std::vector<char> buffer(log_read_chunk);
  std::uint64_t left = tail.end - tail.start;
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
  auto copied = copy_log_tail(*file, *tail, [](std::string_view bytes) { return platform::write_stdout(bytes).ok(); });
  if (!copied) {
    return rared::fail(ipc::make_error(ipc::ErrorCode::internal, "cannot read " + shown + ": " + copied.error()));
  }
  if (command.follow) {
    follow_log(paths.log, tail->end, [](std::string_view bytes) { return platform::write_stdout(bytes).ok(); });
  }
  platform::exit_process(0);
}

}  // namespace rared::cli
