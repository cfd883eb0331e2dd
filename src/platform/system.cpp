/*
 * Turns system error numbers into OsError values with readable text, and provides two process-wide
 * services: ending the process immediately after flushing output, and ignoring SIGPIPE.
 * OsError::last and from_code both get their text from os_error_text, which has separate Windows
 * and POSIX branches.
 */
#include "platform/system.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "platform/console.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/native.h"
#else
#include <csignal>
#include <cerrno>
#include <mutex>
#endif

namespace rared::platform {

std::string OsError::to_string() const {
  // Code 0 marks a plain error of our own, so no number is appended.
  if (code == 0) return message;
  return message + " (os error " + std::to_string(code) + ")";
}

OsError OsError::from_code(int code) { return OsError{code, os_error_text(code)}; }

OsError OsError::plain(std::string message) { return OsError{0, std::move(message)}; }

OsError OsError::last() {
#ifdef _WIN32
  return from_code(static_cast<int>(::GetLastError()));
#else
  return from_code(errno);
#endif
}

std::string os_error_text(int code) {
#ifdef _WIN32
  wchar_t buffer[2048];
  const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                   static_cast<DWORD>(code), 0, buffer, sizeof buffer / sizeof buffer[0], nullptr);
  // A return of 0 means FormatMessageW found no text; GetLastError then gives its own reason.
  if (n == 0) {
    return "OS Error " + std::to_string(code) + " (FormatMessageW() returned error " +
           std::to_string(::GetLastError()) + ")";
  }
  std::string text = narrow(std::wstring_view(buffer, n), true);
  // The system's texts end in a line break (and sometimes a space).
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '\t')) {
    text.pop_back();
  }
  return text;
#else
  char buffer[256];
  // GNU strerror_r may return a static string instead of filling the buffer.
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
  return std::string(::strerror_r(code, buffer, sizeof buffer));
#else
  // A nonzero return means the buffer holds no text, so it is not read.
  if (::strerror_r(code, buffer, sizeof buffer) != 0) return "Unknown error " + std::to_string(code);
  return std::string(buffer);
#endif
#endif
}

void exit_process(int code) {
  finish_console_output();
  std::cout.flush();
  std::cerr.flush();
  std::fflush(stdout);
  std::fflush(stderr);
  // _Exit runs no atexit handlers or destructors, which is why every stream is flushed above
  // first.
  std::_Exit(code);
}

void ignore_broken_pipe_signal() {
#ifndef _WIN32
  static std::once_flag once;
  // call_once installs the handler only once, even when several threads call at the same time.
  std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
#endif
}

}  // namespace rared::platform
