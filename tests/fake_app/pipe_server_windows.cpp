// Real named-pipe server (CreateNamedPipeW), the way the application serves.

#include <windows.h>

#include <string>
#include <utility>

#include "pipe_server.h"
#include "platform/system.h"
#include "platform/text.h"

namespace rared::testing {

namespace {

std::string last_error_text(const char* what) {
  return std::string(what) + ": " + platform::OsError::last().to_string();
}

std::wstring wide(std::string_view utf8) {
  const std::u16string u = platform::utf8_to_utf16(utf8);
  return std::wstring(u.begin(), u.end());
}

HANDLE create_instance(const std::wstring& name, bool first) {
  return ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0),
                            PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                            PIPE_UNLIMITED_INSTANCES, 65536, 65536, 0, nullptr);
}

}  // namespace

struct ServerConnection::Impl {
  HANDLE h = INVALID_HANDLE_VALUE;
  std::string unread;  // read from the pipe after the last line returned
  ~Impl() {
    if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
  }
};

struct PipeServer::Impl {
  std::wstring name;
  HANDLE listening = INVALID_HANDLE_VALUE;  // the instance the next client connects to
  HANDLE busy_server = INVALID_HANDLE_VALUE;
  HANDLE busy_client = INVALID_HANDLE_VALUE;
  ~Impl() {
    for (HANDLE h : {listening, busy_server, busy_client}) {
      if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
    }
  }
};

ServerConnection::ServerConnection() = default;
ServerConnection::ServerConnection(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ServerConnection::ServerConnection(ServerConnection&&) noexcept = default;
ServerConnection& ServerConnection::operator=(ServerConnection&&) noexcept = default;
ServerConnection::~ServerConnection() = default;

Result<std::string> ServerConnection::read_line() {
  // In pieces: a byte per ReadFile makes a request of a few hundred kilobytes
  // take longer than a test waits. What follows the line is kept for later.
  std::string& buffer = impl_->unread;
  std::size_t searched = 0;
  for (;;) {
    if (const std::size_t end = buffer.find('\n', searched); end != std::string::npos) {
      std::string line = buffer.substr(0, end + 1);
      buffer.erase(0, end + 1);
      return line;
    }
    searched = buffer.size();
    char piece[65536];
    DWORD got = 0;
    if (!::ReadFile(impl_->h, piece, sizeof piece, &got, nullptr)) {
      const DWORD e = ::GetLastError();
      // The client has gone: the rest is the last line, without its line feed.
      if (e == ERROR_BROKEN_PIPE || e == ERROR_NO_DATA || e == ERROR_PIPE_NOT_CONNECTED) {
        return std::exchange(buffer, {});
      }
      return fail(last_error_text("ReadFile"));
    }
    buffer.append(piece, got);  // got is 0 for a zero-length write by the client
  }
}

Status<std::string> ServerConnection::write(std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    if (!::WriteFile(impl_->h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
      return fail(last_error_text("WriteFile"));
    }
    bytes.remove_prefix(written);
  }
  return Unit{};
}

void ServerConnection::wait_closed() {
  impl_->unread.clear();
  char buffer[8192];
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(impl_->h, buffer, sizeof buffer, &got, nullptr)) return;
  }
}

void ServerConnection::close() {
  if (!impl_ || impl_->h == INVALID_HANDLE_VALUE) return;
  // Returns once the client has read everything written.
  ::FlushFileBuffers(impl_->h);
  abort();
}

void ServerConnection::abort() {
  if (!impl_ || impl_->h == INVALID_HANDLE_VALUE) return;
  ::CloseHandle(impl_->h);
  impl_->h = INVALID_HANDLE_VALUE;
}

PipeServer::PipeServer() = default;
PipeServer::PipeServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
PipeServer::PipeServer(PipeServer&&) noexcept = default;
PipeServer& PipeServer::operator=(PipeServer&&) noexcept = default;
PipeServer::~PipeServer() = default;

Result<PipeServer> PipeServer::listen(const std::string& pipe_name) {
  auto impl = std::make_unique<Impl>();
  impl->name = wide(pipe_name);
  impl->listening = create_instance(impl->name, true);
  if (impl->listening == INVALID_HANDLE_VALUE) return fail(last_error_text("CreateNamedPipeW"));
  return PipeServer(std::move(impl));
}

Result<ServerConnection> PipeServer::accept() {
  HANDLE h = impl_->listening;
  if (!::ConnectNamedPipe(h, nullptr) && ::GetLastError() != ERROR_PIPE_CONNECTED) {
    return fail(last_error_text("ConnectNamedPipe"));
  }
  // Keep a free instance while this client is served, as a server with
  // several instances does.
  impl_->listening = create_instance(impl_->name, false);
  if (impl_->listening == INVALID_HANDLE_VALUE) {
    ::CloseHandle(h);
    return fail(last_error_text("CreateNamedPipeW"));
  }
  auto impl = std::make_unique<ServerConnection::Impl>();
  impl->h = h;
  return ServerConnection(std::move(impl));
}

Status<std::string> PipeServer::hold_busy() {
  // Occupy the only free instance ourselves: every other client then finds
  // all instances busy.
  HANDLE client =
      ::CreateFileW(impl_->name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (client == INVALID_HANDLE_VALUE) return fail(last_error_text("CreateFileW"));
  impl_->busy_client = client;
  impl_->busy_server = impl_->listening;
  impl_->listening = INVALID_HANDLE_VALUE;
  return Unit{};
}

Status<std::string> PipeServer::release_busy() {
  impl_->listening = create_instance(impl_->name, false);
  if (impl_->listening == INVALID_HANDLE_VALUE) return fail(last_error_text("CreateNamedPipeW"));
  ::CloseHandle(impl_->busy_client);
  ::CloseHandle(impl_->busy_server);
  impl_->busy_client = impl_->busy_server = INVALID_HANDLE_VALUE;
  return Unit{};
}

}  // namespace rared::testing
