// How results and errors reach the terminal: output modes, --fields, warnings,
// --ascii, error documents and the exit code of each class of failure.

#include "e2e_cases.h"

namespace rared::e2e {
namespace {

// Runs the tool end to end against a fake application and checks how replies and errors are
// rendered. Each CommandCase gives the arguments, the requests the fake application must receive,
// the replies it sends back, and the expected stdout, stderr and exit code; the parameterized
// cases are handed to play. The list and app_error helpers build those cases. The plain TEST
// functions cover choosing the instance, transport failures, a closed stdout and the parser's own
// exits. kFences holds two fences; the second title mixes non-ASCII text and a surrogate pair, so
// UTF-8 output and --ascii output can be told apart.
const json kFences = json::parse(R"([
  {"id":"a1","title":"Work","kind":"virtual","rect":{"x":0,"y":0,"w":300,"h":200}},
  {"id":"b2","title":"B\u00fcro \ud83d\ude00","kind":"inbox","rect":{"x":10,"y":20,"w":400,"h":250}}
])");

// The extra options go after "fence list". The case expects exactly one fences.list request and an
// empty stderr. exit_code defaults to 0, so only failing cases need to pass it.
CommandCase list(std::string name, std::vector<std::string> extra, json reply, std::string out, int exit_code = 0) {
  std::vector<std::string> args = {"fence", "list"};
  args.insert(args.end(), extra.begin(), extra.end());
  return CommandCase{name, args, {request("fences.list")}, {std::move(reply)}, std::move(out), "", exit_code};
}

class Output : public ::testing::TestWithParam<CommandCase> {};
TEST_P(Output, PrintsAsExpected) { play(GetParam()); }

// The expected texts show that keys come out sorted (id, kind, rect, title; h, w, x, y) whatever
// their order in the reply. A dotted field such as rect.w keeps only that nested member. Blank
// entries like " " or ".." are skipped, so if every entry is blank the whole object is printed. A
// warning wraps a list result but joins an object result. A missing result prints null, and
// --fields leaves a scalar untouched. --ascii escapes only non-ASCII code points; quotes and
// backslashes keep the usual JSON escapes.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Output,
    ::testing::Values(
        // Standard output is a pipe here: one line unless --pretty.
        list("compact_by_default", {}, ok(kFences),
             "[{\"id\":\"a1\",\"kind\":\"virtual\",\"rect\":{\"h\":200,\"w\":300,\"x\":0,\"y\":0},\"title\":\"Work\"},"
             "{\"id\":\"b2\",\"kind\":\"inbox\",\"rect\":{\"h\":250,\"w\":400,\"x\":10,\"y\":20},"
             "\"title\":\"B\xC3\xBCro \xF0\x9F\x98\x80\"}]\n"),
        list("pretty", {"--pretty", "--fields", "id"}, ok(kFences),
             "[\n  {\n    \"id\": \"a1\"\n  },\n  {\n    \"id\": \"b2\"\n  }\n]\n"),
        list("compact_flag", {"--compact", "--fields", "id"}, ok(kFences), "[{\"id\":\"a1\"},{\"id\":\"b2\"}]\n"),
        list("fields_id_title", {"--fields", "id,title", "--ascii"}, ok(kFences),
             "[{\"id\":\"a1\",\"title\":\"Work\"},{\"id\":\"b2\",\"title\":\"B\\u00fcro \\ud83d\\ude00\"}]\n"),
        list("fields_nested", {"--fields", "rect.w"}, ok(kFences), "[{\"rect\":{\"w\":300}},{\"rect\":{\"w\":400}}]\n"),
        // Repeated options add up; the letter case of the path is kept.
        list("fields_repeated_and_case", {"--fields", "TITLE", "--fields", "rect.w,rect.h", "--ascii"}, ok(kFences),
             "[{\"TITLE\":\"Work\",\"rect\":{\"h\":200,\"w\":300}},"
             "{\"TITLE\":\"B\\u00fcro \\ud83d\\ude00\",\"rect\":{\"h\":250,\"w\":400}}]\n"),
        list("fields_blank_means_all", {"--fields", " ,..", "--fields", "id"},
             ok(json::array({{{"id", "a"}, {"x", 1}}})), "[{\"id\":\"a\"}]\n"),
        list("fields_only_blank", {"--fields", " ,.."}, ok(json::array({{{"id", "a"}, {"x", 1}}})),
             "[{\"id\":\"a\",\"x\":1}]\n"),
        // A list with a warning is wrapped; an object gains the member.
        list("warning_on_list", {"--fields", "id"}, {{"ok", true}, {"result", kFences}, {"warning", "slow disk"}},
             "{\"result\":[{\"id\":\"a1\"},{\"id\":\"b2\"}],\"warning\":\"slow disk\"}\n"),
        list("warning_on_object", {"--fields", "id"},
             {{"ok", true}, {"result", {{"id", "x"}, {"n", 1}}}, {"warning", "w"}},
             "{\"id\":\"x\",\"warning\":\"w\"}\n"),
        list("no_result", {}, {{"ok", true}}, "null\n"),
        list("scalar_result_not_projected", {"--fields", "x"}, ok(true), "true\n"),
        list("ascii_escapes_only_non_ascii", {"--ascii", "--fields", "title"},
             ok(json::array({{{"title", "\xE6\x9D\xB1 \"q\" \\"}}})), "[{\"title\":\"\\u6771 \\\"q\\\" \\\\\"}]\n")),
    case_name);

// Application errors: the envelope on standard error with the code's exit status.
CommandCase app_error(std::string name, std::string code, int exit_code) {
  // The reply fills in every error member, including a non-ASCII message. The expected stderr
  // therefore shows all of them passed on, with keys sorted (code, details, hint, message) and the
  // message left as UTF-8 because --ascii is not given.
  json reply = {{"ok", false},
                {"error", {{"code", code}, {"message", "m\xC3\xA9"}, {"hint", "h"}, {"details", {{"b", 1}}}}}};
  // Stdout must stay empty. Stderr is one compact line, and the raw string's line break after the
  // closing braces is its final line feed.
  return CommandCase{name,
                     {"fence", "get", "Work"},
                     {request("fences.get", R"({"fence":"Work"})")},
                     {reply},
                     "",
                     R"({"error":{"code":")" + code +
                         R"(","details":{"b":1},"hint":"h","message":"m)"
                         "\xC3\xA9"
                         R"("}}
)",
                     exit_code};
}

// This second prefix reuses the Output fixture, so error classes run through the same
// PrintsAsExpected test. Only usage maps to exit 2; the other listed codes give 1. A reply with ok
// false and no error object becomes an internal error with a fixed message. In error_pretty_ascii,
// --pretty and --ascii reshape the envelope, while --fields code still leaves its message in
// place.
INSTANTIATE_TEST_SUITE_P(
    ErrorClasses, Output,
    ::testing::Values(app_error("busy", "busy", 1), app_error("usage", "usage", 2),
                      app_error("fence_not_found", "fence_not_found", 1),
                      app_error("version_mismatch", "version_mismatch", 1), app_error("internal", "internal", 1),
                      CommandCase{"failure_without_details",
                                  {"status"},
                                  {request("status.get")},
                                  {{{"ok", false}}},
                                  "",
                                  "{\"error\":{\"code\":\"internal\",\"message\":\"Rariverid reported a failure "
                                  "without details\"}}\n",
                                  1},
                      // An error is rendered in the run's mode, --ascii included, and --fields never touches it.
                      CommandCase{
                          "error_pretty_ascii",
                          {"status", "--pretty", "--ascii", "--fields", "code"},
                          {request("status.get")},
                          {{{"ok", false}, {"error", {{"code", "unsupported"}, {"message", "\xC3\xBC"}}}}},
                          "",
                          "{\n  \"error\": {\n    \"code\": \"unsupported\",\n    \"message\": \"\\u00fc\"\n  }\n}\n",
                          1}),
    case_name);

// The instance is chosen from --instance, else the environment; trimmed.
TEST(Instance, PaddedOptionAndLegacyVariable) {
  // Variant 0 shows a padded --instance beating RARIVERID_INSTANCE. Variant 1 shows that, with
  // only the legacy REZORURIZ_INSTANCE set, its padded value is trimmed and used. Variant 2 shows
  // RARIVERID_INSTANCE winning over the legacy variable. Each variant starts its own fake
  // application with one scripted reply, so reaching any other instance would break the exit or
  // output check.
  for (int variant = 0; variant < 3; ++variant) {
    auto app = FakeApp::start(unique_instance(), script({reply_json(ok("hi"))}));
    ASSERT_TRUE(app.ok()) << app.error();
    const std::string name = (*app)->instance();
    std::vector<std::string> args;
    ToolOptions options;
    if (variant == 0) {
      args = {"--instance", " " + name + "\t", "status"};
      options.env = {{"RARIVERID_INSTANCE", "someone-else"}};
    } else if (variant == 1) {
      args = {"status"};
      options.env = {{"REZORURIZ_INSTANCE", " " + name + " "}};
    } else {
      args = {"status"};
      options.env = {{"RARIVERID_INSTANCE", name}, {"REZORURIZ_INSTANCE", "someone-else"}};
    }
    const ProcessResult r = run_tool(args, options);
    EXPECT_EQ(r.exit_code, 0) << variant << r.err;
    // The result "hi" is printed as a compact JSON string followed by a line feed.
    EXPECT_EQ(r.out, "\"hi\"\n") << variant;
    EXPECT_EQ((*app)->finish(), 0);
  }
}

// A blank --instance, or a set but empty RARIVERID_INSTANCE, means the main
// instance even when the environment names another one. The main instance's
// socket is looked for in a folder of this test's own, so none is found.
TEST(Instance, BlankChoiceMeansTheMainInstance) {
  // The fake application's script is empty and requests() must be empty at the end, so none of the
  // three runs may connect to it even though the environment names it.
  auto app = FakeApp::start(unique_instance(), script({}));
  ASSERT_TRUE(app.ok()) << app.error();
  const std::string name = (*app)->instance();
  TempDir runtime;
  const EnvChange private_runtime = {"XDG_RUNTIME_DIR", runtime.path()};
  struct Case {
    std::vector<std::string> args;
    std::vector<EnvChange> env;
  };
  // The first two cases blank --instance with spaces and a tab, or with an empty string. The third
  // sets RARIVERID_INSTANCE to empty, which must outweigh the legacy variable naming the running
  // fake.
  const Case cases[] = {
      {{"--instance", " \t", "status"}, {{"RARIVERID_INSTANCE", name}, private_runtime}},
      {{"--instance", "", "status"}, {{"RARIVERID_INSTANCE", name}, private_runtime}},
      {{"status"}, {{"RARIVERID_INSTANCE", ""}, {"REZORURIZ_INSTANCE", name}, private_runtime}},
  };
  for (const Case& c : cases) {
    ToolOptions options;
    options.env = c.env;
    const ProcessResult r = run_tool(c.args, options);
    const std::string label = ::testing::PrintToString(c.args);
    EXPECT_EQ(r.exit_code, 3) << label << r.err;
    // The pipe named in the message carries no instance suffix.
    EXPECT_TRUE(r.err.starts_with("{\"error\":{\"code\":\"not_running\",")) << label << r.err;
    // The needle ends in the closing parenthesis and the string's quote. A name carrying an
    // instance suffix would put that suffix before the parenthesis and fail this check.
    EXPECT_NE(r.err.find("Rariverid)\""), std::string::npos) << label << r.err;
  }
  EXPECT_EQ((*app)->finish(), 0);
  EXPECT_EQ((*app)->requests(), "");
}

// Transport failures: not running exits 3, no reply exits 4.
TEST(TransportErrors, NotRunningAndTimeout) {
  {
    // A fresh unique name has no listener, so the tool reports not_running with exit 3. Only the
    // envelope's start and end are compared, not its message.
    const ProcessResult r = run_tool({"--instance", unique_instance(), "status"});
    EXPECT_EQ(r.exit_code, 3) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("{\"error\":{\"code\":\"not_running\",")) << r.err;
    EXPECT_TRUE(r.err.ends_with("}}\n")) << r.err;
  }
  {
    // The script's only step is never_reply, so the 100 ms --timeout elapses. The result is exit 4
    // with the timeout hint and a message naming the limit.
    auto app = FakeApp::start(unique_instance(), script({never_reply()}));
    ASSERT_TRUE(app.ok()) << app.error();
    const ProcessResult r = run_tool({"--instance", (*app)->instance(), "--timeout", "100", "fence", "list"});
    EXPECT_EQ(r.exit_code, 4) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "{\"error\":{\"code\":\"timeout\",\"hint\":\"Close any open Rariverid menu or dialog and retry, or raise "
              "--timeout\",\"message\":\"no reply from Rariverid within 100 ms\"}}\n");
    // Exactly one request line is sent, with no retry. It carries protocol 1 and the option's
    // value as timeoutMs, ahead of the method.
    EXPECT_EQ((*app)->request_lines(),
              std::vector<std::string>{"{\"protocol\":1,\"timeoutMs\":100,\"method\":\"fences.list\"}\n"});
  }
}

// Standard output closed by its reader: the status of the command stands.
TEST(ClosedStdout, ExitStatusIsTheCommands) {
  // The two scripted replies serve the two runs in order: a successful fence list, then a usage
  // error for status.
  auto app = FakeApp::start(
      unique_instance(),
      script({reply_json(ok(kFences)), reply_json({{"ok", false}, {"error", {{"code", "usage"}, {"message", "x"}}}})}));
  ASSERT_TRUE(app.ok()) << app.error();
  ToolOptions options;
  options.stdout_closed = true;
  // Stdout is closed, so the list cannot be printed. The exit still stays 0 and stderr stays
  // empty.
  const ProcessResult good = run_tool({"--instance", (*app)->instance(), "fence", "list"}, options);
  EXPECT_EQ(good.exit_code, 0) << good.err;
  EXPECT_EQ(good.err, "");
  // The error still reaches the open stderr, and its usage code maps to exit 2.
  const ProcessResult bad = run_tool({"--instance", (*app)->instance(), "status"}, options);
  EXPECT_EQ(bad.exit_code, 2) << bad.err;
  EXPECT_EQ(bad.err, "{\"error\":{\"code\":\"usage\",\"message\":\"x\"}}\n");
  EXPECT_EQ((*app)->finish(), 0);
}

// What the parser ends itself: plain text, never JSON.
TEST(ParserExits, HelpVersionAndUsage) {
  struct Case {
    std::vector<std::string> args;
    bool on_stdout;
    int exit_code;
  };
  // No arguments, a group without its subcommand, both --pretty and --compact, and fence set
  // missing an argument are usage errors: stderr and exit 2. Help and -V print on stdout and exit
  // 0.
  const Case cases[] = {
      {{}, false, 2},
      {{"fence"}, false, 2},
      {{"--pretty", "--compact", "status"}, false, 2},
      {{"fence", "set", "Work"}, false, 2},
      {{"--help"}, true, 0},
      {{"fence", "--help"}, true, 0},
      {{"-V"}, true, 0},
  };
  for (const Case& c : cases) {
    const ProcessResult r = run_tool(c.args);
    const std::string label = ::testing::PrintToString(c.args);
    EXPECT_EQ(r.exit_code, c.exit_code) << label;
    EXPECT_EQ(r.out.empty(), !c.on_stdout) << label;
    EXPECT_EQ(r.err.empty(), c.on_stdout) << label;
    // Whichever stream carries the text must not begin with "{", so the parser's messages are
    // never error envelopes.
    EXPECT_FALSE((c.on_stdout ? r.out : r.err).starts_with("{")) << label;
  }
}

}  // namespace
}  // namespace rared::e2e
