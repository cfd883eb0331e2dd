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
// bytes are written unchanged. Earlier output through the C streams is
// flushed first so that both stay in order. No locking here: callers that
// need whole documents lock around the call. A closed reader (broken pipe) is
// an error value, never a signal. Prefer these to C stdio and iostreams: on
// Windows those write in text mode and turn every "\n" into "\r\n".
Status<OsError> write_stdout(std::string_view text);
Status<OsError> write_stderr(std::string_view text);

// The process's command-line arguments as UTF-8, argv[0] included. Windows:
// the wide command line (argv passed in is ignored); an unpaired surrogate is
// kept in its 3-byte generalised form, which is not valid UTF-8, so a UTF-8
// check downstream rejects it the same way on every platform. POSIX: argv's
// bytes unchanged.
std::vector<std::string> command_line_args(int argc, char** argv);

}  // namespace rared::platform
