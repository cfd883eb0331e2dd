#pragma once
// The server side of the application's pipe, for tests: a Unix domain socket
// on POSIX, a real named pipe (CreateNamedPipeW) on Windows. Used by the fake
// application and by the transport's unit tests.

#include <memory>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace rared::testing {

// One accepted connection. Move-only; the destructor aborts it.
class ServerConnection {
 public:
  struct Impl;
  ServerConnection();
  explicit ServerConnection(std::unique_ptr<Impl> impl);
  ServerConnection(ServerConnection&&) noexcept;
  ServerConnection& operator=(ServerConnection&&) noexcept;
  ~ServerConnection();

  // Bytes up to and including the first line feed, or everything up to the
  // end of the stream when no line feed comes.
  Result<std::string> read_line();
  Status<std::string> write(std::string_view bytes);
  // Waits until the client has gone (reading and dropping whatever it sends).
  void wait_closed();
  // Ends the connection so that the client still reads everything written:
  // no more writes, wait for the client to take the data and go, close.
  void close();
  // Ends the connection at once.
  void abort();

 private:
  std::unique_ptr<Impl> impl_;
};

class PipeServer {
 public:
  struct Impl;
  PipeServer();
  explicit PipeServer(std::unique_ptr<Impl> impl);
  PipeServer(PipeServer&&) noexcept;
  PipeServer& operator=(PipeServer&&) noexcept;
  ~PipeServer();  // stops listening (POSIX: removes the socket file)

  // Starts listening on the pipe "\\.\pipe\..." (POSIX: its socket path).
  static Result<PipeServer> listen(const std::string& pipe_name);

  // Waits for the next client.
  Result<ServerConnection> accept();

  // Makes every new connection attempt fail as busy until release_busy():
  // POSIX fills the listen backlog, Windows occupies the free pipe instance.
  Status<std::string> hold_busy();
  Status<std::string> release_busy();

 private:
  std::unique_ptr<Impl> impl_;
};

// "\\.\pipe\Rariverid" followed by "." and the instance (nothing for the main instance).
std::string pipe_name_for_instance(std::string_view instance);

}  // namespace rared::testing
