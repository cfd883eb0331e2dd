// Converting the Windows wide command line to UTF-8.
#include "platform/args.h"

#include <gtest/gtest.h>

namespace rared::platform {
namespace {

TEST(Utf16ToUtf8, WellFormedTextConverts) {
  EXPECT_EQ(utf16_to_utf8_lossless(u""), "");
  EXPECT_EQ(utf16_to_utf8_lossless(u"fence"), "fence");
  EXPECT_EQ(utf16_to_utf8_lossless(u"B\u00fcro \u2713"), "B\xc3\xbcro \xe2\x9c\x93");
  EXPECT_EQ(utf16_to_utf8_lossless(u"\U0001D11E"), "\xf0\x9d\x84\x9e");  // a surrogate pair
  EXPECT_EQ(utf16_to_utf8_lossless(u"\u07ff\u0800\uffff"), "\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf");
}

TEST(Utf16ToUtf8, UnpairedSurrogatesStayDetectable) {
  // Each lone surrogate keeps its own three bytes, which no UTF-8 reader accepts.
  std::u16string lone_high = u"a";
  lone_high.push_back(static_cast<char16_t>(0xD800));
  lone_high.push_back(u'b');
  EXPECT_EQ(utf16_to_utf8_lossless(lone_high), "a\xed\xa0\x80" "b");
  std::u16string lone_low(1, static_cast<char16_t>(0xDC00));
  EXPECT_EQ(utf16_to_utf8_lossless(lone_low), "\xed\xb0\x80");
  std::u16string reversed = {static_cast<char16_t>(0xDC00), static_cast<char16_t>(0xD800)};
  EXPECT_EQ(utf16_to_utf8_lossless(reversed), "\xed\xb0\x80\xed\xa0\x80");
  std::u16string high_at_end = {u'x', static_cast<char16_t>(0xDBFF)};
  EXPECT_EQ(utf16_to_utf8_lossless(high_at_end), "x\xed\xaf\xbf");
}

}  // namespace
}  // namespace rared::platform
