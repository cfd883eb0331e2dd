#pragma once
// Operating-system errors and process-wide services.

#include <string>

namespace rared::platform {

#ifdef _WIN32
inline constexpr bool kIsWindows = true;
#else
inline constexpr bool kIsWindows = false;
#endif

// A failure reported by the operating system (errno on POSIX, GetLastError()
// on Windows), or one of our own plain failures with code 0.
struct OsError {
  int code = 0;         // the system's error number; 0 when not a system error
  std::string message;  // the system's text for `code` (no trailing line break), or our own text

  // "{message} (os error {code})" for a system error, `message` alone otherwise.
  std::string to_string() const;

  static OsError from_code(int code);         // with the system's text for `code`
  static OsError plain(std::string message);  // code 0
  static OsError last();                      // errno / GetLastError() of the failed call just made
};

// The system's text for an error number: strerror on POSIX, FormatMessageW
// (converted to UTF-8, trailing white space removed) on Windows.
std::string os_error_text(int code);

// Flushes the C and C++ standard streams (and what a console writer holds
// back, see finish_console_output) and ends the process at once with
// `code`, without running destructors or waiting for threads that are still
// blocked (pipe workers waiting on a silent application).
[[noreturn]] void exit_process(int code);

// Makes a write to a closed pipe or socket fail with an error value instead of
// raising a signal that ends the process (POSIX: SIGPIPE ignored; nothing to
// do on Windows). The write functions of this layer call it; idempotent.
void ignore_broken_pipe_signal();

}  // namespace rared::platform
