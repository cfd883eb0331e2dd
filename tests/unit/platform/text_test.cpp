#include "platform/text.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/system.h"
#include "platform/thread.h"

#include <chrono>
#include <fstream>
#include <future>

namespace {

using namespace rared::platform;

TEST(Utf8, ValidityTable) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"plain ascii", true},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true},  // é € 😀
      {"\xF4\x8F\xBF\xBF", true},                      // U+10FFFF
      {"\xC0\xAF", false},                             // overlong
      {"\xE0\x80\xAF", false},                         // overlong
      {"\xED\xA0\x80", false},                         // surrogate
      {"\xF4\x90\x80\x80", false},                     // above U+10FFFF
      {"\xC3", false},                                 // cut short
      {"a\xFF", false},
      {"\x80", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
}

TEST(Utf8, LongAsciiRunsAroundEachPlace) {
  // ASCII runs are checked several bytes at a time: a bad byte, or a good
  // character, at every offset of a long run is still seen as such.
  const std::string run(70, 'a');
  for (std::size_t at = 0; at <= run.size(); ++at) {
    const std::string head = run.substr(0, at);
    const std::string tail = run.substr(at);
    EXPECT_FALSE(is_valid_utf8(head + "\xFF" + tail)) << at;
    EXPECT_FALSE(is_valid_utf8(head + "\xE2\x82" + tail)) << at;
    EXPECT_TRUE(is_valid_utf8(head + "\xE2\x82\xAC" + tail)) << at;
  }
}

TEST(Utf8, Utf16Conversions) {
  EXPECT_EQ(utf8_to_utf16("a\xC3\xA9\xF0\x9F\x98\x80"), u"a\u00E9\U0001F600");
  EXPECT_EQ(utf8_to_utf16("a\xFF" "b\xC3"), u"a\uFFFDb\uFFFD");
  bool ok = true;
  EXPECT_EQ(utf16_to_utf8(u"x\U0001F600", true, &ok), "x\xF0\x9F\x98\x80");
  EXPECT_TRUE(ok);
  const std::u16string lone = {u'a', char16_t(0xD800), u'b'};
  EXPECT_EQ(utf16_to_utf8(lone, true, &ok), "a\xEF\xBF\xBD" "b");
  EXPECT_FALSE(ok);
  const std::string generalized = utf16_to_utf8(lone, false);
  EXPECT_EQ(generalized, "a\xED\xA0\x80" "b");
  EXPECT_FALSE(is_valid_utf8(generalized));
  EXPECT_EQ(generalized_utf8_to_utf16(generalized), lone);
}

// Without `lossy` (the wide command line on Windows), nothing is lost.
TEST(Utf16ToUtf8, WellFormedTextConverts) {
  EXPECT_EQ(utf16_to_utf8(u"", false), "");
  EXPECT_EQ(utf16_to_utf8(u"fence", false), "fence");
  EXPECT_EQ(utf16_to_utf8(u"B\u00fcro \u2713", false), "B\xc3\xbcro \xe2\x9c\x93");
  EXPECT_EQ(utf16_to_utf8(u"\U0001D11E", false), "\xf0\x9d\x84\x9e");  // a surrogate pair
  EXPECT_EQ(utf16_to_utf8(u"\u07ff\u0800\uffff", false), "\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf");
}

TEST(Utf16ToUtf8, UnpairedSurrogatesStayDetectable) {
  // Each lone surrogate keeps its own three bytes, which no UTF-8 reader accepts.
  std::u16string lone_high = u"a";
  lone_high.push_back(static_cast<char16_t>(0xD800));
  lone_high.push_back(u'b');
  EXPECT_EQ(utf16_to_utf8(lone_high, false), "a\xed\xa0\x80" "b");
  std::u16string lone_low(1, static_cast<char16_t>(0xDC00));
  EXPECT_EQ(utf16_to_utf8(lone_low, false), "\xed\xb0\x80");
  std::u16string reversed = {static_cast<char16_t>(0xDC00), static_cast<char16_t>(0xD800)};
  EXPECT_EQ(utf16_to_utf8(reversed, false), "\xed\xb0\x80\xed\xa0\x80");
  std::u16string high_at_end = {u'x', static_cast<char16_t>(0xDBFF)};
  EXPECT_EQ(utf16_to_utf8(high_at_end, false), "x\xed\xaf\xbf");
}

TEST(OsError, SystemTextWithCode) {
  const OsError e = OsError::from_code(2);
  EXPECT_FALSE(e.message.empty());
  EXPECT_NE(e.message.back(), '\n');
  EXPECT_NE(e.message.back(), ' ');
  EXPECT_EQ(e.to_string(), e.message + " (os error 2)");
  EXPECT_EQ(OsError::plain("failed to write whole buffer").to_string(), "failed to write whole buffer");
}

TEST(Console, PseudoTerminalPipeNames) {
  struct Case {
    const char* name;
    bool pty;
  };
  const Case cases[] = {
      {R"(\msys-1888ae32e00d56aa-pty0-to-master)", true},
      {R"(\Device\NamedPipe\cygwin-e022582115c10879-pty4-from-master)", true},
      {"msys-abc-pty1-to-master", true},
      {R"(\msys-1888ae32e00d56aa-pipe-0x1)", false},
      {R"(\pty-msys-1)", false},
      {R"(\Msys-1888-pty0)", false},
      {R"(\msys-1888\other-pty0)", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_pty_pipe_name(c.name), c.pty) << c.name;
}

TEST(Console, CommandLineArgumentsAreKept) {
  char a0[] = "rared-avi";
  char a1[] = "--version";
  char* argv[] = {a0, a1, nullptr};
  const auto args = command_line_args(2, argv);
  if (is_windows) {
    // The wide command line of this test process is used instead.
    EXPECT_FALSE(args.empty());
  } else {
    EXPECT_EQ(args, (std::vector<std::string>{"rared-avi", "--version"}));
  }
}

TEST(Thread, DetachedThreadRunsWithItsName) {
  std::promise<std::string> seen;
  auto future = seen.get_future();
  ASSERT_TRUE(start_detached_thread("pipe-stream", [&seen] {
                std::string name;
                // Linux shows a thread's name here; elsewhere there is nothing to read.
                std::ifstream comm("/proc/thread-self/comm");
                if (comm) std::getline(comm, name);
                seen.set_value(name);
              }).ok());
  ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  const std::string name = future.get();
  if (!is_windows && !name.empty()) {
    EXPECT_EQ(name, "pipe-stream");
  }
}

TEST(Process, ExitsWithCode) {
  EXPECT_EXIT(exit_process(7), ::testing::ExitedWithCode(7), "");
}

}  // namespace
