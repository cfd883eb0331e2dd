#pragma once
// Standard streams and the command line.

#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "platform/system.h"

namespace rared::platform {

// Whether standard output is a terminal. POSIX: isatty. Windows: the handle is
// a console (its console mode can be read), or a pipe whose name, after the
// last backslash, is an MSYS or Cygwin pseudo-terminal (is_pty_pipe_name). A
// missing or invalid handle is no terminal.
bool stdout_is_terminal();

// The name test for MSYS/Cygwin pseudo-terminal pipes: `name` (UTF-8, the part
// after the last backslash is examined) begins with "msys-" or "cygwin-" and
// contains "-pty".
bool is_pty_pipe_name(std::string_view name);

// Write all of `text` (UTF-8) to standard output / standard error, unbuffered.
// On a Windows console whose output code page is not UTF-8 the text goes
// through WriteConsoleW (invalid UTF-8 shows as U+FFFD); everywhere else the
// bytes are written unchanged. On a Windows console a character whose bytes
// are split between two writes is held back until its last byte arrives
// (Utf8Joiner), so it is shown whole. Earlier output through the C streams is
// flushed first so that both stay in order. No locking here: callers that
// need whole documents lock around the call. A closed reader (broken pipe) is
// an error value, never a signal. Prefer these to C stdio and iostreams: on
// Windows those write in text mode and turn every "\n" into "\r\n".
Status<OsError> write_stdout(std::string_view text);
Status<OsError> write_stderr(std::string_view text);

// Writes what the console writers still hold back (the start of a character
// whose end never came) as U+FFFD. exit_process calls it; errors are ignored.
void finish_console_output();

// Cuts a stream of UTF-8 pieces at character boundaries. take() returns what
// was held back plus `text`, less an incomplete sequence at its end, which it
// holds for the next call. Only the start of a sequence that can still become
// a valid character is held (at most 3 bytes); invalid bytes pass at once, so
// the conversion after it still turns them into U+FFFD. finish() returns what
// is held and empties it.
class Utf8Joiner {
 public:
  std::string take(std::string_view text);
  std::string finish();

 private:
  std::string held_;
};

// The length of the incomplete UTF-8 sequence at the end of `bytes` that more
// bytes could still complete (0 when the text ends on a boundary or in bytes
// that no continuation can mend).
std::size_t incomplete_utf8_tail(std::string_view bytes);

// Console input read as UTF-16 (ReadConsoleW), handed on as UTF-8. A surrogate
// pair split between two reads is joined. Ctrl+Z (U+001A) at the start of a
// line ends the input, as it does for the console's byte reads; elsewhere it
// is an ordinary character. An unpaired surrogate keeps its 3-byte generalised
// form (not valid UTF-8), so the UTF-8 check downstream refuses it.
class ConsoleInputDecoder {
 public:
  // Adds the units of one read. Returns false once the input has ended (what
  // follows the Ctrl+Z is dropped); later calls add nothing.
  bool add(std::u16string_view units);
  // Everything read, as UTF-8.
  std::string finish();

 private:
  std::u16string pending_;  // a high surrogate waiting for its pair
  std::string text_;
  bool line_start_ = true;
  bool ended_ = false;
};

// The process's command-line arguments as UTF-8, argv[0] included. Windows:
// the wide command line (argv passed in is ignored); an unpaired surrogate is
// kept in its 3-byte generalised form, which is not valid UTF-8, so a UTF-8
// check downstream rejects it the same way on every platform. POSIX: argv's
// bytes unchanged.
std::vector<std::string> command_line_args(int argc, char** argv);

}  // namespace rared::platform
