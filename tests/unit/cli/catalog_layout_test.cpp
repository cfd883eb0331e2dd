/*
 * Tests two catalog printers. describe_key_order_iter yields the fixed catalog members first, in
 * their set order, then every other member in key order. catalog_layout_text writes one member per
 * line, keeps each errorCodes and commands row compact on its own line, writes the schemas list on
 * one line and an empty array as [], and expands everything else one indent per level.
 */
#include <gtest/gtest.h>

#include "cli/entry.h"
#include "json_lit.h"

namespace rared::cli {
namespace {

using testing::J;

TEST(DescribeKeyOrder, FixedMembersFirstThenTheRestInKeyOrder) {
  json::Value catalog = J(R"({"zeta":0,"notes":[],"alpha":0,"cli":"0.2.2","commands":[],
      "errorCodes":[],"exitCodes":{},"protocol":1,"schemas":[]})");
  std::vector<std::string_view> keys;
  for (const auto& [key, value] : describe_key_order_iter(catalog.as_object())) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string_view>{"cli", "protocol", "exitCodes", "errorCodes", "commands", "schemas",
                                                 "notes", "alpha", "zeta"}));

  // Fixed members that are absent are skipped rather than filled in, and the remaining members
  // still follow them.
  json::Value partial = J(R"({"notes":[],"b":1,"cli":"x"})");
  keys.clear();
  for (const auto& [key, value] : describe_key_order_iter(partial.as_object())) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string_view>{"cli", "notes", "b"}));
}

TEST(CatalogLayout, WritesEachKindOfMemberInItsForm) {
  json::Value catalog = J(R"({
    "cli": "0.2.2",
    "protocol": 1,
    "exitCodes": {"0": "success", "1": "failure"},
    "errorCodes": [{"meaning": "m", "exitCode": 3, "code": "not_running"}, {"code": "busy", "exitCode": 1, "meaning": "b"}],
    "commands": [{"command": "status", "method": null}],
    "schemas": ["Request", "Response"],
    "notes": [],
    "extra": {"nested": {"a": [1]}}
  })");
  // The rows come out with their keys sorted (code, exitCode, meaning), although the input listed
  // them in another order.
  const char* want =
      "{\n"
      "  \"cli\": \"0.2.2\",\n"
      "  \"protocol\": 1,\n"
      "  \"exitCodes\": {\n"
      "    \"0\": \"success\",\n"
      "    \"1\": \"failure\"\n"
      "  },\n"
      "  \"errorCodes\": [\n"
      "    {\"code\":\"not_running\",\"exitCode\":3,\"meaning\":\"m\"},\n"
      "    {\"code\":\"busy\",\"exitCode\":1,\"meaning\":\"b\"}\n"
      "  ],\n"
      "  \"commands\": [\n"
      "    {\"command\":\"status\",\"method\":null}\n"
      "  ],\n"
      "  \"schemas\": [\"Request\",\"Response\"],\n"
      "  \"notes\": [],\n"
      "  \"extra\": {\n"
      "    \"nested\": {\n"
      "      \"a\": [\n"
      "        1\n"
      "      ]\n"
      "    }\n"
      "  }\n"
      "}";
  EXPECT_EQ(catalog_layout_text(catalog), want);
}

TEST(CatalogLayout, MixedArrayAndNonObjectValue) {
  EXPECT_EQ(catalog_layout_text(J(R"({"notes":["a",1]})")), "{\n  \"notes\": [\n    \"a\",\n    1\n  ]\n}");
  // An empty object has no member lines, and a top-level value that is not an object is expanded
  // like any nested array.
  EXPECT_EQ(catalog_layout_text(J(R"({})")), "{\n}");
  EXPECT_EQ(catalog_layout_text(J("[1]")), "[\n  1\n]");
}

}  // namespace
}  // namespace rared::cli
