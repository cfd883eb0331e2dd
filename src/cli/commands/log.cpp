// `log`: prints the end of the application's log file and optionally follows
// what the application appends to it.

#include "cli/commands/log.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "cli/commands/app_paths.h"
#include "cli/commands/commands.h"
#include "cli/commands/input_bounds.h"
#include "platform/console.h"
#include "platform/system.h"
#include "platform/text.h"

namespace rared::cli {
namespace {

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

}  // namespace

rared::Result<LogTail, std::string> read_log_tail(const LogRead& read, std::uint64_t lines,
                                                  std::uint64_t expected_size) {
  // The kept bytes are [begin, end) of `buffer`, and each read lands right
  // after them. With every line kept, the file's size is the first guess of
  // how much that is; otherwise room for one chunk and a tail of a few
  // hundred lines, grown only when the tail needs more (fresh pages cost a
  // fault each, which a short log would notice).
  std::size_t capacity =
      lines == 0 ? static_cast<std::size_t>(expected_size) + log_read_chunk : log_read_chunk + log_read_chunk / 4;
  std::unique_ptr<char[]> buffer(new char[capacity]);
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t counted = 0;  // [begin, counted) holds `feeds` line feeds; the rest is not counted yet
  std::uint64_t feeds = 0;
  std::size_t unfinished = 0;  // the start of a character cut by the last read, at the end of the kept bytes
  std::uint64_t total = 0;

  // Drops the kept bytes before the last `lines` lines of everything read so
  // far: more input can only move the start of those further on. A final
  // line feed ends the last line and separates nothing (until more follows).
  const auto keep_last_lines = [&] {
    if (lines == 0 || counted == end) return;
    const bool final_feed = buffer[end - 1] == '\n';
    std::string_view region(buffer.get() + counted, end - counted - (final_feed ? 1 : 0));
    std::uint64_t found = 0;
    while (auto at = last_line_feed(region)) {
      if (++found == lines) {
        begin = counted + *at + 1;
        break;
      }
      region = region.substr(0, *at);
    }
    if (found == lines) {
      feeds = lines - 1;
    } else {
      // The bytes counted before now lie wholly inside the search region:
      // drop their first lines, up to the `lines`-th line feed counted back.
      feeds += found;
      for (; feeds >= lines; --feeds) {
        const void* at = std::memchr(buffer.get() + begin, '\n', counted - begin);
        begin = static_cast<std::size_t>(static_cast<const char*>(at) - buffer.get()) + 1;
      }
    }
    if (final_feed) ++feeds;
    counted = end;
  };

  for (;;) {
    if (capacity - end < log_read_chunk) {
      // Room for a chunk: slide the kept bytes to the front when at least as
      // many have been dropped before them (so each byte moves about once),
      // else grow.
      keep_last_lines();
      const std::size_t kept = end - begin;
      if (begin >= kept && capacity - kept >= log_read_chunk) {
        std::memmove(buffer.get(), buffer.get() + begin, kept);
      } else {
        capacity = std::max(2 * capacity, kept + log_read_chunk);
        std::unique_ptr<char[]> larger(new char[capacity]);
        std::memcpy(larger.get(), buffer.get() + begin, kept);
        buffer = std::move(larger);
      }
      counted -= begin;
      begin = 0;
      end = kept;
    }
    auto n = read(buffer.get() + end, log_read_chunk);
    if (!n) return rared::fail(n.error().to_string());
    if (*n == 0) break;
    const std::size_t from = end;
    end += *n;
    total += *n;

    // The new bytes are checked together with the character that the
    // previous read cut in two, so the check always sees whole characters.
    const std::string_view fresh(buffer.get() + from - unfinished, end - from + unfinished);
    unfinished = unfinished_character(fresh);
    if (!platform::is_valid_utf8(fresh.substr(0, fresh.size() - unfinished))) {
      return rared::fail(std::string(platform::invalid_utf8_message));
    }
  }
  // A character cut off by the end of the input.
  if (unfinished != 0) return rared::fail(std::string(platform::invalid_utf8_message));
  keep_last_lines();

  LogTail tail;
  tail.text_ = std::string_view(buffer.get() + begin, end - begin);
  tail.bytes_ = std::move(buffer);
  tail.end_ = total;
  return tail;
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
  // Every line is kept for -n 0: the file's size tells how much to expect.
  std::uint64_t expected_size = 0;
  if (auto size = file->size(); command.lines == 0 && size) expected_size = *size;
  auto tail = reading_input(shown, [&]() -> ipc::IpcResult<LogTail> {
    auto read = read_log_tail([&](char* buffer, std::size_t size) { return file->read_some(buffer, size); },
                              command.lines, expected_size);
    if (!read) {
      return rared::fail(ipc::make_error(ipc::ErrorCode::internal, "cannot read " + shown + ": " + read.error()));
    }
    return std::move(read).value();
  });
  RARED_TRY(tail);

  // Only this thread writes to standard output while `log` runs (the status
  // request's worker never prints), so plain writes keep the text whole.
  // A failed write of the tail is ignored; in the follow loop it ends the run.
  const auto write = [](std::string_view bytes) { return platform::write_stdout(bytes).ok(); };
  (void)write(tail->text());
  if (command.follow) follow_log(paths.log, tail->end(), write);
  platform::exit_process(0);
}

}  // namespace rared::cli
