#include "json/uuid.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using rared::json::parse_uuid;
using rared::json::read_uuid;
using rared::json::Uuid;

// The four forms of one UUID: the digits stand at different places in each.
std::string simple(const std::string& digits) { return digits; }
std::string hyphenated(const std::string& d) {
  return d.substr(0, 8) + "-" + d.substr(8, 4) + "-" + d.substr(12, 4) + "-" + d.substr(16, 4) + "-" + d.substr(20);
}
std::string braced(const std::string& d) { return "{" + hyphenated(d) + "}"; }
std::string urn(const std::string& d) { return "urn:uuid:" + hyphenated(d); }

// Digits are read several at a time: every place must take every hex digit
// at its own value, and refuse the bytes just outside the digit and letter
// ranges.
TEST(Uuid, EachDigitPlaceTakesEveryHexDigitAndRefusesItsNeighbours) {
  const std::string hex = "0123456789abcdefABCDEF";
  const std::string not_hex[] = {"/", ":", "@", "G", "`", "g", " ", "\x7f", std::string(1, '\0'), "\xc3\xa4"};
  for (auto form : {simple, hyphenated, braced, urn}) {
    for (std::size_t place = 0; place < 32; ++place) {
      for (char c : hex) {
        std::string digits(32, '0');
        digits[place] = c;
        Uuid u;
        ASSERT_TRUE(read_uuid(form(digits), u)) << form(digits);
        const int value = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        const int byte = u.bytes[place / 2];
        EXPECT_EQ(byte, place % 2 == 0 ? value << 4 : value) << form(digits);
        EXPECT_EQ(parse_uuid(form(digits)).value(), u);
      }
      for (const std::string& bad : not_hex) {
        if (place + bad.size() > 32) continue;
        std::string digits(32, '0');
        digits.replace(place, bad.size(), bad);
        Uuid u;
        EXPECT_FALSE(read_uuid(form(digits), u)) << form(digits);
        EXPECT_FALSE(parse_uuid(form(digits)).ok()) << form(digits);
      }
    }
  }
}

TEST(Uuid, RightLengthWrongShapeIsRefused) {
  for (const char* text : {"0123abcd-ef456-789-ABCD-EF0123456789", "0123abcdef45-6789-ABCD-EF01234567-89",
                           "{0123abcd-ef45-6789-ABCD-EF0123456789]", "urn:uuix:0123abcd-ef45-6789-ABCD-EF0123456789",
                           "0123abcd-ef45-6789-ABCD-EF01234567+9", "0123abcd0ef4506789-ABCD-EF0123456789"}) {
    Uuid u;
    EXPECT_FALSE(read_uuid(text, u)) << text;
    EXPECT_FALSE(parse_uuid(text).ok()) << text;
  }
}

}  // namespace
