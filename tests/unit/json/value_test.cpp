#include "json/value.h"

#include <gtest/gtest.h>

using rared::json::Kind;
using rared::json::Value;

TEST(Value, IntegersKeepSignClass) {
  EXPECT_EQ(Value(5).kind(), Kind::UInt);
  EXPECT_EQ(Value(-5).kind(), Kind::Int);
  EXPECT_EQ(Value(5), Value(5u));
  EXPECT_EQ(Value(-5).as_i64(), -5);
  EXPECT_NE(Value(5), Value(5.0));
}

TEST(Value, ObjectMembersSortByBytes) {
  Value v;
  v.set("b", 1);
  v.set("a", 2);
  v.set("\xc3\xa9", 3);
  v.set("Z", 4);
  std::string keys;
  for (const auto& [k, _] : v.as_object()) keys += k + ",";
  EXPECT_EQ(keys, "Z,a,b,\xc3\xa9,");
  ASSERT_NE(v.find("a"), nullptr);
  EXPECT_EQ(*v.find("a"), Value(2));
  EXPECT_EQ(v.find("c"), nullptr);
}
