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

// Strings either side of the length held inside the value, and containers,
// survive copies and moves unchanged and independent of their source.
TEST(Value, CopiesAndMovesKeepContent) {
  for (std::size_t length : {0u, 1u, 13u, 14u, 15u, 16u, 100u, 70000u}) {
    SCOPED_TRACE(length);
    const std::string text(length, 'x');
    Value original(text);
    Value copy = original;
    EXPECT_EQ(copy.as_string(), text);
    EXPECT_EQ(copy, original);
    Value moved = std::move(copy);
    EXPECT_EQ(moved.as_string(), text);
    EXPECT_TRUE(copy.is_null());  // NOLINT: a moved-from value is null
    moved = Value(text + "y");
    EXPECT_EQ(original.as_string(), text);
    EXPECT_NE(moved, original);
  }

  Value list = Value::array();
  for (int i = 0; i < 1000; ++i) list.push(Value(std::string(static_cast<std::size_t>(i % 40), 'a')));
  Value list_copy = list;
  list.as_array()[0] = Value("changed");
  ASSERT_EQ(list_copy.as_array().size(), 1000u);
  EXPECT_EQ(list_copy.as_array()[0], Value(""));
  EXPECT_EQ(list_copy.as_array()[999].as_string(), std::string(999 % 40, 'a'));

  // A value can take the place of the container it lives in.
  Value nested = Value::array({Value::array({Value(std::string(40, 'n'))})});
  nested = std::move(nested.as_array()[0]);
  nested = nested.as_array()[0];
  EXPECT_EQ(nested.as_string(), std::string(40, 'n'));

  Value object;
  object.set("k", list_copy);
  Value object_copy = object;
  object.set("k", 1);
  EXPECT_EQ(object_copy.find("k")->as_array().size(), 1000u);
}

// Empty containers hold no block but behave as containers.
TEST(Value, EmptyContainers) {
  Value a = Value::array();
  Value o = Value::object();
  EXPECT_TRUE(a.is_array());
  EXPECT_TRUE(o.is_object());
  EXPECT_TRUE(a.as_array().empty());
  EXPECT_TRUE(o.as_object().empty());
  EXPECT_NE(a, o);
  EXPECT_EQ(a, Value(rared::json::Array{}));
  EXPECT_EQ(o.find("x"), nullptr);
  a.push(1);
  EXPECT_EQ(a, Value::array({1}));
}

// Members given in any order come out sorted; a repeated key keeps its last
// value when taken from a text, its first when listed in code.
TEST(Value, ObjectFromMembers) {
  using rared::json::Object;
  std::vector<Object::value_type> members{{"b", 1}, {"a", 2}, {"b", 3}, {"c", 4}, {"a", 5}};
  Object read = Object::from_members(members);
  std::string keys;
  for (const auto& [k, v] : read) keys += k + "=" + std::to_string(v.as_u64()) + ",";
  EXPECT_EQ(keys, "a=5,b=3,c=4,");

  // Large objects take another sort: the same result.
  std::vector<Object::value_type> many;
  for (int i = 99; i >= 0; --i) many.emplace_back("k" + std::to_string(1000 + i), i);
  many.emplace_back("k1050", -1);
  Object big = Object::from_members(many);
  ASSERT_EQ(big.size(), 100u);
  EXPECT_EQ(big.begin()->first, "k1000");
  EXPECT_EQ(big.find("k1050")->second, Value(-1));

  Object listed{{"b", 1}, {"a", 2}, {"b", 3}};
  EXPECT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed.find("b")->second, Value(1));
}
