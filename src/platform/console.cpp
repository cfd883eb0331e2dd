#include "platform/console.h"

#include <cstdio>

#include "platform/text.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#else
#include <unistd.h>

#include <cerrno>
#endif

namespace rared::platform {

bool is_pty_pipe_name(std::string_view name) {
  if (const auto slash = name.rfind('\\'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  const bool prefix = name.substr(0, 5) == "msys-" || name.substr(0, 7) == "cygwin-";
  return prefix && name.find("-pty") != std::string_view::npos;
}

#ifdef _WIN32

namespace {

Status<OsError> write_handle(DWORD which, std::string_view text) {
  HANDLE h = ::GetStdHandle(which);
  // A process started without the stream: there is nowhere to write.
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return Unit{};
  DWORD mode = 0;
  if (::GetConsoleMode(h, &mode) && ::GetConsoleOutputCP() != CP_UTF8) {
    const std::u16string wide = utf8_to_utf16(text);
    std::size_t at = 0;
    while (at < wide.size()) {
      std::size_t n = wide.size() - at;
      if (n > 8192) {
        n = 8192;
        // Never split a surrogate pair between two calls.
        if (wide[at + n - 1] >= 0xD800 && wide[at + n - 1] <= 0xDBFF) --n;
      }
      DWORD written = 0;
      if (!::WriteConsoleW(h, wide.data() + at, static_cast<DWORD>(n), &written, nullptr)) {
        return fail(OsError::last());
      }
      if (written == 0) return fail(OsError::plain("failed to write whole buffer"));
      at += written;
    }
    return Unit{};
  }
  while (!text.empty()) {
    const DWORD chunk = text.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(text.size());
    DWORD written = 0;
    if (!::WriteFile(h, text.data(), chunk, &written, nullptr)) return fail(OsError::last());
    if (written == 0) return fail(OsError::plain("failed to write whole buffer"));
    text.remove_prefix(written);
  }
  return Unit{};
}

}  // namespace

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
  const std::u16string_view name(reinterpret_cast<const char16_t*>(info->FileName),
                                 info->FileNameLength / sizeof(WCHAR));
  return is_pty_pipe_name(utf16_to_utf8(name, true));
}

Status<OsError> write_stdout(std::string_view text) {
  std::fflush(stdout);
  return write_handle(STD_OUTPUT_HANDLE, text);
}

Status<OsError> write_stderr(std::string_view text) {
  std::fflush(stderr);
  return write_handle(STD_ERROR_HANDLE, text);
}

std::vector<std::string> command_line_args(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> args;
  if (wide == nullptr) {
    // Should not happen; fall back to the narrow arguments.
    for (int i = 0; i < argc; ++i) args.emplace_back(argv[i]);
    return args;
  }
  args.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    args.push_back(utf16_to_utf8(reinterpret_cast<const char16_t*>(wide[i]), false));
  }
  ::LocalFree(wide);
  return args;
}

#else  // POSIX

namespace {

Status<OsError> write_fd(int fd, std::string_view text) {
  ignore_broken_pipe_signal();
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(OsError::last());
    }
    if (n == 0) return fail(OsError::plain("failed to write whole buffer"));
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return Unit{};
}

}  // namespace

bool stdout_is_terminal() { return ::isatty(STDOUT_FILENO) == 1; }

Status<OsError> write_stdout(std::string_view text) {
  std::fflush(stdout);
  return write_fd(STDOUT_FILENO, text);
}

Status<OsError> write_stderr(std::string_view text) {
  std::fflush(stderr);
  return write_fd(STDERR_FILENO, text);
}

std::vector<std::string> command_line_args(int argc, char** argv) {
  std::vector<std::string> args;
  args.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}

#endif

}  // namespace rared::platform
