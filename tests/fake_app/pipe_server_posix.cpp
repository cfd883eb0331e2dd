// Unix domain socket server standing in for the application's named pipe.

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <chrono>
#include <thread>
#include <vector>

#include "pipe_server.h"
#include "platform/pipe.h"

namespace rared::testing {

namespace {

std::string errno_text(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

struct ServerConnection::Impl {
  int fd = -1;
  ~Impl() {
    if (fd >= 0) ::close(fd);
  }
};

// What a filler connection sends, so that it can be told from a client that
// connected just before the backlog was filled.
constexpr char filler_mark[] = "\x01busy-filler\n";
constexpr std::size_t filler_mark_size = sizeof filler_mark - 1;

// Whether an accepted connection is one of our fillers. A real client may not
// have written yet (then we wait for its first bytes); its bytes stay unread.
bool is_filler(int fd) {
  char head[filler_mark_size];
  for (;;) {
    const ssize_t n = ::recv(fd, head, sizeof head, MSG_PEEK);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    if (std::memcmp(head, filler_mark, static_cast<std::size_t>(n)) != 0) return false;
    if (static_cast<std::size_t>(n) == filler_mark_size) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

struct PipeServer::Impl {
  std::string path;
  int fd = -1;
  std::vector<int> fillers;
  std::vector<int> pending;  // real clients met while taking the fillers out
  ~Impl() {
    for (int f : fillers) ::close(f);
    for (int f : pending) ::close(f);
    if (fd >= 0) {
      ::close(fd);
      ::unlink(path.c_str());
    }
  }
};

ServerConnection::ServerConnection() = default;
ServerConnection::ServerConnection(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ServerConnection::ServerConnection(ServerConnection&&) noexcept = default;
ServerConnection& ServerConnection::operator=(ServerConnection&&) noexcept = default;
ServerConnection::~ServerConnection() = default;

Result<std::string> ServerConnection::read_line() {
  std::string line;
  char c;
  // Byte by byte: nothing after the line is taken from the client.
  for (;;) {
    const ssize_t n = ::recv(impl_->fd, &c, 1, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (errno == ECONNRESET) return line;
      return fail(errno_text("recv"));
    }
    if (n == 0) return line;
    line += c;
    if (c == '\n') return line;
  }
}

Status<std::string> ServerConnection::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::send(impl_->fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail(errno_text("send"));
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return Unit{};
}

void ServerConnection::wait_closed() {
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::recv(impl_->fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
  }
}

void ServerConnection::close() {
  if (!impl_ || impl_->fd < 0) return;
  ::shutdown(impl_->fd, SHUT_WR);
  // Closing with unread input could reset the connection before the client
  // has read our reply; let the client go first.
  wait_closed();
  abort();
}

void ServerConnection::abort() {
  if (!impl_ || impl_->fd < 0) return;
  ::close(impl_->fd);
  impl_->fd = -1;
}

PipeServer::PipeServer() = default;
PipeServer::PipeServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PipeServer::PipeServer(PipeServer&&) noexcept = default;
PipeServer& PipeServer::operator=(PipeServer&&) noexcept = default;
PipeServer::~PipeServer() = default;

Result<PipeServer> PipeServer::listen(const std::string& pipe_name) {
  auto impl = std::make_unique<Impl>();
  impl->path = platform::socket_path_for_pipe(pipe_name);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (impl->path.size() >= sizeof addr.sun_path) return fail("socket path too long: " + impl->path);
  impl->path.copy(addr.sun_path, impl->path.size());
  struct stat st {};
  if (::lstat(impl->path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) ::unlink(impl->path.c_str());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return fail(errno_text("socket"));
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    std::string e = errno_text("bind");
    ::close(fd);
    return fail(e + " " + impl->path);
  }
  impl->fd = fd;
  // A small backlog, so that tests can fill it.
  if (::listen(fd, 4) != 0) return fail(errno_text("listen"));
  return PipeServer(std::move(impl));
}

Result<ServerConnection> PipeServer::accept() {
  if (!impl_->pending.empty()) {
    auto impl = std::make_unique<ServerConnection::Impl>();
    impl->fd = impl_->pending.front();
    impl_->pending.erase(impl_->pending.begin());
    return ServerConnection(std::move(impl));
  }
  for (;;) {
    const int c = ::accept4(impl_->fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (c >= 0) {
      auto impl = std::make_unique<ServerConnection::Impl>();
      impl->fd = c;
      return ServerConnection(std::move(impl));
    }
    if (errno != EINTR && errno != ECONNABORTED) return fail(errno_text("accept"));
  }
}

Status<std::string> PipeServer::hold_busy() {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  impl_->path.copy(addr.sun_path, impl_->path.size());
  for (int i = 0; i < 1000; ++i) {
    const int f = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (f < 0) return fail(errno_text("socket"));
    if (::connect(f, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
      const int e = errno;
      ::close(f);
      if (e == EAGAIN) return Unit{};
      errno = e;
      return fail(errno_text("connect"));
    }
    impl_->fillers.push_back(f);
    if (::send(f, filler_mark, filler_mark_size, MSG_NOSIGNAL) != static_cast<ssize_t>(filler_mark_size)) {
      return fail(errno_text("send"));
    }
  }
  return fail(std::string("backlog never filled"));
}

Status<std::string> PipeServer::release_busy() {
  const std::size_t count = impl_->fillers.size();
  for (int f : impl_->fillers) ::close(f);
  impl_->fillers.clear();
  // Take the fillers out of the accept queue; a client that got in before
  // them is kept for the next accept().
  std::size_t removed = 0;
  while (removed < count) {
    const int c = ::accept4(impl_->fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return fail(errno_text("accept"));
    }
    if (is_filler(c)) {
      ::close(c);
      ++removed;
    } else {
      impl_->pending.push_back(c);
    }
  }
  return Unit{};
}

}  // namespace rared::testing
