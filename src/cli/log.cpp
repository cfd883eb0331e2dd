// `log`: prints the end of the application's log file and optionally follows
// what the application appends to it.

#include "cli/log.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "cli/app_paths.h"
#include "cli/commands.h"
#include "platform/console.h"
#include "platform/system.h"
#include "platform/text.h"

namespace rared::cli {
namespace {

constexpr std::size_t tail_chunk_size = 64 * 1024;

// Reads exactly `size` bytes at `offset`; a file that shrank meanwhile is a
// read failure.
rared::Result<std::string, std::string> read_exact_at(platform::FileReader& file, std::uint64_t offset,
                                                      std::size_t size) {
  if (auto sought = file.seek(offset); !sought) return rared::fail(sought.error().to_string());
  std::string bytes(size, '\0');
  std::size_t done = 0;
  while (done < size) {
    auto n = file.read_some(bytes.data() + done, size - done);
    if (!n) return rared::fail(n.error().to_string());
    if (*n == 0) return rared::fail(std::string("failed to fill whole buffer"));
    done += *n;
  }
  return bytes;
}

rared::Result<LogTail, std::string> read_whole(platform::FileReader& file) {
  if (auto sought = file.seek(0); !sought) return rared::fail(sought.error().to_string());
  auto text = file.read_to_end();
  if (!text) return rared::fail(text.error().to_string());
  LogTail tail;
  tail.end = text->size();
  tail.text = std::move(*text);
  return tail;
}

}  // namespace

rared::Result<LogTail, std::string> read_log_tail(platform::FileReader& file, std::uint64_t lines) {
  rared::Result<LogTail, std::string> tail = LogTail{};
  if (lines == 0) {
    tail = read_whole(file);
  } else {
    auto size = file.size();
    if (!size) return rared::fail(size.error().to_string());
    const std::uint64_t end = *size;

    // Walk back chunk by chunk, counting line feeds; the file's final line
    // feed ends the last line and is not counted as a separator.
    std::vector<std::string> chunks;  // from the end backwards
    std::uint64_t pos = end;
    std::uint64_t start = 0;
    std::uint64_t found = 0;
    bool done = false;
    while (pos > 0 && !done) {
      const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(tail_chunk_size, pos));
      pos -= n;
      auto chunk = read_exact_at(file, pos, n);
      if (!chunk) return rared::fail(std::move(chunk).error());
      for (std::size_t i = n; i-- > 0;) {
        const std::uint64_t at = pos + i;
        if ((*chunk)[i] != '\n' || at + 1 == end) continue;
        if (++found == lines) {
          start = at + 1;
          done = true;
          break;
        }
      }
      chunks.push_back(std::move(*chunk));
    }

    std::string text;
    text.reserve(static_cast<std::size_t>(end - start));
    std::uint64_t chunk_start = pos;
    for (auto it = chunks.rbegin(); it != chunks.rend(); ++it) {
      const std::uint64_t skip = start > chunk_start ? start - chunk_start : 0;
      if (skip < it->size()) text.append(*it, static_cast<std::size_t>(skip));
      chunk_start += it->size();
    }
    tail = LogTail{std::move(text), end};
  }
  if (!tail) return tail;
  // The tail starts after a line feed (or at the start), so it is whole characters.
  if (!platform::is_valid_utf8(tail->text)) return rared::fail(std::string(platform::invalid_utf8_message));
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
    return rared::fail(ipc::make_error(ipc::ErrorCode::invalid_value,
                                       "cannot open " + shown + ": " + file.error().to_string(),
                                       "Rariverid writes the log on start; `rared-avi paths` shows where it is expected"));
  }
  auto tail = read_log_tail(*file, command.lines);
  if (!tail) {
    return rared::fail(ipc::make_error(ipc::ErrorCode::internal, "cannot read " + shown + ": " + tail.error()));
  }

  // Only this thread writes to standard output while `log` runs (the status
  // request's worker never prints), so plain writes keep the text whole.
  // A failed write of the tail is ignored; in the follow loop it ends the run.
  if (!tail->text.empty()) (void)platform::write_stdout(tail->text);
  if (command.follow) {
    follow_log(paths.log, tail->end, [](std::string_view bytes) { return platform::write_stdout(bytes).ok(); });
  }
  platform::exit_process(0);
}

}  // namespace rared::cli
