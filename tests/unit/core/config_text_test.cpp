#include "core/config_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using rared::core::format_f32;
using rared::core::quoted_text;

TEST(ConfigText, Quoted) {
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
  };
  for (const Case& c : cases) EXPECT_EQ(quoted_text(c.in), c.out) << c.in;
}

TEST(ConfigText, Float32) {
  EXPECT_EQ(format_f32(0.5f), "0.5");
  EXPECT_EQ(format_f32(8193.0f), "8193");
  EXPECT_EQ(format_f32(0.1f), "0.1");
  EXPECT_EQ(format_f32(0.2f), "0.2");
  EXPECT_EQ(format_f32(2.5f), "2.5");
  EXPECT_EQ(format_f32(0.0f), "0");
  EXPECT_EQ(format_f32(-3.0f), "-3");
  EXPECT_EQ(format_f32(1e-7f), "0.0000001");
  EXPECT_EQ(format_f32(std::numeric_limits<float>::max()), "340282350000000000000000000000000000000");
  EXPECT_EQ(format_f32(std::numeric_limits<float>::infinity()), "inf");
  EXPECT_EQ(format_f32(-std::numeric_limits<float>::infinity()), "-inf");
  EXPECT_EQ(format_f32(std::nanf("")), "NaN");
}

}  // namespace
