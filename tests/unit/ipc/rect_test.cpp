// Rectangles: written into requests, built for printing, read from reply values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ipc/rect.h"
#include "json/writer.h"

namespace rared::ipc {
namespace {

// Checks how a Rect converts to and from JSON. The streaming writer emits members in field order
// x, y, w, h, while a json::Value prints with sorted keys. Reading accepts either a four-element
// array or an object in any key order, and extra members are ignored. The error cases pin the
// exact messages, including, for text input, the line and column where reading stopped. obj builds
// an object value by setting members in the given order, so cases can list keys in any order.
json::Value obj(std::initializer_list<std::pair<const char*, json::Value>> members) {
  json::Value v = json::Value::object();
  for (const auto& [k, m] : members) v.set(k, m);
  return v;
}

TEST(RectJson, WrittenInFieldOrderAndPrintedInKeyOrder) {
  Rect r{-1920, 0, 640, 480};
  std::string out;
  json::write_json(out, r);
  EXPECT_EQ(out, R"({"x":-1920,"y":0,"w":640,"h":480})");
  // Printed from a Value, the keys come out sorted as h, w, x, y.
  EXPECT_EQ(json::value_to_json_text(json::to_json_value(r), false, false), R"({"h":480,"w":640,"x":-1920,"y":0})");
  auto back = json::from_json_value<Rect>(json::to_json_value(r));
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(*back, r);
}

TEST(RectJson, ReadFromValue) {
  const Rect expected{10, 20, 300, 200};
  // The third form lists its keys in reverse order and adds monitor, which is ignored.
  const std::vector<json::Value> same = {
      json::Value::array({10, 20, 300, 200}),
      obj({{"x", 10}, {"y", 20}, {"w", 300}, {"h", 200}}),
      obj({{"h", 200}, {"w", 300}, {"y", 20}, {"x", 10}, {"monitor", "A"}}),
  };
  for (const auto& v : same) {
    auto r = json::from_json_value<Rect>(v);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(*r, expected);
  }
  // Both int32 limits are accepted. Writing the minimum as -2147483647 - 1 keeps the literal an
  // int.
  auto edges = json::from_json_value<Rect>(json::Value::array({2147483647, -2147483647 - 1, 0, -5}));
  ASSERT_TRUE(edges.ok());
  EXPECT_EQ(*edges, (Rect{2147483647, -2147483647 - 1, 0, -5}));
}

TEST(RectJson, ReadErrors) {
  struct Case {
    json::Value value;
    std::string message;
  };
  // A short array reports the expected count of 4, while a fifth element reports that fewer were
  // expected. Values outside int32 and floats, even 10.0, are rejected rather than converted.
  const std::vector<Case> cases = {
      {json::Value::array({10, 20, 300}), "invalid length 3, expected struct Rect with 4 elements"},
      {json::Value::array({}), "invalid length 0, expected struct Rect with 4 elements"},
      {json::Value::array({1, 2, 3, 4, 5}), "invalid length 5, expected fewer elements in array"},
      {obj({{"x", 1}, {"y", 2}}), "missing field `w`"},
      {obj({}), "missing field `x`"},
      {json::Value::array({2147483648ll, 0, 0, 0}), "invalid value: integer `2147483648`, expected i32"},
      {json::Value::array({-2147483649ll, 0, 0, 0}), "invalid value: integer `-2147483649`, expected i32"},
      {json::Value::array({10.0, 0, 0, 0}), "invalid type: floating point `10.0`, expected i32"},
      {obj({{"x", "1"}, {"y", 0}, {"w", 0}, {"h", 0}}), R"(invalid type: string "1", expected i32)"},
      {obj({{"x", nullptr}, {"y", 0}, {"w", 0}, {"h", 0}}), "invalid type: null, expected i32"},
      {json::Value(true), "invalid type: boolean `true`, expected struct Rect"},
      {json::Value("10,20,30,40"), R"(invalid type: string "10,20,30,40", expected struct Rect)"},
      {json::Value(), "invalid type: null, expected struct Rect"},
      {json::Value(5), "invalid type: integer `5`, expected struct Rect"},
      // A bad coordinate is met before the missing member or the wrong length.
      {obj({{"x", 1.5}}), "invalid type: floating point `1.5`, expected i32"},
      {json::Value::array({json::Value::array({}), 1}), "invalid type: sequence, expected i32"},
  };
  for (const Case& c : cases) {
    auto r = json::from_json_value<Rect>(c.value);
    ASSERT_FALSE(r.ok()) << c.message;
    EXPECT_EQ(r.error(), c.message);
  }
}

TEST(RectJson, ReadFromText) {
  // Whitespace around the text and the unknown member extra are ignored.
  auto r = json::parse_json_as<Rect>(R"( {"w":300,"x":-10,"y":20,"h":200,"extra":[1]} )");
  ASSERT_TRUE(r.ok()) << r.error();
  EXPECT_EQ(*r, (Rect{-10, 20, 300, 200}));
  struct Case {
    std::string text;
    std::string message;
  };
  // The position is where reading stopped: for [1,2,3], column 7 is the closing bracket. In text a
  // fifth element is reported as trailing characters, and a repeated key is rejected.
  const std::vector<Case> cases = {
      {"[1,2,3]", "invalid length 3, expected struct Rect with 4 elements at line 1 column 7"},
      {"[1,2,3,4,5]", "trailing characters at line 1 column 10"},
      {R"({"x":1,"y":2})", "missing field `w` at line 1 column 13"},
      {R"({"x":1,"x":2})", "duplicate field `x` at line 1 column 10"},
      {"[2147483648,0,0,0]", "invalid value: integer `2147483648`, expected i32 at line 1 column 11"},
      {"[1.0,0,0,0]", "invalid type: floating point `1.0`, expected i32 at line 1 column 4"},
      {"\"1,2,3,4\"", R"(invalid type: string "1,2,3,4", expected struct Rect at line 1 column 9)"},
  };
  for (const Case& c : cases) {
    auto bad = json::parse_json_as<Rect>(c.text);
    ASSERT_FALSE(bad.ok()) << c.text;
    EXPECT_EQ(bad.error(), c.message);
  }
}

}  // namespace
}  // namespace rared::ipc
