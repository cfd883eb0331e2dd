// log: the last lines of the log file, the whole file, its errors, and
// following what is appended.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "harness.h"
#include "platform/files.h"
#include "platform/system.h"

namespace rared::e2e {
namespace {

// A log folder with the log file of a fresh instance (no application runs for it).
struct LogSetup {
  TempDir tmp;
  std::string instance = unique_instance();
  std::string relative = "local/Rariverid/rariverid." + instance + ".log";

  // The log file's path as the tool shows it (joined the platform's way).
  std::string shown() const {
    return platform::path_to_utf8(platform::path_from_utf8(tmp.path("local")) / "Rariverid" /
                                  platform::path_from_utf8("rariverid." + instance + ".log"));
  }
  std::string write(std::string_view bytes) const { return tmp.write_file(relative, bytes); }
  void append(std::string_view bytes) const {
    std::ofstream(platform::path_from_utf8(tmp.path(relative)), std::ios::binary | std::ios::app)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  ToolOptions options() const {
    ToolOptions o;
    o.env = {{"LOCALAPPDATA", tmp.path("local")}, {"APPDATA", tmp.path("roaming")}};
    return o;
  }
  std::vector<std::string> args(std::vector<std::string> extra) const {
    std::vector<std::string> all = {"--instance", instance, "log"};
    all.insert(all.end(), extra.begin(), extra.end());
    return all;
  }
};

std::string numbered_lines(int from, int to, std::size_t width) {
  std::string text;
  for (int i = from; i <= to; ++i) {
    std::string line = "line " + std::to_string(i) + " ";
    line.resize(width, '.');
    text += line + "\n";
  }
  return text;
}

struct TailCase {
  std::string name;
  std::string content;
  std::vector<std::string> args;
  std::string out;
};

void PrintTo(const TailCase& c, std::ostream* os) { *os << c.name; }

class LogTail : public ::testing::TestWithParam<TailCase> {};

TEST_P(LogTail, PrintsTheLastLines) {
  const TailCase& c = GetParam();
  LogSetup s;
  s.write(c.content);
  const ProcessResult r = run_tool(s.args(c.args), s.options());
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.exit_code, 0);
}

const std::string kLong = numbered_lines(1, 3000, 99);  // 300,000 bytes: the tail spans several reads

INSTANTIATE_TEST_SUITE_P(
    Cases, LogTail,
    ::testing::Values(TailCase{"two_of_three", "a\nb\nc\n", {"-n", "2"}, "b\nc\n"},
                      TailCase{"no_final_line_feed", "a\nb\nc", {"-n", "2"}, "b\nc"},
                      TailCase{"empty_last_line", "a\nb\n\n", {"-n", "1"}, "\n"},
                      TailCase{"more_than_there_are", "a\nb\n", {"--lines", "5"}, "a\nb\n"},
                      TailCase{"exactly_all", "a\nb\n", {"-n", "2"}, "a\nb\n"},
                      TailCase{"zero_is_whole_file", "a\nb\nc\n", {"-n", "0"}, "a\nb\nc\n"},
                      TailCase{"empty_file", "", {}, ""}, TailCase{"only_a_line_feed", "\n", {"-n", "1"}, "\n"},
                      TailCase{"crlf_kept", "a\r\nb\r\nc\r\n", {"-n", "2"}, "b\r\nc\r\n"},
                      TailCase{"lone_cr_is_no_line_end", "a\rb\rc\n", {"-n", "1"}, "a\rb\rc\n"},
                      TailCase{"non_ascii",
                               "\xC3\xA4\n\xE2\x82\xAC\n\xF0\x9F\x98\x80\n",
                               {"-n", "2"},
                               "\xE2\x82\xAC\n\xF0\x9F\x98\x80\n"},
                      TailCase{"default_is_fifty", numbered_lines(1, 60, 10), {}, numbered_lines(11, 60, 10)},
                      TailCase{"across_read_chunks", kLong, {"-n", "1500"}, numbered_lines(1501, 3000, 99)},
                      TailCase{"large_whole", kLong, {"-n", "0"}, kLong}),
    [](const ::testing::TestParamInfo<TailCase>& info) { return info.param.name; });

TEST(Log, InvalidUtf8FailsBeforeAnythingIsPrinted) {
  struct Case {
    std::string content;
    std::vector<std::string> args;
  };
  // Also when the bad bytes lie before the lines that would be printed.
  for (const Case& c : {Case{"ok\nbad \xC3\x28 here\n", {"-n", "1"}}, Case{"ok\nbad \xC3\x28 here\n", {"-n", "0"}},
                        Case{"a\n\xFF\xFE\nb\nc\n", {"-n", "2"}}}) {
    LogSetup s;
    s.write(c.content);
    const ProcessResult r = run_tool(s.args(c.args), s.options());
    EXPECT_EQ(r.out, "");
    const json want = {
        {"error",
         {{"code", "internal"}, {"message", "cannot read " + s.shown() + ": stream did not contain valid UTF-8"}}}};
    EXPECT_EQ(json::parse(r.err), want);
    EXPECT_EQ(r.exit_code, 1);
  }
}

TEST(Log, MissingLogFile) {
  LogSetup s;
  s.tmp.make_dir("local/Rariverid");
  const ProcessResult r = run_tool(s.args({}), s.options());
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.exit_code, 1);
  const json err = json::parse(r.err)["error"];
  EXPECT_EQ(err["code"], "invalid_value");
  EXPECT_EQ(err["hint"], "Rariverid writes the log on start; `rared-avi paths` shows where it is expected");
  const std::string message = err["message"];
  const std::string prefix = "cannot open " + s.shown() + ": ";
  EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
  EXPECT_TRUE(message.ends_with(" (os error 2)")) << message;
  EXPECT_FALSE(err.contains("details"));
}

// A folder is refused as the system refuses it: Windows does not open it
// ("cannot open", with the hint), POSIX opens it and fails the read
// ("cannot read", internal).
TEST(Log, AFolderIsRefusedAsTheSystemRefusesIt) {
  LogSetup s;
  s.tmp.make_dir(s.relative);
  const ProcessResult r = run_tool(s.args({}), s.options());
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.exit_code, 1);
  const json err = json::parse(r.err)["error"];
  const std::string message = err["message"];
  if (platform::kIsWindows) {
    EXPECT_EQ(err["code"], "invalid_value");
    EXPECT_EQ(err["hint"], "Rariverid writes the log on start; `rared-avi paths` shows where it is expected");
    EXPECT_EQ(message.rfind("cannot open " + s.shown() + ": ", 0), 0u) << message;
    EXPECT_TRUE(message.ends_with(" (os error 5)")) << message;
  } else {
    EXPECT_EQ(err["code"], "internal");
    EXPECT_FALSE(err.contains("hint"));
    EXPECT_EQ(message.rfind("cannot read " + s.shown() + ": ", 0), 0u) << message;
    EXPECT_TRUE(message.ends_with(" (os error 21)")) << message;
  }
  EXPECT_FALSE(err.contains("details"));
}

// A log that is a FIFO is read to its end like any file; following it
// afterwards finds nothing to print and goes on. POSIX only.
TEST(Log, AFifoIsReadToItsEnd) {
  if (platform::kIsWindows) GTEST_SKIP() << "no FIFOs";
  for (const bool follow : {false, true}) {
    LogSetup s;
    auto writer = s.tmp.make_fifo(s.relative, "a\nb\nc\n");
    ASSERT_TRUE(writer.ok()) << writer.error();
    std::vector<std::string> args = {"-n", "2"};
    if (follow) args.push_back("-f");
    auto p = start_tool(s.args(args), s.options());
    ASSERT_TRUE(p.ok()) << p.error();
    // Following never ends by itself: the wait ends it, several polls later.
    const ProcessResult r = p->wait(follow ? 1000 : 60000);
    EXPECT_EQ(r.timed_out, follow);
    EXPECT_EQ(r.out, "b\nc\n") << follow;
    EXPECT_EQ(r.err, "") << follow;
    if (!follow) {
      EXPECT_EQ(r.exit_code, 0);
    }
    EXPECT_EQ(writer->wait(10000).exit_code, 0);
  }
}

// The application truncates its log while `log` reads or prints it. What is
// printed is always what the read took in, whole and checked: a part of the
// old text, or, once printing has begun (so reading has ended), all of it.
TEST(Log, ATruncationMeanwhileNeverCutsWhatIsPrinted) {
  const std::string text = numbered_lines(1, 40000, 99);  // 4 MB: many reads
  for (const bool printing : {false, true}) {
    LogSetup s;
    s.write(text);
    auto p = start_tool(s.args({"-n", "0"}), s.options());
    ASSERT_TRUE(p.ok()) << p.error();
    if (printing) {
      ASSERT_TRUE(p->wait_for_output_line(numbered_lines(1, 1, 99).substr(0, 99), 60000));
    }
    s.write("");
    const ProcessResult r = p->wait(60000);
    EXPECT_EQ(r.err, "") << printing;
    EXPECT_EQ(r.exit_code, 0) << printing;
    EXPECT_TRUE(text.starts_with(r.out)) << printing << ": " << r.out.size() << " bytes";
    if (printing) {
      EXPECT_EQ(r.out.size(), text.size());
    }
  }
}

// A log that never ends (here a link to a device of zero bytes, one endless
// line): the internal error naming it once memory runs out, not an abort.
TEST(Log, AnEndlessLogRunsOutOfMemoryWithAnError) {
  if (platform::kIsWindows) GTEST_SKIP() << "no address-space limit";
  LogSetup s;
  s.tmp.make_dir("local/Rariverid");
  std::error_code ec;
  std::filesystem::create_symlink("/dev/zero", platform::path_from_utf8(s.tmp.path(s.relative)), ec);
  ASSERT_FALSE(ec) << ec.message();
  auto r = run_tool_with_little_memory(s.args({}), "/dev/null", 128, s.options().env);
  if (!r) GTEST_SKIP() << "no address-space limit in this build";
  EXPECT_EQ(r->exit_code, 1);
  EXPECT_EQ(r->out, "");
  EXPECT_EQ(json::parse(r->err), json::parse(R"({"error":{"code":"internal","message":"cannot read )" + s.shown() +
                                             R"(: out of memory"}})"));
}

TEST(Log, FollowPrintsAppendedBytesAndStartsOverAfterTruncation) {
  LogSetup s;
  s.write("a\nb\n");
  auto p = start_tool(s.args({"-f", "-n", "1"}), s.options());
  ASSERT_TRUE(p.ok()) << p.error();
  ASSERT_TRUE(p->wait_for_output_line("b", 10000));
  s.append("c\n");
  ASSERT_TRUE(p->wait_for_output_line("c", 10000));
  // Appended bytes are passed on without a UTF-8 check.
  s.append("\xFF raw\n");
  ASSERT_TRUE(p->wait_for_output_line("\xFF raw", 10000));
  // A shorter file: printing starts again from its beginning.
  s.write("new\n");
  ASSERT_TRUE(p->wait_for_output_line("new", 10000));
  p->kill();
  const ProcessResult r = p->wait(10000);
  EXPECT_EQ(r.out, "b\nc\n\xFF raw\nnew\n");
}

TEST(Log, FollowEndsWithZeroWhenItsOutputCloses) {
  LogSetup s;
  s.write("a\n");
  auto p = start_tool(s.args({"--follow"}), s.options());
  ASSERT_TRUE(p.ok()) << p.error();
  ASSERT_TRUE(p->wait_for_output_line("a", 10000));
  p->stop_reading_output();
  // The first append is still read; a later write finds the reader gone.
  std::atomic<bool> done = false;
  std::thread appender([&s, &done] {
    for (int i = 0; i < 40 && !done; ++i) {
      s.append("more " + std::to_string(i) + "\n");
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
  });
  const ProcessResult r = p->wait(20000);
  done = true;
  appender.join();
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
}

TEST(Log, FollowWithOutputClosedFromTheStart) {
  LogSetup s;
  s.write("a\n");
  ToolOptions options = s.options();
  options.stdout_closed = true;
  auto p = start_tool(s.args({"-f"}), options);
  ASSERT_TRUE(p.ok()) << p.error();
  std::atomic<bool> done = false;
  std::thread appender([&s, &done] {
    for (int i = 0; i < 40 && !done; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      s.append("more\n");
    }
  });
  const ProcessResult r = p->wait(20000);
  done = true;
  appender.join();
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0);
}

}  // namespace
}  // namespace rared::e2e
