#include "platform/text.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/system.h"
#include "platform/thread.h"

#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <random>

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
      {"plain ascii text that is long enough", true},
      {"B\xC3\xBCro", true},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true},       // é € 😀
      {"\xE6\xA1\x8C\xE9\x9D\xA2 \xF0\x9F\x98\x80", true},  // 桌面 😀
      {"\xE2\x9C\x93", true},
      {"\xF0\x9D\x84\x9E", true},
      {"\xEF\xBF\xBF", true},       // U+FFFF
      {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF
      {"\xC0\xAF", false},          // overlong
      {"\xE0\x80\xAF", false},      // overlong
      {"\xED\xA0\x80", false},      // surrogate
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xC3", false},              // cut short
      {"abcdefgh\xE6\xA1", false},  // cut short after a word of ASCII
      {"a\xFF", false},
      {"\xFF", false},
      {"\x80", false},
      {"a\x80", false},
      {"0123456789abcde\x80"
       "0123456789abcdef",
       false},  // in the middle of a long ASCII run
      {"0123456789abcdef0123456\xC3\xA9"
       "89abcdef",
       true},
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

// Where the text stops being UTF-8, as the rule import's message reports it.
TEST(Utf8, FirstError) {
  struct Case {
    std::string bytes;
    std::size_t at;
    int length;
    bool truncated;
  };
  const Case cases[] = {
      {"{\xFF}", 1, 1, false},
      {"0123456789\xE6\xA1x", 10, 2, false},
      {"0123456789\xE6\xA1", 10, 2, true},
      {"0123456789abcdef\xF0\x9F\x98", 16, 3, true},
      {"\xF0\x9F\x98\x80\xF0\x8F\x80\x80", 4, 1, false},  // overlong four-byte form
      {"ab\xED\xBF\xBF", 2, 1, false},                    // surrogate: the second byte is out of range
      {"\xC3\xA9\xC3", 2, 1, true},
  };
  for (const Case& c : cases) {
    const auto e = find_utf8_error(c.bytes);
    ASSERT_TRUE(e.has_value()) << testing::PrintToString(c.bytes);
    EXPECT_EQ(e->at, c.at) << testing::PrintToString(c.bytes);
    EXPECT_EQ(e->length, c.length) << testing::PrintToString(c.bytes);
    EXPECT_EQ(e->truncated, c.truncated) << testing::PrintToString(c.bytes);
  }
}

// The first error as reading one character after the other finds it, against
// what the validator (which skips ASCII a word at a time, and checks longer
// texts 64 bytes at a time where the processor allows) reports.
void expect_first_error_as_read_one_by_one(const std::string& text) {
  std::optional<Utf8Error> expected;
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = decode_utf8_char(text, i);
    if (!c.valid) {
      expected = Utf8Error{i, c.length, c.truncated};
      break;
    }
    i += c.length;
  }
  const auto found = find_utf8_error(text);
  ASSERT_EQ(found.has_value(), expected.has_value()) << testing::PrintToString(text);
  if (found) {
    EXPECT_EQ(found->at, expected->at) << testing::PrintToString(text);
    EXPECT_EQ(found->length, expected->length) << testing::PrintToString(text);
    EXPECT_EQ(found->truncated, expected->truncated) << testing::PrintToString(text);
  }
}

TEST(Utf8, FastValidatorAgreesWithCharacterByCharacter) {
  // The first eight are valid (the long ASCII run takes the block-wise path);
  // the rest are errors and characters at the edges of the valid ranges.
  const std::string pieces[] = {"a",
                                "abcdefgh",
                                "\x7F",
                                std::string(1, '\0'),
                                "\xC3\xA9",
                                "\xE2\x82\xAC",
                                "\xF0\x9F\x98\x80",
                                std::string(40, 'x'),
                                "\x80",
                                "\xBF",
                                "\xC2",
                                "\xE0\xA0",
                                "\xE0\x9F\xBF",
                                "\xED\xA0\x80",
                                "\xED\x9F\xBF",
                                "\xEF\xBF\xBF",
                                "\xF4\x90",
                                "\xF5\x80\x80\x80",
                                "\xFF",
                                "\xC0\xAF"};
  std::mt19937 random(17);
  for (int round = 0; round < 20000; ++round) {
    // Every fourth text is long and mostly valid, so that errors also come
    // late in texts long enough for the 64-byte checks.
    const bool is_long = round % 4 == 0;
    const int count = static_cast<int>(is_long ? random() % 200 : random() % 12);
    const unsigned odd_one_in = is_long ? 150 : 4;
    std::string text;
    for (int k = 0; k < count; ++k) {
      const std::size_t pick = random() % odd_one_in != 0 ? random() % 8 : random() % std::size(pieces);
      text += pieces[pick];
    }
    expect_first_error_as_read_one_by_one(text);
    if (HasFatalFailure()) return;
  }
}

// An error placed at every offset of texts of each kind of character: the
// error falls in every place of a 64-byte block, at its edges, and cuts the
// characters around it.
TEST(Utf8, AnErrorAnywhereInALongText) {
  auto repeated = [](const std::string& piece, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += piece;
    return out;
  };
  const std::string texts[] = {
      std::string(300, 'a'),
      repeated("\xC3\xA9", 150),
      repeated("\xE2\x82\xAC", 100),
      repeated("\xF0\x9F\x98\x80", 75),
      repeated("B\xC3\xBCro fence \xE6\x96\x87\xE6\xA1\xA3 ", 12) + std::string(70, 'z'),
  };
  const std::string errors[] = {"\xFF",         "\x80",         "\xC3",     "\xE2\x82",         "\xF0\x9F\x98",
                                "\xED\xA0\x80", "\xE0\x80\x80", "\xC0\xAF", "\xF4\x90\x80\x80", "\xF0\x8F\x80\x80"};
  for (const std::string& text : texts) {
    expect_first_error_as_read_one_by_one(text);
    for (const std::string& error : errors) {
      for (std::size_t at = 0; at <= text.size(); ++at) {
        expect_first_error_as_read_one_by_one(text.substr(0, at) + error + text.substr(at));
        if (HasFatalFailure()) return;
      }
    }
  }
}

TEST(Utf8, DecodeAndEncode) {
  EXPECT_EQ(utf8_to_utf32("a\xC3\xA9\xF0\x9F\x98\x80"), U"a\u00E9\U0001F600");
  // Each invalid sequence, up to the byte that breaks it, becomes one U+FFFD.
  EXPECT_EQ(utf8_to_utf32("\xE6\xA1x\xFF\xF0\x9F\x98"), U"\uFFFDx\uFFFD\uFFFD");
  for (const char32_t cp : {0x0, 0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF}) {
    std::string text;
    append_utf8(text, cp);
    const Utf8Char c = decode_utf8_char(text, 0);
    EXPECT_TRUE(c.valid);
    EXPECT_EQ(c.code_point, cp);
    EXPECT_EQ(c.length, text.size());
  }
}

TEST(Utf8, Utf16Conversions) {
  EXPECT_EQ(utf8_to_utf16("a\xC3\xA9\xF0\x9F\x98\x80"), u"a\u00E9\U0001F600");
  EXPECT_EQ(utf8_to_utf16("a\xFF"
                          "b\xC3"),
            u"a\uFFFDb\uFFFD");
  bool ok = true;
  EXPECT_EQ(utf16_to_utf8(u"x\U0001F600", true, &ok), "x\xF0\x9F\x98\x80");
  EXPECT_TRUE(ok);
  const std::u16string lone = {u'a', char16_t(0xD800), u'b'};
  EXPECT_EQ(utf16_to_utf8(lone, true, &ok),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_FALSE(ok);
  const std::string generalized = utf16_to_utf8(lone, false);
  EXPECT_EQ(generalized,
            "a\xED\xA0\x80"
            "b");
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
  EXPECT_EQ(utf16_to_utf8(lone_high, false),
            "a\xed\xa0\x80"
            "b");
  std::u16string lone_low(1, static_cast<char16_t>(0xDC00));
  EXPECT_EQ(utf16_to_utf8(lone_low, false), "\xed\xb0\x80");
  std::u16string reversed = {static_cast<char16_t>(0xDC00), static_cast<char16_t>(0xD800)};
  EXPECT_EQ(utf16_to_utf8(reversed, false), "\xed\xb0\x80\xed\xa0\x80");
  std::u16string high_at_end = {u'x', static_cast<char16_t>(0xDBFF)};
  EXPECT_EQ(utf16_to_utf8(high_at_end, false), "x\xed\xaf\xbf");
}

TEST(WhiteSpace, TrimsTheUnicodeProperty) {
  EXPECT_EQ(trim_white_space("\t\n\v\f\r x \xC2\x85"), "x");
  EXPECT_EQ(trim_white_space("\xE2\x80\x80\xE2\x80\x8A"
                             "a b"
                             "\xE2\x80\xA8\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\x9F"),
            "a b");
  // Zero-width space (U+200B) and the byte-order mark are not White_Space.
  EXPECT_EQ(trim_white_space("\xE2\x80\x8B"
                             "a"),
            "\xE2\x80\x8B"
            "a");
  EXPECT_EQ(trim_white_space("\xEF\xBB\xBF"
                             "a"),
            "\xEF\xBB\xBF"
            "a");
  // Bytes that are not UTF-8 stop the trim instead of being taken apart.
  EXPECT_EQ(trim_white_space_end("a\xA0"), "a\xA0");
  EXPECT_EQ(trim_white_space_end("a\r\n"), "a");
  EXPECT_EQ(trim_white_space_end("  "), "");
  EXPECT_EQ(trim_white_space_start(" a "), "a ");
}

TEST(QuotedText, EscapesWhatIsNotPrintable) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"Notes", "\"Notes\""},
      {"C:\\Data\\Inbox", "\"C:\\\\Data\\\\Inbox\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\tb\rc\nd", "\"a\\tb\\rc\\nd\""},
      {std::string("nul\0x", 5), "\"nul\\u{0}x\""},
      {"\x1b[0m\x7f", "\"\\u{1b}[0m\\u{7f}\""},
      {"\xC2\x85 next line", "\"\\u{85} next line\""},
      {"\xE2\x80\x8B zero width", "\"\\u{200b} zero width\""},
      {"\xE6\xA1\x8C\xE9\x9D\xA2 caf\xC3\xA9", "\"\xE6\xA1\x8C\xE9\x9D\xA2 caf\xC3\xA9\""},
      {"bad \xff byte", "\"bad \xEF\xBF\xBD byte\""},
      // A combining mark is drawn (over the character before it), so it is
      // printable; even the first one stays as it is.
      {"cafe\xCC\x81", "\"cafe\xCC\x81\""},
      {"\xCC\x81", "\"\xCC\x81\""},
      // Private use, a noncharacter, a variation selector, a tag, a format character.
      {"\xEE\x80\x80 \xEF\xBF\xBF", "\"\\u{e000} \\u{ffff}\""},
      {"\xE2\x9D\xA4\xEF\xB8\x8F", "\"\xE2\x9D\xA4\\u{fe0f}\""},
      {"\xF3\xA0\x81\x81 \xD8\x9C", "\"\\u{e0041} \\u{61c}\""},
  };
  for (const Case& c : cases) EXPECT_EQ(quoted_text(c.in), c.out) << c.in;
  EXPECT_EQ(quoted_text(std::string("a\0b", 3), QuotedNul::backslash_zero), "\"a\\0b\"");
}

TEST(QuotedText, PrintableTable) {
  struct Case {
    char32_t c;
    bool printable;
  };
  const Case cases[] = {
      {U' ', true},    {U'~', true},     {0x1F, false},     {0x7F, false},    {0x9F, false},    {0xA0, true},
      {0xAD, false},   {0x300, true},    {0x36F, true},     {0x34F, false},   {0x200A, true},   {0x200B, false},
      {0x2027, true},  {0x2028, false},  {0x202F, true},    {0xD7FF, true},   {0xD800, false},  {0xF8FF, false},
      {0xF900, true},  {0xFDD0, false},  {0xFEFF, false},   {0xFFFB, false},  {0xFFFC, true},   {0xFFFD, true},
      {0xFFFE, false}, {0x1F600, true},  {0x1FFFF, false},  {0xE0001, false}, {0xE0100, false}, {0x1D17A, false},
      {0x1D17B, true}, {0xF0000, false}, {0x10FFFF, false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_printable(c.c), c.printable) << std::hex << static_cast<std::uint32_t>(c.c);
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
  if (kIsWindows) {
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
  if (!kIsWindows && !name.empty()) {
    EXPECT_EQ(name, "pipe-stream");
  }
}

TEST(Process, ExitsWithCode) { EXPECT_EXIT(exit_process(7), ::testing::ExitedWithCode(7), ""); }

}  // namespace
