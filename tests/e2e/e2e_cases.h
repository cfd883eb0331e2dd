#pragma once
// A table row of the end-to-end command tests and the runner that plays it:
// the fake application answers each expected request with its canned reply,
// the tool runs with the row's arguments, and the request lines, standard
// output, standard error and exit code are compared.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "harness.h"

namespace rared::e2e {

struct CommandCase {
  std::string name;                   // the test's name
  std::vector<std::string> args;      // after --instance NAME
  std::vector<std::string> requests;  // expected request lines without their line feed; empty: nothing is sent
  std::vector<json> replies;          // one canned reply per request
  std::string out;                    // expected standard output
  std::string err;                    // expected standard error
  int exit_code = 0;
  std::vector<EnvChange> env = {};
};

// {"protocol":1,"timeoutMs":15000,"method":METHOD[,"params":PARAMS]}
inline std::string request(const std::string& method, const std::string& params = "") {
  std::string line = R"({"protocol":1,"timeoutMs":15000,"method":")" + method + "\"";
  if (!params.empty()) line += ",\"params\":" + params;
  return line + "}";
}

inline json ok(json result) { return {{"ok", true}, {"result", std::move(result)}}; }

inline void play(const CommandCase& c) {
  std::vector<json> steps;
  for (const json& reply : c.replies) steps.push_back(reply_json(reply));
  auto app = FakeApp::start(unique_instance(), script(steps));
  ASSERT_TRUE(app.ok()) << app.error();
  std::vector<std::string> args = {"--instance", (*app)->instance()};
  args.insert(args.end(), c.args.begin(), c.args.end());
  ToolOptions options;
  options.env = c.env;
  const ProcessResult r = run_tool(args, options);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.exit_code, c.exit_code);
  std::string want_requests;
  for (const std::string& line : c.requests) want_requests += line + "\n";
  EXPECT_EQ((*app)->finish(), 0) << (*app)->error_output();
  EXPECT_EQ((*app)->requests(), want_requests);
}

// Test listings show the row's name rather than its bytes.
inline void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

inline std::string case_name(const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; }

}  // namespace rared::e2e
