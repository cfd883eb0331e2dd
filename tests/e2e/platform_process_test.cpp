// The platform layer as a process sees it: arguments, environment and
// standard streams handed over by a parent (CreateProcessW under wine).

#include <gtest/gtest.h>

#include "harness.h"
#include "platform/system.h"

namespace {

using namespace rared::e2e;

std::string hex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

ProcessSpec probe(std::vector<std::string> args) {
  ProcessSpec launch;
  launch.program = native_program_path(RARED_PLATFORM_PROBE_EXE);
  launch.args = std::move(args);
  return launch;
}

TEST(PlatformProcess, ArgumentsArriveAsUtf8) {
  const std::vector<std::string> values = {
      "plain",      "with space",      "quote\"inside",
      "trailing\\", "back\\\\\"slash", "caf\xC3\xA9 \xE6\x9D\xB1 \xF0\x9F\x8E\x89",
      "",
  };
  std::vector<std::string> args = {"args"};
  args.insert(args.end(), values.begin(), values.end());
  const ProcessResult r = run_process(probe(args), 60000);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::string expected;
  for (const std::string& v : values) expected += hex(v) + "\n";
  EXPECT_EQ(r.out, expected);
}

TEST(PlatformProcess, EnvironmentValuesAreToldApart) {
  struct Case {
    std::optional<std::string> value;
    std::string expected;
  };
  const Case cases[] = {
      {std::nullopt, "not_set\n"},
      {"", "value:\n"},
      {" lab ", "value:" + hex(" lab ") + "\n"},
      {"Gr\xC3\xBC\xC3\x9F"
       "e \xE6\x9D\xB1\xE4\xBA\xAC",
       "value:" +
           hex("Gr\xC3\xBC\xC3\x9F"
               "e \xE6\x9D\xB1\xE4\xBA\xAC") +
           "\n"},
      // Windows: an unpaired surrogate (the harness passes its 3-byte form
      // as that UTF-16 unit); POSIX: a byte that is not UTF-8.
      {rared::platform::kIsWindows ? "a\xED\xA0\x80" : "a\xFF", "not_unicode\n"},
  };
  for (const Case& c : cases) {
    ProcessSpec launch = probe({"env", "RARED_PROBE_VALUE"});
    launch.env = {{"RARED_PROBE_VALUE", c.value}};
    const ProcessResult r = run_process(launch, 60000);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, c.expected) << c.value.value_or("(unset)");
  }
}

TEST(PlatformProcess, StandardStreamsCarryBytesUnchanged) {
  ProcessSpec launch = probe({"echo"});
  launch.stdin_data = std::string(
      "a\r\nb\nc\0\xFF\x1A"
      "end",
      12);
  const ProcessResult r = run_process(launch, 60000);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(hex(r.out), hex(launch.stdin_data));
}

// Only a console joins split characters; a pipe gets every write's bytes as
// they are, an unfinished character at the end included.
TEST(PlatformProcess, SplitCharactersPassAPipeUnchanged) {
  const ProcessResult r = run_process(probe({"writes", "636166c3", "a90a", "e69d"}), 60000);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(hex(r.out), "636166c3a90ae69d");
}

TEST(PlatformProcess, PipeIsNotATerminal) {
  const ProcessResult r = run_process(probe({"terminal"}), 60000);
  EXPECT_EQ(r.out, "not a terminal\n");
}

TEST(PlatformProcess, WritingToAClosedOutputIsAnErrorValue) {
  ProcessSpec launch = probe({"lines", "3"});
  launch.stdout_closed = true;
  const ProcessResult r = run_process(launch, 60000);
  // Status 5 is the probe's own: the write failed and the process went on.
  EXPECT_EQ(r.exit_code, 5) << r.err;
  EXPECT_TRUE(r.err.starts_with("stdout: ")) << r.err;
}

TEST(PlatformProcess, ReaderThatGoesAwayEndsTheWrites) {
  auto p = Process::start(probe({"lines", "1000"}));
  ASSERT_TRUE(p.ok()) << p.error();
  ASSERT_TRUE(p->wait_for_output_line("line 2", 30000));
  p->stop_reading_output();
  const ProcessResult r = p->wait(60000);
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 5) << r.err;
  EXPECT_TRUE(r.out.starts_with("line 1\nline 2\n")) << r.out;
}

}  // namespace
