#pragma once
// Client side of the application's named pipe.
//
// Windows: a real named pipe, opened with CreateFileW at the identification
// security level (the server may learn who we are but may not act as us).
// POSIX stand-in: the pipe "\\.\pipe\NAME" is the Unix domain socket NAME in
// $XDG_RUNTIME_DIR (when set and not empty), else in /tmp. Messages name the
// socket path there (see pipe_display_name). A socket owned by another user is
// refused: another local user must not be able to pose as the application.
//
// All calls block without a time-out of their own; callers run them on a
// worker thread. A peer that has gone away is an error value, never a signal
// (SIGPIPE is ignored on POSIX). Interrupted system calls are retried here.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/native.h"
#include "platform/result.h"
#include "platform/system.h"

namespace rared::platform {

// Bytes asked for by one read.
inline constexpr std::size_t kPipeReadBufferSize = 8192;

// The socket that stands in for a pipe name on POSIX: the part of the name
// after "\\.\pipe\" (the whole name when it lacks that prefix) inside
// $XDG_RUNTIME_DIR, or /tmp when that variable is unset or empty.
// Pure text work; available on every platform so it can be tested anywhere.
std::string socket_path_for_pipe(std::string_view pipe_name);

// How the pipe is named in messages: the socket path on POSIX, the pipe name
// unchanged on Windows.
std::string pipe_display_name(std::string_view pipe_name);

enum class PipeOpenFailure {
  no_pipe,  // Windows 2; POSIX ENOENT or ECONNREFUSED (nobody listens)
  busy,     // Windows 231; POSIX EAGAIN (the listener's backlog is full)
  other,    // anything else, including a socket owned by another user
};

struct PipeOpenError {
  PipeOpenFailure kind = PipeOpenFailure::other;
  OsError error;  // code and text; for `other` this is the "{}" of "cannot open {}: {}"
};

enum class PipeIoFailure {
  ended,  // the peer has gone: Windows 109 / 232; POSIX EPIPE / ECONNRESET
  other,  // anything else
};

struct PipeIoError {
  PipeIoFailure kind = PipeIoFailure::other;
  OsError error;
};

// One open connection to the pipe. Move-only; the destructor closes it.
class PipeConnection {
 public:
  PipeConnection() = default;
  explicit PipeConnection(NativeHandle handle) : handle_(handle) {}

  // Writes every byte, advancing by what each write took. A write that takes
  // 0 bytes fails with the plain error "failed to write whole buffer".
  Status<PipeIoError> write_all(std::string_view bytes);

  // Reads up to `size` bytes (callers use kPipeReadBufferSize) into `buffer`.
  // 0 means the stream has ended in order. A peer that has gone away while we
  // read is reported as PipeIoFailure::ended; the caller decides whether that
  // counts as the end of the stream.
  Result<std::size_t, PipeIoError> read_some(char* buffer, std::size_t size);

  // Closes the connection now (also done by the destructor). Idempotent.
  void close() { handle_.close(); }

 private:
  OwnedHandle handle_;
};

// Opens the pipe once, for reading and writing. No retries: the caller
// decides what to do about a missing or busy pipe.
Result<PipeConnection, PipeOpenError> open_pipe_connection(std::string_view pipe_name);

// Waits up to `timeout_ms` for a free instance of the pipe; returns whether
// one became free. Windows: WaitNamedPipeW. POSIX: retries the connection
// until the wait's deadline; a connection made while waiting is kept for this
// thread's next open_pipe_connection of the same name, so no server slot is
// wasted. Returns false at once when there is no pipe at all.
bool wait_for_pipe(std::string_view pipe_name, std::uint32_t timeout_ms);

}  // namespace rared::platform
