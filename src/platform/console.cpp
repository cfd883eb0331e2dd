#include "platform/console.h"

#include <cstdio>
#include <utility>

#include "platform/native.h"
#include "platform/text.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include <mutex>
#else
#include <unistd.h>
#endif

namespace rared::platform {

namespace {

// A standard stream: its GetStdHandle number on Windows (which also picks the
// console writer's held-back bytes), its descriptor on POSIX.
#ifdef _WIN32
using StandardStream = DWORD;
constexpr StandardStream kStdout = STD_OUTPUT_HANDLE;
constexpr StandardStream kStderr = STD_ERROR_HANDLE;
#else
using StandardStream = int;
constexpr StandardStream kStdout = STDOUT_FILENO;
constexpr StandardStream kStderr = STDERR_FILENO;
#endif

}  // namespace

bool is_pty_pipe_name(std::string_view name) {
  if (const auto slash = name.rfind('\\'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  const bool prefix = name.substr(0, 5) == "msys-" || name.substr(0, 7) == "cygwin-";
  return prefix && name.find("-pty") != std::string_view::npos;
}

std::size_t incomplete_utf8_tail(std::string_view bytes) {
  // The last sequence starts at the last byte that is not a continuation
  // byte; one that more bytes could complete has at most 3 of them here.
  const std::size_t n = bytes.size();
  for (std::size_t k = 1; k <= 3 && k <= n; ++k) {
    if (is_continuation(static_cast<unsigned char>(bytes[n - k]))) continue;
    return decode_utf8_char(bytes, n - k).truncated ? k : 0;
  }
  return 0;
}

std::string Utf8Joiner::take(std::string_view text) {
  std::string out = std::move(held_);
  held_.clear();
  out.append(text);
  const std::size_t tail = incomplete_utf8_tail(out);
  held_.assign(out, out.size() - tail, tail);
  out.resize(out.size() - tail);
  return out;
}

std::string Utf8Joiner::finish() {
  std::string out = std::move(held_);
  held_.clear();
  return out;
}

bool ConsoleInputDecoder::add(std::u16string_view units) {
  if (ended_) return false;
  std::u16string joined = std::move(pending_);
  pending_.clear();
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char16_t u = units[i];
    if (u == 0x1A && line_start_) {
      ended_ = true;
      break;
    }
    line_start_ = u == u'\n';
    joined += u;
  }
  // A high surrogate at the end of a read may be paired by the next one.
  if (!ended_ && !joined.empty() && is_high_surrogate(joined.back())) {
    pending_ = joined.back();
    joined.pop_back();
  }
  text_ += utf16_to_utf8(joined, false);
  return !ended_;
}

std::string ConsoleInputDecoder::finish() {
  text_ += utf16_to_utf8(pending_, false);
  pending_.clear();
  return std::move(text_);
}

#ifdef _WIN32

namespace {

// What a console writer holds back between writes. One per stream; the lock
// keeps the held bytes and the write that follows them in step.
struct ConsoleStream {
  std::mutex lock;
  Utf8Joiner joiner;
};

ConsoleStream& console_stream(StandardStream which) {
  static ConsoleStream out, err;
  return which == kStdout ? out : err;
}

// Whole characters to a console: as UTF-16 unless the console takes UTF-8.
Status<OsError> write_console(HANDLE h, std::string_view text) {
  if (::GetConsoleOutputCP() != CP_UTF8) {
    const std::u16string wide = utf8_to_utf16(text);
    std::size_t at = 0;
    while (at < wide.size()) {
      std::size_t n = wide.size() - at;
      if (n > 8192) {
        n = 8192;
        // Never split a surrogate pair between two calls.
        if (is_high_surrogate(wide[at + n - 1])) --n;
      }
      DWORD written = 0;
      if (!::WriteConsoleW(h, wide.data() + at, static_cast<DWORD>(n), &written, nullptr)) {
        return fail(OsError::last());
      }
      if (written == 0) return fail(OsError::plain(std::string(kWriteZeroMessage)));
      at += written;
    }
    return Unit{};
  }
  return write_all_to(h, text);
}

Status<OsError> write_standard_stream(StandardStream which, std::string_view text) {
  HANDLE h = ::GetStdHandle(which);
  // A process started without the stream: there is nowhere to write.
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return Unit{};
  DWORD mode = 0;
  if (!::GetConsoleMode(h, &mode)) return write_all_to(h, text);
  // Each write is converted on its own; a character split between two writes
  // (log -f catching the application mid-append) must wait for its end.
  ConsoleStream& stream = console_stream(which);
  const std::lock_guard<std::mutex> hold(stream.lock);
  return write_console(h, stream.joiner.take(text));
}

void finish_console_stream(StandardStream which) {
  HANDLE h = ::GetStdHandle(which);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return;
  ConsoleStream& stream = console_stream(which);
  // A writer stuck in the middle of a write must not keep the process alive.
  const std::unique_lock<std::mutex> hold(stream.lock, std::try_to_lock);
  if (!hold.owns_lock()) return;
  const std::string tail = stream.joiner.finish();
  if (tail.empty()) return;
  DWORD mode = 0;
  if (::GetConsoleMode(h, &mode)) (void)write_console(h, utf16_to_utf8(utf8_to_utf16(tail), true));
}

}  // namespace

void finish_console_output() {
  finish_console_stream(kStdout);
  finish_console_stream(kStderr);
}

bool stdout_is_terminal() {
  HANDLE h = ::GetStdHandle(STD_OUTPUT_HANDLE);
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return false;
  DWORD mode = 0;
  if (::GetConsoleMode(h, &mode)) return true;
  if (::GetFileType(h) != FILE_TYPE_PIPE) return false;
  // MSYS and Cygwin terminals are pipes named like
  // \msys-1888ae32e00d56aa-pty0-to-master.
  constexpr DWORD size = sizeof(FILE_NAME_INFO) + 32768 * sizeof(WCHAR);
  alignas(FILE_NAME_INFO) static thread_local unsigned char buffer[size];
  if (!::GetFileInformationByHandleEx(h, FileNameInfo, buffer, size)) return false;
  const auto* info = reinterpret_cast<const FILE_NAME_INFO*>(buffer);
  return is_pty_pipe_name(narrow(std::wstring_view(info->FileName, info->FileNameLength / sizeof(WCHAR)), true));
}

std::vector<std::string> command_line_args(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  // Should not happen; fall back to the narrow arguments.
  if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
  std::vector<std::string> args;
  args.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) args.push_back(narrow(wide[i], false));
  ::LocalFree(wide);
  return args;
}

#else  // POSIX

bool stdout_is_terminal() { return ::isatty(STDOUT_FILENO) == 1; }

// A terminal decodes the byte stream itself: nothing is held back.
void finish_console_output() {}

namespace {

Status<OsError> write_standard_stream(StandardStream which, std::string_view text) { return write_all_to(which, text); }

}  // namespace

std::vector<std::string> command_line_args(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

#endif

namespace {

// Output written earlier through the C stream goes first, so both stay in order.
Status<OsError> write_standard(std::FILE* c_stream, StandardStream which, std::string_view text) {
  std::fflush(c_stream);
  return write_standard_stream(which, text);
}

}  // namespace

Status<OsError> write_stdout(std::string_view text) { return write_standard(stdout, kStdout, text); }

Status<OsError> write_stderr(std::string_view text) { return write_standard(stderr, kStderr, text); }

}  // namespace rared::platform
