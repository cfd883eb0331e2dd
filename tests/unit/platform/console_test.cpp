// The console's text handling, apart from the console itself: the joining of
// UTF-8 writes before their conversion to UTF-16, and the conversion of wide
// console input to UTF-8.

#include "platform/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"

namespace {

using namespace rared::platform;

// What a console shows of these writes: each piece the joiner lets through is
// converted on its own, as the console writer does, and the held tail at the end.
struct Shown {
  std::vector<std::u16string> per_write;
  std::u16string at_exit;
};

Shown show(const std::vector<std::string>& writes) {
  Utf8Joiner joiner;
  Shown shown;
  for (const std::string& w : writes) shown.per_write.push_back(utf8_to_utf16(joiner.take(w)));
  shown.at_exit = utf8_to_utf16(joiner.finish());
  return shown;
}

TEST(ConsoleOutput, CharactersSplitBetweenWritesAreShownWhole) {
  struct Case {
    const char* name;
    std::vector<std::string> writes;
    std::vector<std::u16string> per_write;
    std::u16string at_exit;
  };
  const Case cases[] = {
      {"a two-byte character split", {"caf\xC3", "\xA9\n"}, {u"caf", u"\u00E9\n"}, u""},
      {"a four-byte character byte by byte", {"\xF0", "\x9F", "\x8E", "\x89!"}, {u"", u"", u"", u"\U0001F389!"}, u""},
      {"a three-byte character in two", {"\xE6\x9D", "\xB1"}, {u"", u"\u6771"}, u""},
      {"whole characters pass at once", {"Z\xC3\xBCrich \xF0\x9F\x8E\x89"}, {u"Z\u00FCrich \U0001F389"}, u""},
      // The held start meets a byte that cannot continue it: U+FFFD, then the byte.
      {"a start that is not continued", {"a\xC3", "b"}, {u"a", u"\uFFFDb"}, u""},
      // Bytes that no continuation can mend are not held back.
      {"a byte that starts nothing", {"a\xFF", "b"}, {u"a\uFFFD", u"b"}, u""},
      {"a lone continuation byte", {"a\x80"}, {u"a\uFFFD"}, u""},
      {"an overlong start", {"\xE0\x80"}, {u"\uFFFD\uFFFD"}, u""},
      {"an encoded surrogate start", {"\xED\xA0"}, {u"\uFFFD\uFFFD"}, u""},
      {"beyond U+10FFFF", {"\xF4\x90"}, {u"\uFFFD\uFFFD"}, u""},
      // The process ends with a character unfinished: one U+FFFD.
      {"an unfinished character at exit", {"ok \xE6\x9D"}, {u"ok "}, u"\uFFFD"},
      {"an empty write keeps what is held", {"\xC3", "", "\xA9"}, {u"", u"", u"\u00E9"}, u""},
  };
  for (const Case& c : cases) {
    const Shown shown = show(c.writes);
    EXPECT_EQ(shown.per_write, c.per_write) << c.name;
    EXPECT_EQ(shown.at_exit, c.at_exit) << c.name;
  }
}

TEST(ConsoleOutput, IncompleteTailLengths) {
  struct Case {
    std::string bytes;
    std::size_t tail;
  };
  const Case cases[] = {
      {"", 0},
      {"abc", 0},
      {"\xC3\xA9", 0},
      {"\xF0\x9F\x8E\x89", 0},
      {"x\xC3", 1},
      {"x\xE6\x9D", 2},
      {"x\xF0\x9F\x8E", 3},
      {"\xF4\x8F\xBF", 3},
      {"\x9F\x8E\x89", 0},  // continuation bytes without a
                            // start
      {"\xC0", 0},          // never a valid start
      {"\xF5\x80", 0},
      {"\xF0\x8F", 0},  // overlong four-byte form
  };
  for (const Case& c : cases) EXPECT_EQ(incomplete_utf8_tail(c.bytes), c.tail) << testing::PrintToString(c.bytes);
}

TEST(ConsoleInput, WideReadsBecomeUtf8) {
  struct Case {
    const char* name;
    std::vector<std::u16string> reads;
    std::string text;
    bool ended;  // the last read ended the input
  };
  const Case cases[] = {
      {"a line typed",
       {u"{\"list\":[\"Z\u00FCrich \u6771\u4EAC\"]}\r\n"},
       "{\"list\":[\"Z\xC3\xBCrich \xE6\x9D\xB1\xE4\xBA\xAC\"]}\r\n",
       false},
      {"a pair split between reads",
       {u"a\xD83C",
        u"\xDF89"
        u"b"},
       "a\xF0\x9F\x8E\x89"
       "b",
       false},
      // Ctrl+Z at the start of a line ends the input; the rest of that read goes.
      {"Ctrl+Z on a line of its own", {u"one\r\n", u"\x1A\r\n"}, "one\r\n", true},
      {"Ctrl+Z after a line in the same read", {u"one\n\x1Arest"}, "one\n", true},
      {"Ctrl+Z first of all", {u"\x1A"}, "", true},
      {"Ctrl+Z inside a line is a character",
       {u"a\x1A"
        u"b\r\n"},
       "a\x1A"
       "b\r\n",
       false},
      // An unpaired surrogate keeps a form that is not UTF-8, so it is refused later.
      {"an unpaired surrogate at the end", {u"x\xD83C"}, "x\xED\xA0\xBC", false},
      {"an unpaired low surrogate", {u"\xDF89y"}, "\xED\xBE\x89y", false},
  };
  for (const Case& c : cases) {
    ConsoleInputDecoder input;
    bool going = true;
    for (const std::u16string& read : c.reads) going = input.add(read);
    EXPECT_EQ(!going, c.ended) << c.name;
    EXPECT_EQ(input.finish(), c.text) << c.name;
  }
}

TEST(ConsoleInput, NothingIsAddedAfterTheEnd) {
  ConsoleInputDecoder input;
  EXPECT_TRUE(input.add(u"a\n"));
  EXPECT_FALSE(input.add(u"\x1A"));
  EXPECT_FALSE(input.add(u"more\n"));
  EXPECT_EQ(input.finish(), "a\n");
}

}  // namespace
