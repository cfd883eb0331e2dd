#include "json/value.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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

namespace {

std::string members_text(const rared::json::Object& o) {
  std::string out;
  for (const auto& [k, v] : o) out += k + "=" + std::to_string(v.as_u64()) + ",";
  return out;
}

}  // namespace

TEST(Value, ObjectFromMembersSortsAndKeepsTheLastOfARepeatedKey) {
  using rared::json::Object;
  struct Case {
    std::vector<std::pair<std::string, unsigned>> given;
    std::string expected;
  };
  std::vector<Case> cases = {
      {{}, ""},
      {{{"a", 1}, {"b", 2}}, "a=1,b=2,"},
      {{{"b", 1}, {"a", 2}, {"b", 3}}, "a=2,b=3,"},
      {{{"a", 1}, {"a", 2}, {"a", 3}}, "a=3,"},
  };
  // Past the size where the short sort is used: 20 keys backwards, each twice.
  Case big;
  for (unsigned round = 0; round < 2; ++round) {
    for (unsigned i = 20; i-- > 0;) big.given.emplace_back(std::string(1, static_cast<char>('a' + i)), i + round * 100);
  }
  for (unsigned i = 0; i < 20; ++i) {
    big.expected += std::string(1, static_cast<char>('a' + i)) + "=" + std::to_string(i + 100) + ",";
  }
  cases.push_back(big);
  for (const Case& c : cases) {
    Object::Members members;
    for (const auto& [k, v] : c.given) members.emplace_back(k, Value(v));
    EXPECT_EQ(members_text(Object::from_members(std::move(members))), c.expected);
  }
}

TEST(Value, ObjectEditsKeepKeyOrder) {
  rared::json::Object o{{"b", 1}, {"a", 2}, {"b", 9}};  // as a map: the first "b" counts
  EXPECT_EQ(members_text(o), "a=2,b=1,");
  EXPECT_FALSE(o.emplace("a", 5).second);
  EXPECT_TRUE(o.emplace("c", 3).second);
  EXPECT_FALSE(o.insert_or_assign("a", 4).second);
  EXPECT_EQ(members_text(o), "a=4,b=1,c=3,");
  o.erase(o.find("b"));
  EXPECT_EQ(members_text(o), "a=4,c=3,");
  EXPECT_EQ(o.find("b"), o.end());
}
