#include "platform/pipe.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "platform/env.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/text.h"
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
constexpr std::string_view kWriteZeroMessage = "failed to write whole buffer";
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

PipeConnection::~PipeConnection() { close(); }

PipeConnection::PipeConnection(PipeConnection&& other) noexcept
    : handle_(std::exchange(other.handle_, invalid_handle)) {}

PipeConnection& PipeConnection::operator=(PipeConnection&& other) noexcept {
  if (this != &other) {
    close();
    handle_ = std::exchange(other.handle_, invalid_handle);
  }
  return *this;
}

bool PipeConnection::is_open() const { return handle_ != invalid_handle; }

#ifdef _WIN32

namespace {

std::wstring wide(std::string_view utf8) {
  const std::u16string u = utf8_to_utf16(utf8);
  return std::wstring(u.begin(), u.end());
}

bool is_ended(DWORD code) { return code == ERROR_BROKEN_PIPE || code == ERROR_NO_DATA; }

PipeIoError io_error(DWORD code) {
  return PipeIoError{is_ended(code) ? PipeIoFailure::ended : PipeIoFailure::other,
                     OsError::from_code(static_cast<int>(code))};
}

}  // namespace

void PipeConnection::close() {
  if (handle_ != invalid_handle) {
    ::CloseHandle(handle_);
    handle_ = invalid_handle;
  }
}

Status<PipeIoError> PipeConnection::write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!::WriteFile(handle_, bytes.data(), chunk, &written, nullptr)) return fail(io_error(::GetLastError()));
    if (written == 0) return fail(PipeIoError{PipeIoFailure::other, OsError::plain(std::string(kWriteZeroMessage))});
    bytes.remove_prefix(written);
  }
  return Unit{};
}

Result<std::size_t, PipeIoError> PipeConnection::read_some(char* buffer, std::size_t size) {
  const DWORD want = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
  DWORD got = 0;
  if (!::ReadFile(handle_, buffer, want, &got, nullptr)) return fail(io_error(::GetLastError()));
  return static_cast<std::size_t>(got);
}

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

bool is_ended(int code) { return code == EPIPE || code == ECONNRESET; }

PipeIoError io_error(int code) {
  return PipeIoError{is_ended(code) ? PipeIoFailure::ended : PipeIoFailure::other, OsError::from_code(code)};
}

// A connection made by wait_for_pipe, handed to this thread's next open of
// the same socket.
struct HeldConnection {
  std::string path;
  int fd = -1;
  ~HeldConnection() {
    if (fd >= 0) ::close(fd);
  }
};
thread_local HeldConnection held;

int take_held(const std::string& path) {
  if (held.fd >= 0 && held.path == path) return std::exchange(held.fd, -1);
  return -1;
}

// The user the sockets must belong to, looked up once: a batch opens one
// connection per request.
uid_t own_uid() {
  static const uid_t uid = ::geteuid();
  return uid;
}

void hold(std::string path, int fd) {
  if (held.fd >= 0) ::close(held.fd);
  held.path = std::move(path);
  held.fd = fd;
}

}  // namespace

void PipeConnection::close() {
  if (handle_ != invalid_handle) {
    ::close(handle_);
    handle_ = invalid_handle;
  }
}

Status<PipeIoError> PipeConnection::write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::send(handle_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(io_error(errno));
    }
    if (n == 0) return fail(PipeIoError{PipeIoFailure::other, OsError::plain(std::string(kWriteZeroMessage))});
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return Unit{};
}

Result<std::size_t, PipeIoError> PipeConnection::read_some(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::recv(handle_, buffer, size, 0);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno == EINTR) continue;
    return fail(io_error(errno));
  }
}

Result<PipeConnection, PipeOpenError> open_pipe_connection(std::string_view pipe_name) {
  ignore_broken_pipe_signal();
  const std::string path = socket_path_for_pipe(pipe_name);
  if (const int fd = take_held(path); fd >= 0) return PipeConnection(fd);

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
  if (held.fd >= 0 && held.path == path) return true;
  for (;;) {
    auto r = open_pipe_connection(pipe_name);
    if (r.ok()) {
      // Keep the connection: closing it would hand the server an empty one.
      PipeConnection c = std::move(r).value();
      hold(path, c.release());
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
