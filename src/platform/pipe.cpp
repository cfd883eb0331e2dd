#include "platform/pipe.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>

#include "platform/env.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#endif

namespace rared::platform {

namespace {

constexpr std::string_view kPipePrefix = R"(\\.\pipe\)";

bool is_ended(int code) {
#ifdef _WIN32
  return code == ERROR_BROKEN_PIPE || code == ERROR_NO_DATA;
#else
  return code == EPIPE || code == ECONNRESET;
#endif
}

// A plain failure (code 0: a write that took nothing) is never the end.
PipeIoError io_error(OsError error) {
  return PipeIoError{is_ended(error.code) ? PipeIoFailure::ended : PipeIoFailure::other, std::move(error)};
}

}  // namespace

std::string socket_path_for_pipe(std::string_view pipe_name) {
  std::string_view base = pipe_name;
  if (base.substr(0, kPipePrefix.size()) == kPipePrefix) base.remove_prefix(kPipePrefix.size());
  std::string dir;
#ifdef _WIN32
  const EnvValue v = get_env("XDG_RUNTIME_DIR");
  if (v.state == EnvValue::State::value) dir = v.value;
#else
  if (const char* d = std::getenv("XDG_RUNTIME_DIR")) dir = d;
#endif
  if (dir.empty()) dir = "/tmp";
  if (dir.back() != '/') dir += '/';
  return dir + std::string(base);
}

std::string pipe_display_name(std::string_view pipe_name) {
  if constexpr (kIsWindows) {
    return std::string(pipe_name);
  } else {
    return socket_path_for_pipe(pipe_name);
  }
}

Status<PipeIoError> PipeConnection::write_all(std::string_view bytes) {
  auto written = write_all_to(handle_.get(), bytes);
  if (!written) return fail(io_error(std::move(written).error()));
  return Unit{};
}

Result<std::size_t, PipeIoError> PipeConnection::read_some(char* buffer, std::size_t size) {
  auto got = read_some_from(handle_.get(), buffer, size);
  if (!got) return fail(io_error(std::move(got).error()));
  return *got;
}

#ifdef _WIN32

Result<PipeConnection, PipeOpenError> open_pipe_connection(std::string_view pipe_name) {
  const std::wstring name = wide(pipe_name);
  // Identification level: the server may learn who is calling but cannot
  // impersonate us, so whatever listens under the application's pipe name
  // can never act with this user's rights.
  HANDLE h =
      ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    PipeOpenFailure kind = PipeOpenFailure::other;
    if (code == ERROR_FILE_NOT_FOUND) kind = PipeOpenFailure::no_pipe;
    if (code == ERROR_PIPE_BUSY) kind = PipeOpenFailure::busy;
    return fail(PipeOpenError{kind, OsError::from_code(static_cast<int>(code))});
  }
  return PipeConnection(h);
}

bool wait_for_pipe(std::string_view pipe_name, std::uint32_t timeout_ms) {
  const std::wstring name = wide(pipe_name);
  // 0 would mean "the server's default time-out" to the system.
  return ::WaitNamedPipeW(name.c_str(), timeout_ms == 0 ? 1 : timeout_ms) != 0;
}

#else  // POSIX

namespace {

// A connection made by wait_for_pipe, handed to this thread's next open of
// the same socket.
struct HeldConnection {
  std::string path;
  PipeConnection connection;
};
thread_local std::optional<HeldConnection> held;

bool holds(const std::string& path) { return held && held->path == path; }

// The user the sockets must belong to, looked up once: a batch opens one
// connection per request.
uid_t own_uid() {
  static const uid_t uid = ::geteuid();
  return uid;
}

}  // namespace

Result<PipeConnection, PipeOpenError> open_pipe_connection(std::string_view pipe_name) {
  const std::string path = socket_path_for_pipe(pipe_name);
  if (holds(path)) {
    PipeConnection connection = std::move(held->connection);
    held.reset();
    return connection;
  }

  const auto other = [](OsError e) { return fail(PipeOpenError{PipeOpenFailure::other, std::move(e)}); };
  const auto not_ours = [] { return OsError::plain("the socket belongs to another user"); };

  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof addr.sun_path) return other(OsError::from_code(ENAMETOOLONG));
  path.copy(addr.sun_path, path.size());

  // Refuse a socket that another user has put in our place.
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid != own_uid()) {
    return other(not_ours());
  }

  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return other(OsError::last());
  // Non-blocking, so that a listener with a full backlog reports EAGAIN
  // (busy) instead of making us wait.
  int rc;
  do {
    rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int code = errno;
    ::close(fd);
    PipeOpenFailure kind = PipeOpenFailure::other;
    if (code == ENOENT || code == ECONNREFUSED) kind = PipeOpenFailure::no_pipe;
    if (code == EAGAIN) kind = PipeOpenFailure::busy;
    return fail(PipeOpenError{kind, OsError::from_code(code)});
  }
  PipeConnection connection(fd);
  // Back to blocking. O_NONBLOCK is the only status flag a fresh socket has.
  if (::fcntl(fd, F_SETFL, 0) < 0) return other(OsError::last());

#ifdef SO_PEERCRED
  // The listener's own credentials, taken when it listened: the file's owner
  // alone could be swapped between the check above and the connect.
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return other(OsError::last());
  if (cred.uid != own_uid()) return other(not_ours());
#endif
  return connection;
}

bool wait_for_pipe(std::string_view pipe_name, std::uint32_t timeout_ms) {
  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + std::chrono::milliseconds(timeout_ms);
  const std::string path = socket_path_for_pipe(pipe_name);
  if (holds(path)) return true;
  for (;;) {
    auto r = open_pipe_connection(pipe_name);
    if (r.ok()) {
      // Keep the connection: closing it would hand the server an empty one.
      held = HeldConnection{path, std::move(r).value()};
      return true;
    }
    if (r.error().kind != PipeOpenFailure::busy) return false;
    const auto now = clock::now();
    if (now >= deadline) return false;
    std::this_thread::sleep_for(std::min<clock::duration>(deadline - now, std::chrono::milliseconds(10)));
  }
}

#endif

}  // namespace rared::platform
