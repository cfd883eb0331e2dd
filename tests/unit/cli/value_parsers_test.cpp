// The typed value readers: rectangles, sizes, integers and the negative-number rule.
#include "cli/args/value_parsers.h"

#include <gtest/gtest.h>

namespace rared::cli {
namespace {

// The parser accepts a single leading plus, leading zeros and the full int32 range for x and y.
// The smallest width and height allowed is 1.
TEST(RectArg, Accepts) {
  struct Case {
    const char* text;
    Rect want;
  } cases[] = {
      {"10,20,300,200", {10, 20, 300, 200}},
      {"-1920,0,800,600", {-1920, 0, 800, 600}},
      {"+1,+2,+3,+4", {1, 2, 3, 4}},
      {"007,0,1,1", {7, 0, 1, 1}},
      {"-2147483648,2147483647,1,1", {-2147483648, 2147483647, 1, 1}},
      {"0,0,1,1", {0, 0, 1, 1}},
  };
  for (const auto& c : cases) {
    auto r = parse_rect_arg(c.text);
    ASSERT_TRUE(r.ok()) << c.text << ": " << r.error();
    EXPECT_EQ(*r, c.want) << c.text;
  }
}

// A field count other than four reports the whole text. A bad field is quoted exactly as written,
// spaces included, since nothing is trimmed. Fields are checked from the left, so "a,2,3,x" names
// "a". Every field is parsed before the sizes are checked, so in "1,2,0,x" the "x" is reported,
// not the zero width. Numbers outside int32 count as "not an integer".
TEST(RectArg, RejectsWithExactMessage) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"1,2,3", "expected x,y,w,h but got 1,2,3"},
      {"1,2,3,4,", "expected x,y,w,h but got 1,2,3,4,"},
      {"", "expected x,y,w,h but got "},
      {"1,2", "expected x,y,w,h but got 1,2"},
      {"1,,3,4", " in 1,,3,4 is not an integer"},
      {"1, 2,3,4", " 2 in 1, 2,3,4 is not an integer"},
      {" 1,2,3,4", " 1 in  1,2,3,4 is not an integer"},
      {"1,2,3,2147483648", "2147483648 in 1,2,3,2147483648 is not an integer"},
      {"-2147483649,2,3,4", "-2147483649 in -2147483649,2,3,4 is not an integer"},
      {"a,2,3,x", "a in a,2,3,x is not an integer"},
      {"1,2,0,x", "x in 1,2,0,x is not an integer"},
      {"+-1,2,3,4", "+-1 in +-1,2,3,4 is not an integer"},
      {"-,2,3,4", "- in -,2,3,4 is not an integer"},
      {"1.5,2,3,4", "1.5 in 1.5,2,3,4 is not an integer"},
      {"1,2,0,4", "width and height must be positive in 1,2,0,4"},
      {"1,2,3,-4", "width and height must be positive in 1,2,3,-4"},
  };
  for (const auto& c : cases) {
    auto r = parse_rect_arg(c.text);
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error(), c.message) << c.text;
  }
}

// These are the same rules as for rectangles, with exactly two fields, both of which must be
// positive.
TEST(SizeArgParser, AcceptsAndRejects) {
  auto ok = parse_size_arg("1152,400");
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(*ok, (SizeArg{1152, 400}));
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"300", "expected W,H but got 300"},
      {"1,2,3", "expected W,H but got 1,2,3"},
      {"0,5", "width and height must be positive in 0,5"},
      {"5,-1", "width and height must be positive in 5,-1"},
      {"5,x", "x in 5,x is not an integer"},
      {",5", " in ,5 is not an integer"},
  };
  for (const auto& c : cases) {
    auto r = parse_size_arg(c.text);
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error(), c.message) << c.text;
  }
}

// The reason is fixed by the first fault found from the left. In "99999999999999999999x" the
// digits overflow before the "x" is reached, so the number is called too large. A single leading
// sign is allowed, and whitespace is an invalid digit.
TEST(Integers, ReasonsFollowTheFirstFaultFromTheLeft) {
  struct Case {
    const char* text;
    const char* reason;
  } signed_cases[] = {
      {"", "cannot parse integer from empty string"},
      {"+", "invalid digit found in string"},
      {"-", "invalid digit found in string"},
      {"1e3", "invalid digit found in string"},
      {" 1", "invalid digit found in string"},
      {"++1", "invalid digit found in string"},
      {"9223372036854775808", "number too large to fit in target type"},
      {"99999999999999999999x", "number too large to fit in target type"},
      {"-9223372036854775809", "number too small to fit in target type"},
  };
  for (const auto& c : signed_cases) {
    auto r = parse_i64(c.text);
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error(), c.reason) << c.text;
  }
  EXPECT_EQ(*parse_i64("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(*parse_i64("+42"), 42);

  EXPECT_EQ(*parse_u64("18446744073709551615"), UINT64_MAX);
  EXPECT_EQ(*parse_u64("+7"), 7u);
  EXPECT_EQ(parse_u64("18446744073709551616").error(), "number too large to fit in target type");
  // parse_u64 takes no minus sign, so "-1" is an invalid digit rather than a number too small.
  EXPECT_EQ(parse_u64("-1").error(), "invalid digit found in string");
  EXPECT_EQ(parse_u64("").error(), "cannot parse integer from empty string");

  // The bounds are inclusive, and the message quotes the text as given: "<text> is not in
  // lo..=hi".
  EXPECT_EQ(parse_ranged("4294967296", 0, 4294967295).error(), "4294967296 is not in 0..=4294967295");
  EXPECT_EQ(parse_ranged("-1", 0, 4294967295).error(), "-1 is not in 0..=4294967295");
  EXPECT_EQ(*parse_ranged("4294967295", 0, 4294967295), 4294967295);
}

// Accepted: a minus, at least one digit, an optional dot with optional digits, and an optional e
// or E followed by unsigned digits. "-.5" fails for want of a leading digit and "-1e-3" for its
// signed exponent.
TEST(NegativeNumber, Rule) {
  for (const char* yes : {"-4", "-0.5", "-1e3", "-1E3", "-12.5e7", "-1."}) EXPECT_TRUE(is_negative_number(yes)) << yes;
  for (const char* no : {"-", "-x", "--4", "-.5", "-1e", "-1e-3", "-1.2.3", "-1e5.3", "-1e3e4", "4", "-4a", "-1 "})
    EXPECT_FALSE(is_negative_number(no)) << no;
}

}  // namespace
}  // namespace rared::cli
