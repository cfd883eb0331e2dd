/*
 * Tests two argument helpers. parse_value_argument reads the text as JSON when all of it, white
 * space aside, is one value; otherwise, or with force_string, it keeps the exact text as a JSON
 * string. split_fence_set_args assigns roles to the words by count and by --all, and refuses any
 * other shape.
 */
#include "cli/dispatch.h"

#include <gtest/gtest.h>

#include "json_lit.h"

namespace rared::cli {
namespace {

using testing::J;

TEST(ParseValueArgument, JsonWhenItReadsElseTheText) {
  struct Case {
    const char* text;
    bool force_string;
    const char* want;
  };
  // Text that fails as JSON is kept whole, spaces included, as with "   " and "48 apples".
  // force_string turns even valid JSON such as "\"q\"" into a string holding the quotes.
  const Case cases[] = {
      {"false", false, "false"},
      {"48", false, "48"},
      {"null", false, "null"},
      {"\"#ff8800\"", false, "\"#ff8800\""},
      {"[1, \"a\"]", false, "[1,\"a\"]"},
      {"{\"a\":1}", false, "{\"a\":1}"},
      {" \t\r\n48 \n", false, "48"},  // white space around the value
      {"-2.5", false, "-2.5"},
      {"dark", false, "\"dark\""},
      {"#ff8800", false, "\"#ff8800\""},
      {"list", false, "\"list\""},
      {"48 apples", false, "\"48 apples\""},  // trailing text: the whole text
      {"", false, "\"\""},
      {"   ", false, "\"   \""},
      {"[1,", false, "\"[1,\""},
      {"1e999", false, "\"1e999\""},  // out of range
      {"2024", true, "\"2024\""},
      {"true", true, "\"true\""},
      {"\"q\"", true, "\"\\\"q\\\"\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_value_argument(c.text, c.force_string), J(c.want)) << "'" << c.text << "'";
  }
}

TEST(SplitFenceSetArgs, RolesByCountAndAll) {
  using Args = std::vector<std::string>;
  // Three words fill fence, prop and value in order. With --all, two words fill prop and value and
  // leave the fence empty.
  auto ok = split_fence_set_args(Args{"Work", "layout", "list"}, false);
  ASSERT_TRUE(ok);
  EXPECT_EQ(*ok, (FenceSetArgs{"Work", "layout", "list"}));

  auto all = split_fence_set_args(Args{"layout", "list"}, true);
  ASSERT_TRUE(all);
  EXPECT_EQ(*all, (FenceSetArgs{std::nullopt, "layout", "list"}));

  struct Bad {
    Args args;
    bool all;
    const char* message;
  };
  // Three words with --all, and two without it, each get their own message. Other counts get the
  // generic one, and every refusal has the same hint and no details.
  const Bad bad[] = {
      {{"Work", "layout", "list"}, true, "--all cannot be combined with a FENCE"},
      {{"layout", "list"},
       false,
       "missing FENCE: pass a fence selector or --all; values starting with # or containing spaces must be quoted, "
       "e.g. tint '\"#ff8800\"' or tint \"#ff8800\""},
      {{"a"}, false, "expected FENCE PROP VALUE"},
      {{"a"}, true, "expected FENCE PROP VALUE"},
      {{"a", "b", "c", "d"}, false, "expected FENCE PROP VALUE"},
  };
  for (const Bad& b : bad) {
    auto r = split_fence_set_args(b.args, b.all);
    ASSERT_FALSE(r) << b.message;
    EXPECT_EQ(r.error().code, ipc::ErrorCode::usage);
    EXPECT_EQ(r.error().message, b.message);
    EXPECT_EQ(r.error().hint,
              std::optional<std::string>(
                  "Usage: rared-avi fence set <FENCE> <PROP> <VALUE>  |  fence set --all <PROP> <VALUE>"));
    EXPECT_FALSE(r.error().details);
  }
}

}  // namespace
}  // namespace rared::cli
