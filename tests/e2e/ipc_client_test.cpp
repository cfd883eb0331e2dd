// The pipe client, called in this process, against the fake application in
// another one (real named pipes when the Windows build runs under wine).

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "harness.h"
#include "ipc/client.h"
#include "ipc/instance.h"
#include "platform/pipe.h"

namespace {

using namespace rared::e2e;
using namespace rared::ipc;
using Clock = std::chrono::steady_clock;

// The default of 15000 ms matches the "timeoutMs":15000 found in most expected request lines.
RunContext context(const std::string& instance, std::uint32_t timeout_ms = 15000) {
  RunContext ctx;
  ctx.instance = instance;
  ctx.timeout_ms = timeout_ms;
  return ctx;
}

// Builds the pipe's name through the client's own helpers, so that expected messages carry
// whatever form this platform displays.
std::string display_name(const std::string& instance) {
  return rared::platform::pipe_display_name(pipe_name_for_suffix("." + instance));
}

// Codes are compared by name so that a mismatch prints readable names. A failed ASSERT_FALSE
// returns from this helper only, and the calling test goes on.
void expect_error(const IpcResult<Response>& r, ErrorCode code, const std::string& message,
                  const std::optional<std::string>& hint) {
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(error_code_name(r.error().code), error_code_name(code));
  EXPECT_EQ(r.error().message, message);
  EXPECT_EQ(r.error().hint, hint);
}

// Seven connections are scripted in one fake application. Each ipc_call is served by the next
// step, so a bad reply must not disturb the call after it. Seven identical request lines at the
// end show that every call sent its request whatever reply followed.
TEST(PipeClientE2E, RepliesAndFailureRowsInOneScript) {
  struct Step {
    const char* what;
    json script;
    std::optional<json> result;  // success: the reply's result
    std::string message;         // failure (code internal)
    std::optional<std::string> hint;
  };
  const std::string instance = unique_instance();
  const std::vector<Step> steps = {
      {"reply", reply_json({{"ok", true}, {"result", {{"b", 1}}}}), json{{"b", 1}}, "", std::nullopt},
      {"CRLF", reply_text("{\"ok\":true,\"result\":2}\r\n"), json(2), "", std::nullopt},
      {"no line feed", reply_text("{\"ok\":true,\"result\":3}"), json(3), "", std::nullopt},
      {"5 MB", reply_big(5 * 1000 * 1000), json(std::string(5 * 1000 * 1000, 'x')), "", std::nullopt},
      {"closed without reply", close_without_reply(), std::nullopt, "connection closed by Rariverid",
       "Check the app's log; if it crashed, start it again"},
      {"invalid UTF-8", reply_hex("7b 22 6f 6b 22 3a ff 7d 0a"), std::nullopt,
       "cannot read from " + display_name(instance) + ": stream did not contain valid UTF-8", std::nullopt},
      {"empty line", reply_text("\n"), std::nullopt,
       "malformed reply from Rariverid: EOF while parsing a value at line 1 column 0",
       "The app and the CLI may be different versions; reinstall or update both"},
  };
  // The steps keep their order, because the fake application serves its connections one after
  // another.
  std::vector<json> script_steps;
  for (const Step& s : steps) script_steps.push_back(s.script);
  auto app = FakeApp::start(instance, script(script_steps));
  ASSERT_TRUE(app.ok()) << app.error();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    auto r = ipc_call(context(instance), rared::ipc::methods::FencesGet{"Work \xE6\x9D\xB1"});
    if (s.result) {
      ASSERT_TRUE(r.ok()) << r.error().message;
      ASSERT_TRUE(r->result.has_value());
      // Compare through the printed text of both sides.
      EXPECT_EQ(json::parse(rared::json::value_to_json_text(*r->result, false, false)), *s.result);
    } else {
      expect_error(r, ErrorCode::internal, s.message, s.hint);
    }
  }
  // finish comes before requests so that the record is complete when it is read.
  EXPECT_EQ((*app)->finish(), 0) << (*app)->error_output();
  const std::string line =
      "{\"protocol\":1,\"timeoutMs\":15000,\"method\":\"fences.get\",\"params\":{\"fence\":\"Work \xE6\x9D\xB1\"}}\n";
  std::string all;
  for (std::size_t i = 0; i < steps.size(); ++i) all += line;
  EXPECT_EQ((*app)->requests(), all);
}

// No fake application is started, so no pipe exists for this fresh instance, and the call reports
// not_running with the pipe's display name.
TEST(PipeClientE2E, NotRunning) {
  const std::string instance = unique_instance();
  auto r = ipc_call(context(instance), rared::ipc::methods::StatusGet{});
  expect_error(r, ErrorCode::not_running, "Rariverid is not running (no pipe " + display_name(instance) + ")",
               "Start Rariverid, or pass --instance / set RARIVERID_INSTANCE to match the running instance");
}

// The fake application creates its pipe 100 ms after signalling ready. The call still succeeds,
// which shows that the client keeps trying to connect within its 15 s budget.
TEST(PipeClientE2E, ApplicationThatStartsDuringTheRetries) {
  auto app = FakeApp::start(unique_instance(),
                            script({reply_json({{"ok", true}, {"result", 1}})}, {{"listen_delay_ms", 100}}));
  ASSERT_TRUE(app.ok()) << app.error();
  auto r = ipc_call(context((*app)->instance()), rared::ipc::methods::StatusGet{});
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_EQ((*app)->finish(), 0) << (*app)->error_output();
  EXPECT_EQ((*app)->requests(), "{\"protocol\":1,\"timeoutMs\":15000,\"method\":\"status.get\"}\n");
}

// The first step keeps every pipe instance busy for 600 ms and serves nobody. The call waits that
// out and is served by the second step, so exactly one request is recorded.
TEST(PipeClientE2E, BusyThenFree) {
  auto app = FakeApp::start(unique_instance(), script({busy(600), reply_json({{"ok", true}})}));
  ASSERT_TRUE(app.ok()) << app.error();
  auto r = ipc_call(context((*app)->instance()), rared::ipc::methods::PeekStart{});
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_EQ((*app)->finish(), 0) << (*app)->error_output();
  EXPECT_EQ((*app)->requests(), "{\"protocol\":1,\"timeoutMs\":15000,\"method\":\"peek.start\"}\n");
}

// The pipes stay busy for 9500 ms while the call allows 20000 ms. The busy error therefore comes
// from the client running out of attempts, not from its deadline, and no request ever arrives.
TEST(PipeClientE2E, BusyAfterFiveAttempts) {
  auto app = FakeApp::start(unique_instance(), script({busy(9500)}));
  ASSERT_TRUE(app.ok()) << app.error();
  auto r = ipc_call(context((*app)->instance(), 20000), rared::ipc::methods::StatusGet{});
  expect_error(r, ErrorCode::busy, "every Rariverid pipe instance is busy",
               "Retry in a moment; run fewer CLI calls in parallel");
  EXPECT_EQ((*app)->finish(), 0) << (*app)->error_output();
  EXPECT_EQ((*app)->requests(), "");
}

TEST(PipeClientE2E, ReplyAfterTheDeadlineIsLost) {
  // --timeout 50: timeoutMs 100 on the wire, the caller waits 1,600 ms; the
  // reply comes at 2,500 ms, after the caller has given up.
  json late = reply_json({{"ok", true}});
  // delay_ms is added to the reply step itself, which holds back that connection's reply.
  late["delay_ms"] = 2500;
  auto app = FakeApp::start(unique_instance(), script({late}));
  ASSERT_TRUE(app.ok()) << app.error();
  const auto start = Clock::now();
  auto r = ipc_call(context((*app)->instance(), 50), rared::ipc::methods::StatusGet{});
  // Only a lower bound on the wait is checked. The fake application is still expected to finish
  // its script normally after the caller has gone.
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(1600));
  expect_error(r, ErrorCode::timeout, "no reply from Rariverid within 100 ms",
               "Close any open Rariverid menu or dialog and retry, or raise --timeout");
  EXPECT_EQ((*app)->finish(), 0) << (*app)->error_output();
  EXPECT_EQ((*app)->requests(), "{\"protocol\":1,\"timeoutMs\":100,\"method\":\"status.get\"}\n");
}

// One connection sends, in order: the subscription reply, heartbeat seq 1, a line that is not
// JSON, and item.added seq 2. It then closes. The sleeps spread the lines over time.
TEST(PipeClientE2E, EventStreamWithAMalformedLine) {
  const json stream = {{"send",
                        {{{"json", {{"ok", true}, {"result", {{"subscribed", true}, {"events", json::array()}}}}}},
                         {{"sleep_ms", 100}},
                         {{"json", {{"ok", true}, {"result", {{"event", "heartbeat"}, {"seq", 1}}}}}},
                         {{"text", "not json\n"}},
                         {{"sleep_ms", 100}},
                         {{"json", {{"ok", true}, {"result", {{"event", "item.added"}, {"seq", 2}}}}}}}}};
  auto app = FakeApp::start(unique_instance(), script({stream}));
  ASSERT_TRUE(app.ok()) << app.error();
  // The event filter goes into the request's params, as the expected line shows. first() returns
  // the subscription reply.
  auto s = start_event_stream(context((*app)->instance()), rared::ipc::methods::EventsSubscribe{
                                                               std::nullopt, std::vector<std::string>{"item.added"}});
  ASSERT_TRUE(s.ok()) << s.error().message;
  auto first = s->first();
  ASSERT_TRUE(first.ok()) << first.error().message;
  EXPECT_TRUE(first->ok);
  // Returns -1 for a missing message, an error, a missing result or a seq that is not an integer,
  // so a wrong message fails the comparison instead of crashing.
  auto seq_of = [](const std::optional<WorkerMessage>& m) -> long long {
    if (!m || !m->ok() || !(*m)->result) return -1;
    const rared::json::Value* v = (*m)->result->find("seq");
    return v && v->is_int() ? v->as_i64() : -1;
  };
  // The heartbeat arrives although the filter names only item.added, so the client passes on every
  // line the application sends.
  EXPECT_EQ(seq_of(s->next()), 1);
  // The malformed line becomes an error entry in the stream, and the next call still yields seq 2.
  auto bad = s->next();
  ASSERT_TRUE(bad.has_value());
  ASSERT_FALSE(bad->ok());
  EXPECT_EQ(bad->error().message, "malformed line from Rariverid: expected ident at line 1 column 2");
  EXPECT_EQ(seq_of(s->next()), 2);
  // After the connection closes, next returns nullopt and the stream is over.
  EXPECT_EQ(s->next(), std::nullopt);
  EXPECT_EQ((*app)->finish(), 0) << (*app)->error_output();
  EXPECT_EQ((*app)->requests(),
            "{\"protocol\":1,\"timeoutMs\":15000,\"method\":\"events.subscribe\",\"params\":{\"events\":[\"item."
            "added\"]}}\n");
}

}  // namespace
