/*
 * Tests the pipe connection layer against the PipeServer helper: mapping pipe names to POSIX
 * socket paths, sorting open failures into no_pipe, busy and other, and the end of a stream seen
 * from either side. Each server runs on its own thread, because accept and the client's open,
 * write and read would otherwise wait on each other; every test joins that thread before checking
 * what it stored. unique_pipe keeps names apart, ScopedEnv restores the environment, and read_line
 * gathers a reply over several reads.
 */
#include "platform/pipe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "pipe_server.h"
#include "platform/env.h"

namespace {

using namespace rared::platform;
using rared::testing::PipeServer;
using rared::testing::ServerConnection;

// A pipe name no other test (or test process) uses.
std::string unique_pipe(const char* tag) {
  // The static counter separates names within one process, and the clock value separates
  // processes; the modulus only keeps the number short.
  static std::atomic<int> counter{0};
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  return R"(\\.\pipe\Rariverid.unit-)" + std::string(tag) + "-" + std::to_string(now % 1000000007) + "-" +
         std::to_string(counter++);
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  // Only a set, valid Unicode old value is remembered, so an old value that is unset or not
  // Unicode is left unset on restore; a null value means unset.
  ScopedEnv(std::string name, const char* value) : name_(std::move(name)) {
    const EnvValue old = get_env(name_);
    if (old.state == EnvValue::State::value) old_ = old.value;
    if (value) {
      EXPECT_TRUE(set_env(name_, value).ok());
    } else {
      EXPECT_TRUE(unset_env(name_).ok());
    }
  }
  // Restore failures are discarded.
  ~ScopedEnv() {
    if (old_) {
      (void)set_env(name_, *old_);
    } else {
      (void)unset_env(name_);
    }
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Reads until a line feed or the end of the stream.
std::string read_line(PipeConnection& c) {
  std::string line;
  char buffer[kPipeReadBufferSize];
  // A reply can span many reads, so reading goes on until the text ends in a line feed; an error
  // or a zero-byte read ends it early with what arrived.
  while (line.empty() || line.back() != '\n') {
    auto n = c.read_some(buffer, sizeof buffer);
    if (!n.ok() || *n == 0) break;
    line.append(buffer, *n);
  }
  return line;
}

// The socket is the name after the pipe prefix inside XDG_RUNTIME_DIR, a trailing slash is not
// doubled, spaces are kept, and an empty or unset directory falls back to /tmp.
TEST(PipeName, SocketPathFollowsRuntimeDir) {
  struct Case {
    const char* runtime_dir;  // nullptr: unset
    const char* pipe;
    const char* socket;
  };
  const Case cases[] = {
      {"/run/user/1000", R"(\\.\pipe\Rariverid)", "/run/user/1000/Rariverid"},
      {"/run/user/1000", R"(\\.\pipe\Rariverid.test)", "/run/user/1000/Rariverid.test"},
      {"/run/user/1000/", R"(\\.\pipe\Rariverid.my test)", "/run/user/1000/Rariverid.my test"},
      {"", R"(\\.\pipe\Rariverid.test)", "/tmp/Rariverid.test"},
      {nullptr, R"(\\.\pipe\Rariverid)", "/tmp/Rariverid"},
  };
  for (const Case& c : cases) {
    // Scoped inside the loop, so each case restores the variable before the next.
    ScopedEnv env("XDG_RUNTIME_DIR", c.runtime_dir);
    EXPECT_EQ(socket_path_for_pipe(c.pipe), c.socket) << c.pipe;
    if (kIsWindows) {
      EXPECT_EQ(pipe_display_name(c.pipe), c.pipe);
    } else {
      EXPECT_EQ(pipe_display_name(c.pipe), c.socket);
    }
  }
}

TEST(Pipe, MissingPipeIsNoPipe) {
  const std::string name = unique_pipe("missing");
  auto r = open_pipe_connection(name);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, PipeOpenFailure::no_pipe);
  EXPECT_EQ(r.error().error.code, 2) << r.error().error.to_string();  // ENOENT and ERROR_FILE_NOT_FOUND
  // Waiting for an instance of a pipe that does not exist does not wait.
  const auto start = std::chrono::steady_clock::now();
  // The 2500 ms bound, below the 3000 ms timeout, shows that a pipe that does not exist is not
  // waited for.
  EXPECT_FALSE(wait_for_pipe(name, 3000));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
}

TEST(Pipe, RequestAndLongReplyRoundTrip) {
  const std::string name = unique_pipe("roundtrip");
  auto server = PipeServer::listen(name);
  ASSERT_TRUE(server.ok()) << server.error();
  const std::string request = "{\"protocol\":1,\"method\":\"status.get\"}\n";
  // Three MiB exceeds one read buffer, so both sides must loop over partial transfers.
  const std::string reply = "{\"ok\":true,\"result\":\"" + std::string(3 * 1024 * 1024, 'x') + "\"}\n";
  std::string received;
  std::thread serve([&] {
    auto c = server->accept();
    ASSERT_TRUE(c.ok()) << c.error();
    received = c->read_line().value();
    ASSERT_TRUE(c->write(reply).ok());
    c->close();
  });
  auto c = open_pipe_connection(name);
  ASSERT_TRUE(c.ok()) << c.error().error.to_string();
  ASSERT_TRUE(c->write_all(request).ok());
  EXPECT_EQ(read_line(*c), reply);
  // After the reply the server has gone: the stream ends.
  char b[16];
  auto end = c->read_some(b, sizeof b);
  // Either an ended error or a zero-byte read counts as the end.
  EXPECT_TRUE(!end.ok() ? end.error().kind == PipeIoFailure::ended : *end == 0);
  c->close();
  serve.join();
  EXPECT_EQ(received, request);
}

TEST(Pipe, PeerThatHasGoneIsEnded) {
  const std::string name = unique_pipe("ended");
  auto server = PipeServer::listen(name);
  ASSERT_TRUE(server.ok()) << server.error();
  std::thread serve([&] {
    auto c = server->accept();
    ASSERT_TRUE(c.ok()) << c.error();
    (void)c->read_line();
    c->abort();
  });
  auto c = open_pipe_connection(name);
  ASSERT_TRUE(c.ok()) << c.error().error.to_string();
  ASSERT_TRUE(c->write_all("hello\n").ok());
  // Joining first makes sure the server side is gone before the client reads.
  serve.join();
  // Reading finds the end (a clean end or a broken pipe, depending on the system).
  char b[16];
  auto r = c->read_some(b, sizeof b);
  EXPECT_TRUE(!r.ok() ? r.error().kind == PipeIoFailure::ended : *r == 0);
  // Writing to a peer that has gone is an error value, not a signal.
  auto w = c->write_all(std::string(100000, 'y'));
  ASSERT_FALSE(w.ok());
  EXPECT_EQ(w.error().kind, PipeIoFailure::ended) << w.error().error.to_string();
}

TEST(Pipe, BusyUntilAnInstanceIsFree) {
  const std::string name = unique_pipe("busy");
  auto server = PipeServer::listen(name);
  ASSERT_TRUE(server.ok()) << server.error();
  // While the server holds busy, no instance is free: the open reports busy with the platform's
  // code and a short wait fails.
  ASSERT_TRUE(server->hold_busy().ok());

  auto r = open_pipe_connection(name);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, PipeOpenFailure::busy) << r.error().error.to_string();
  EXPECT_EQ(r.error().error.code, kIsWindows ? 231 : EAGAIN);
  EXPECT_FALSE(wait_for_pipe(name, 100));

  std::string received;
  std::thread serve([&] {
    // The delay makes the 10 s wait below actually wait for the release before it succeeds.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(server->release_busy().ok());
    auto c = server->accept();
    ASSERT_TRUE(c.ok()) << c.error();
    received = c->read_line().value();
    ASSERT_TRUE(c->write("{\"ok\":true}\n").ok());
    c->close();
  });
  EXPECT_TRUE(wait_for_pipe(name, 10000));
  auto c = open_pipe_connection(name);
  ASSERT_TRUE(c.ok()) << c.error().error.to_string();
  ASSERT_TRUE(c->write_all("ping\n").ok());
  EXPECT_EQ(read_line(*c), "{\"ok\":true}\n");
  c->close();
  serve.join();
  EXPECT_EQ(received, "ping\n");
}

TEST(Pipe, SocketOfAnotherUserIsRefused) {
  if (kIsWindows) GTEST_SKIP() << "named pipes carry their own security";
  const std::string name = unique_pipe("owner");
  auto server = PipeServer::listen(name);
  ASSERT_TRUE(server.ok()) << server.error();
  const std::string path = socket_path_for_pipe(name);
  // Only root can hand a file to another user.
  if (std::system(("chown 4242 '" + path + "' 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "cannot change the socket's owner here";
  }
  auto r = open_pipe_connection(name);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, PipeOpenFailure::other);
  EXPECT_EQ(r.error().error.to_string(), "the socket belongs to another user");
}

TEST(Pipe, OverlongSocketPathIsAnOpenError) {
  if (kIsWindows) GTEST_SKIP() << "no socket paths on Windows";
  // A 200-character name makes a socket path longer than a Unix socket address holds.
  auto r = open_pipe_connection(R"(\\.\pipe\Rariverid.)" + std::string(200, 'n'));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, PipeOpenFailure::other);
  EXPECT_NE(r.error().error.code, 0);
}

}  // namespace
