// The pipe transport against the fake application in another process (real
// named pipes when the Windows build runs under wine).

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "harness.h"
#include "platform/pipe.h"

namespace {

using namespace rared::e2e;
using namespace rared::platform;

// Opens the pipe, writes `request` and reads until the stream ends.
std::string exchange(const std::string& pipe, const std::string& request) {
  // Failures come back as text rather than test failures, so each caller's string comparison shows
  // which stage broke and why.
  auto c = open_pipe_connection(pipe);
  if (!c.ok()) return "open failed: " + c.error().error.to_string();
  if (auto w = c->write_all(request); !w.ok()) return "write failed: " + w.error().error.to_string();
  std::string got;
  char buffer[kPipeReadBufferSize];
  for (;;) {
    auto n = c->read_some(buffer, sizeof buffer);
    if (!n.ok()) {
      // An ended read counts as a normal end of stream, like a read of zero bytes. Any other read
      // error is appended after the bytes already received.
      if (n.error().kind == PipeIoFailure::ended) return got;
      return got + "read failed: " + n.error().error.to_string();
    }
    if (*n == 0) return got;
    got.append(buffer, *n);
  }
}

// Each step pairs a script entry with the request sent and the exact bytes expected back.
// reply_json re-serialises the reply with sorted keys ("b","a" comes back as "a","b"). reply_text
// keeps a CRLF ending or no newline at all. reply_hex passes a non-UTF-8 byte unchanged.
// close_without_reply yields an empty reply. reply_big yields a reply of more than 5 MiB.
TEST(Transport, ServesScriptInOrderAndRecordsExactRequests) {
  const std::string big = R"({"ok":true,"result":")" + std::string(5 * 1024 * 1024, 'x') + "\"}\n";
  struct Step {
    json script;
    std::string request;
    std::string reply;
  };
  const std::vector<Step> steps = {
      {reply_json({{"ok", true}, {"result", {{"b", 1}, {"a", "\xC3\xA9"}}}}),
       "{\"protocol\":1,\"timeoutMs\":15000,\"method\":\"status.get\"}\n",
       "{\"ok\":true,\"result\":{\"a\":\"\xC3\xA9\",\"b\":1}}\n"},
      {reply_text("{\"ok\":true}\r\n"), "second \xE6\x9D\xB1\n", "{\"ok\":true}\r\n"},
      {reply_text("{\"ok\":true}"), "third\n", "{\"ok\":true}"},
      {reply_hex("7b 22 ff 22 7d 0a"), "fourth\n", "{\"\xFF\"}\n"},
      {close_without_reply(), "fifth\n", ""},
      {reply_big(5 * 1024 * 1024), "sixth\n", big},
  };
  std::vector<json> script_steps;
  for (const Step& s : steps) script_steps.push_back(s.script);
  auto app = FakeApp::start(unique_instance(), script(script_steps));
  ASSERT_TRUE(app.ok()) << app.error();

  std::string all_requests;
  for (const Step& s : steps) {
    const std::string got = exchange((*app)->pipe_name(), s.request);
    // Sizes are compared first, and at most 200 bytes are printed, so a mismatch in the 5 MiB
    // reply does not flood the log.
    EXPECT_EQ(got.size(), s.reply.size());
    EXPECT_TRUE(got == s.reply) << got.substr(0, 200);
    all_requests += s.request;
  }
  EXPECT_EQ((*app)->finish(), 0) << (*app)->error_output();
  EXPECT_EQ((*app)->requests(), all_requests);
  // Each connection carried exactly one request line, one per step.
  EXPECT_EQ((*app)->request_lines().size(), steps.size());
}

TEST(Transport, StreamsLinesWithPauses) {
  const json stream = {{"send",
                        {{{"json", {{"ok", true}, {"result", {{"subscribed", true}}}}}},
                         {{"sleep_ms", 150}},
                         {{"json", {{"ok", true}, {"result", {{"event", "heartbeat"}}}}}},
                         {{"text", "not json\n"}},
                         {{"sleep_ms", 150}},
                         {{"json", {{"ok", true}, {"result", {{"event", "item.added"}, {"seq", 1}}}}}}}}};
  auto app = FakeApp::start(unique_instance(), script({stream}));
  ASSERT_TRUE(app.ok()) << app.error();
  const auto start = std::chrono::steady_clock::now();
  const std::string got = exchange((*app)->pipe_name(), "subscribe\n");
  // The two 150 ms pauses in the script make the whole exchange take at least 300 ms. The non-JSON
  // line arrives unchanged between the JSON lines.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
  EXPECT_EQ(got,
            "{\"ok\":true,\"result\":{\"subscribed\":true}}\n"
            "{\"ok\":true,\"result\":{\"event\":\"heartbeat\"}}\n"
            "not json\n"
            "{\"ok\":true,\"result\":{\"event\":\"item.added\",\"seq\":1}}\n");
  EXPECT_EQ((*app)->finish(), 0) << (*app)->error_output();
}

// The first attempt runs while the script's busy step lasts and must fail as busy. wait_for_pipe
// then waits up to 10 s. The failed open is not recorded as a request.
TEST(Transport, BusyPipeBecomesFree) {
  auto app = FakeApp::start(unique_instance(), script({busy(500), reply_json({{"ok", true}})}));
  ASSERT_TRUE(app.ok()) << app.error();
  auto first = open_pipe_connection((*app)->pipe_name());
  ASSERT_FALSE(first.ok());
  EXPECT_EQ(first.error().kind, PipeOpenFailure::busy) << first.error().error.to_string();
  EXPECT_TRUE(wait_for_pipe((*app)->pipe_name(), 10000));
  EXPECT_EQ(exchange((*app)->pipe_name(), "hi\n"), "{\"ok\":true}\n");
  EXPECT_EQ((*app)->finish(), 0) << (*app)->error_output();
  EXPECT_EQ((*app)->requests(), "hi\n");
}

// The pipe exists only after the 300 ms listen delay. Before then, opening fails as no_pipe.
// Retries run every 50 ms until a 10 s deadline, and any other failure kind ends the test.
TEST(Transport, PipeThatAppearsLateIsFoundOnRetry) {
  auto app = FakeApp::start(unique_instance(), script({reply_json({{"ok", true}})}, {{"listen_delay_ms", 300}}));
  ASSERT_TRUE(app.ok()) << app.error();
  auto first = open_pipe_connection((*app)->pipe_name());
  ASSERT_FALSE(first.ok());
  EXPECT_EQ(first.error().kind, PipeOpenFailure::no_pipe);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    auto c = open_pipe_connection((*app)->pipe_name());
    if (c.ok()) break;
    ASSERT_EQ(c.error().kind, PipeOpenFailure::no_pipe);
    ASSERT_LT(std::chrono::steady_clock::now(), deadline);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The probe above was the script's one client; it went without a request.
  EXPECT_EQ((*app)->finish(), 0) << (*app)->error_output();
  EXPECT_EQ((*app)->requests(), "");
}

// The application never answers. The client waits 200 ms and closes, and finish() returning 0
// shows the script ends when the client leaves.
TEST(Transport, SilentApplicationKeepsTheClientWaitingUntilItLeaves) {
  auto app = FakeApp::start(unique_instance(), script({never_reply()}));
  ASSERT_TRUE(app.ok()) << app.error();
  auto c = open_pipe_connection((*app)->pipe_name());
  ASSERT_TRUE(c.ok()) << c.error().error.to_string();
  ASSERT_TRUE(c->write_all("anyone?\n").ok());
  // Nothing comes back; once we close, the application's script is done.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  c->close();
  EXPECT_EQ((*app)->finish(), 0) << (*app)->error_output();
  EXPECT_EQ((*app)->requests(), "anyone?\n");
}

}  // namespace
