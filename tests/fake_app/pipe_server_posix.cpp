// Unix domain socket server standing in for the application's named pipe.

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

struct PipeServer::Impl {
  std::string path;
  int fd = -1;
  std::vector<int> fillers;
  ~Impl() {
    for (int f : fillers) ::close(f);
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
  }
  return fail(std::string("backlog never filled"));
}

Status<std::string> PipeServer::release_busy() {
  const std::size_t count = impl_->fillers.size();
  for (int f : impl_->fillers) ::close(f);
  impl_->fillers.clear();
  // The fillers are first in the accept queue; take them out of the way.
  for (std::size_t i = 0; i < count; ++i) {
    auto c = accept();
    if (!c.ok()) return fail(c.error());
    c->abort();
  }
  return Unit{};
}

}  // namespace rared::testing
