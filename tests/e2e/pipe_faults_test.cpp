// Faults at the pipe, seen from outside: the tool as a process against an
// application that misbehaves on the wire. Each row gives the exit code and
// the one error document on standard error, with nothing on standard output
// (or, where the reply is usable, the result and nothing on standard error).
//
// The Windows build runs these under wine, where every process start and every
// write costs far more, and the sanitizer build makes every event about ten
// times dearer: the long event stream is shortened there (see event_count).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e_cases.h"
#include "harness.h"
#include "platform/pipe.h"
#include "platform/system.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RARED_E2E_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define RARED_E2E_SANITIZED 1
#endif

namespace rared::e2e {
namespace {

#ifdef RARED_E2E_SANITIZED
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// A million natively; fewer where each event costs far more.
long long event_count() {
  if (platform::kIsWindows) return 20000;
  if (kSanitized) return 200000;
  return 1000000;
}

const std::string kHintVersions = "The app and the CLI may be different versions; reinstall or update both";
const std::string kHintCrashed = "Check the app's log; if it crashed, start it again";

std::string error_doc(const std::string& code, const std::string& message, const std::string& hint = "") {
  json error = {{"code", code}, {"message", message}};
  if (!hint.empty()) error["hint"] = hint;
  return json{{"error", error}}.dump() + "\n";
}

std::string malformed(const std::string& reader_message) {
  return error_doc("internal", "malformed reply from Rariverid: " + reader_message, kHintVersions);
}

struct FaultCase {
  std::string name;
  json step;                      // the one connection of the script
  std::vector<std::string> args;  // after --instance NAME
  std::string out;
  std::string err;
  int exit_code;
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class PipeFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(PipeFault, GivesItsOneOutcome) {
  const FaultCase& c = GetParam();
  auto app = FakeApp::start(unique_instance(), script({c.step}));
  ASSERT_TRUE(app.ok()) << app.error();
  std::vector<std::string> args = {"--instance", (*app)->instance()};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const ProcessResult r = run_tool(args);
  EXPECT_EQ(r.exit_code, c.exit_code);
  EXPECT_EQ(r.out.size(), c.out.size());
  EXPECT_TRUE(r.out == c.out) << r.out.substr(0, 200);
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ((*app)->finish(), 0) << (*app)->error_output();
  EXPECT_EQ((*app)->request_lines().size(), 1u);
}

json send(std::vector<json> items, std::string then = "close") {
  return {{"send", std::move(items)}, {"then", std::move(then)}};
}
json text(std::string bytes) { return {{"text", std::move(bytes)}}; }
json hex(std::string bytes) { return {{"hex", std::move(bytes)}}; }

const std::string kTimeout100 = error_doc("timeout", "no reply from Rariverid within 100 ms",
                                          "Close any open Rariverid menu or dialog and retry, or raise --timeout");

constexpr std::size_t kBig = 10 * 1000 * 1000;

INSTANTIATE_TEST_SUITE_P(
    Rows, PipeFault,
    ::testing::Values(
        // One byte every 250 ms: every read returns in time, the whole reply
        // does not (5.5 s against T + 1.5 s = 1.6 s). A deadline per read would
        // have printed the result.
        FaultCase{"trickle_slower_than_the_deadline",
                  send({{{"trickle", "{\"ok\":true,\"result\":1}\n"}, {"interval_ms", 250}}}),
                  {"--timeout", "100", "status"},
                  "",
                  kTimeout100,
                  4},
        FaultCase{"ten_megabyte_line_is_accepted",
                  send({{{"big_result", kBig}}}),
                  {"status"},
                  "\"" + std::string(kBig, 'x') + "\"\n",
                  "",
                  0},
        FaultCase{"nul_byte_inside_a_string",
                  send({hex("7b 22 6f 6b 22 3a 74 72 75 65 2c 22 72 65 73 75 6c 74 22 3a 22 61 00 62 22 7d 0a")}),
                  {"status"},
                  "",
                  malformed("control character (\\u0000-\\u001F) found while parsing a string at line 1 column 23"),
                  1},
        FaultCase{"nul_byte_after_the_value",
                  send({hex("7b 22 6f 6b 22 3a 74 72 75 65 7d 00 0a")}),
                  {"status"},
                  "",
                  malformed("trailing characters at line 1 column 12"),
                  1},
        FaultCase{"closed_mid_line",
                  send({text("{\"ok\":true,\"result\":{\"a\":")}),
                  {"status"},
                  "",
                  malformed("EOF while parsing a value at line 1 column 25"),
                  1},
        FaultCase{"aborted_mid_line",
                  send({text("{\"ok\":true,\"resu")}, "abort"),
                  {"status"},
                  "",
                  malformed("EOF while parsing a string at line 1 column 16"),
                  1},
        FaultCase{"closed_before_the_line_feed_of_a_whole_reply",
                  send({text("{\"ok\":true,\"result\":5}")}),
                  {"status"},
                  "5\n",
                  "",
                  0},
        FaultCase{"aborted_before_any_byte",
                  send({}, "abort"),
                  {"status"},
                  "",
                  error_doc("internal", "connection closed by Rariverid", kHintCrashed),
                  1},
        // Only the first line is read: what follows, even bytes that are not
        // UTF-8 in the same read, is never looked at.
        FaultCase{"garbage_after_the_reply_on_the_same_connection",
                  send({text("{\"ok\":true,\"result\":7}\n"),
                        hex("ff fe 00 7b 0a 6e 6f 74 20 6a 73 6f 6e"),
                        {{"big_result", 100000}}}),
                  {"status"},
                  "7\n",
                  "",
                  0}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// A million small events through `watch`, each printed on its own line in
// order; the stream's end is the usual error. (How much memory this takes is
// measured by a benchmark, not here.)
TEST(PipeFaultStream, EveryEventOfALongStreamIsPrinted) {
  const long long count = event_count();
  const json ack = ok({{"subscribed", true}, {"events", json::array()}});
  auto app = FakeApp::start(unique_instance(),
                            script({send({{{"json", ack}}, {{"events", count}}})}, {{"timeout_ms", 600000}}));
  ASSERT_TRUE(app.ok()) << app.error();
  ToolOptions options;
  options.timeout_ms = 600000;
  const ProcessResult r = run_tool({"--instance", (*app)->instance(), "watch"}, options);
  std::string want;
  want.reserve(static_cast<std::size_t>(count) * 40);
  for (long long seq = 1; seq <= count; ++seq) {
    want += R"({"event":"item.added","seq":)" + std::to_string(seq) + "}\n";
  }
  EXPECT_EQ(r.out.size(), want.size());
  EXPECT_TRUE(r.out == want) << "the output differs; its first bytes: " << r.out.substr(0, 200);
  EXPECT_EQ(r.err, error_doc("internal", "Rariverid closed the event stream",
                             "The app exited or was restarted; run `rared-avi watch` again"));
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ((*app)->finish(), 0) << (*app)->error_output();
}

// 32 tool processes at once against one application that answers each
// connection with the request it read. Every process prints the reply to its
// own request, or fails as busy; none ever sees another's reply.
TEST(PipeFaultConcurrency, EachProcessGetsItsOwnReplyOrBusy) {
  constexpr int kProcesses = 32;
  std::vector<json> steps(kProcesses, send({{{"echo_request", true}}}));
  auto app = FakeApp::start(unique_instance(), script(steps, {{"timeout_ms", 300000}}));
  ASSERT_TRUE(app.ok()) << app.error();
  std::vector<Process> tools;
  for (int i = 0; i < kProcesses; ++i) {
    auto p = start_tool({"--instance", (*app)->instance(), "fence", "get", "client-" + std::to_string(i)});
    ASSERT_TRUE(p.ok()) << p.error();
    tools.push_back(std::move(p).value());
  }
  const std::string busy =
      error_doc("busy", "every Rariverid pipe instance is busy", "Retry in a moment; run fewer CLI calls in parallel");
  int answered = 0;
  for (int i = 0; i < kProcesses; ++i) {
    SCOPED_TRACE("client-" + std::to_string(i));
    const ProcessResult r = tools[static_cast<std::size_t>(i)].wait(240000);
    if (r.exit_code == 0) {
      ++answered;
      const json want = {
          {"request", json::parse(request("fences.get", R"({"fence":"client-)" + std::to_string(i) + "\"}"))}};
      EXPECT_EQ(r.out, want.dump() + "\n");
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_EQ(r.exit_code, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, busy);
    }
  }
  EXPECT_GT(answered, 0);
  // The script still waits for the connections of the processes that gave up.
  for (int i = answered; i < kProcesses; ++i) {
    auto c = platform::open_pipe_connection((*app)->pipe_name());
    ASSERT_TRUE(c.ok()) << c.error().error.to_string();
    ASSERT_TRUE(c->write_all("filler\n").ok());
    char buffer[512];
    while (true) {
      auto n = c->read_some(buffer, sizeof buffer);
      if (!n.ok() || *n == 0) break;
    }
  }
  EXPECT_EQ((*app)->finish(), 0) << (*app)->error_output();
  EXPECT_EQ((*app)->request_lines().size(), static_cast<std::size_t>(kProcesses));
}

}  // namespace
}  // namespace rared::e2e
