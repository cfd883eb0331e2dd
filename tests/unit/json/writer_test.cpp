/*
 * Checks the JSON writer's pieces one by one: shortest round-trip text for doubles, escaping of
 * raw strings, the streaming ObjectWriter, whole Value serialization in compact, pretty and
 * ASCII-only modes, and UUID parsing with its error texts. Where exact text is not the point, the
 * independent nlohmann reader parses the output back, so a value must survive the round trip
 * rather than match one spelling.
 */
#include "json/writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>

#include "json/uuid.h"

namespace {

using rared::json::Array;
using rared::json::format_f64;
using rared::json::Value;
using rared::json::value_to_json_text;

// The table fixes the switch between forms: positional from 0.00001 up to 1e15, exponent below and
// above, with an explicit exponent sign. Integral values keep ".0" only in positional form, and
// digits are the shortest that read back (1.0/3.0 gives 16 of them).
TEST(FormatF64, PositionalAndExponentForms) {
  struct Case {
    double d;
    const char* text;
  } cases[] = {
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {5.0, "5.0"},
      {30.0, "30.0"},
      {0.25, "0.25"},
      {0.5, "0.5"},
      {12.34, "12.34"},
      {500.0, "500.0"},
      {0.00001, "0.00001"},
      {0.000012, "0.000012"},
      {0.000001, "1e-6"},
      {2.5e-7, "2.5e-7"},
      {1.5e15, "1500000000000000.0"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e+16"},
      {1.5e16, "1.5e+16"},
      {123456789012345.6, "123456789012345.6"},
      {-1.25, "-1.25"},
      {0.1, "0.1"},
      {1.0 / 3.0, "0.3333333333333333"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {5e-324, "5e-324"},
      {-2.5e-300, "-2.5e-300"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_f64(c.d), c.text) << c.text;
}

// Random bit patterns reach subnormals and extreme exponents that a hand table misses, and the
// fixed seed makes a failure repeat on every run.
TEST(FormatF64, ReadsBackAsTheSameValue) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t bits = rng();
    double d;
    // memcpy reinterprets the 64 bits as a double without breaking aliasing rules.
    std::memcpy(&d, &bits, sizeof d);
    // Infinities and NaN are written as null, so they cannot read back as a number.
    if (!std::isfinite(d)) continue;
    std::string text = format_f64(d);
    double back = nlohmann::json::parse(text).get<double>();
    // Comparing bytes rather than doubles tells -0.0 from 0.0, and ASSERT stops at the first
    // mismatch instead of reporting thousands.
    ASSERT_EQ(std::memcmp(&back, &d, sizeof d), 0) << text;
  }
}

// The low-level appender and the Value path must agree on non-finite input.
TEST(AppendF64, NonFiniteIsNull) {
  for (double d : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()}) {
    std::string out;
    rared::json::append_f64(out, d);
    EXPECT_EQ(out, "null");
    EXPECT_EQ(value_to_json_text(Value(d), false, false), "null");
  }
}

TEST(RequestLineEscaping, ControlsQuotesAndRawUtf8) {
  std::string out;
  rared::json::append_string(out, std::string("a\"b\\c\b\t\n\f\r\x01\x1b\x1f\x7f/\xc3\xbc\xf0\x9f\x98\x80"));
  EXPECT_EQ(out, "\"a\\\"b\\\\c\\b\\t\\n\\f\\r\\u0001\\u001b\\u001f\x7f/\xc3\xbc\xf0\x9f\x98\x80\"");
  out.clear();
  // The explicit length keeps the NUL byte, which a plain C string would end at.
  rared::json::append_string(out, std::string_view("\0", 1));
  EXPECT_EQ(out, "\"\\u0000\"");
}

// Members come out in the order key() is called, not sorted as value_to_json_text sorts them.
TEST(ObjectWriter, MembersInCallOrder) {
  std::string out;
  rared::json::ObjectWriter w(out);
  rared::json::append_u64(w.key("protocol"), 1);
  rared::json::append_u64(w.key("timeoutMs"), 15000);
  rared::json::append_string(w.key("method"), "fences.get");
  {
    // key() hands back the same output string, so a nested writer appends in place; its end() must
    // come before the outer writer's next key or end().
    std::string& params = w.key("params");
    rared::json::ObjectWriter p(params);
    rared::json::append_string(p.key("fence"), "Work");
    rared::json::append_i64(p.key("x"), -1920);
    p.end();
  }
  w.end();
  EXPECT_EQ(out, R"({"protocol":1,"timeoutMs":15000,"method":"fences.get","params":{"fence":"Work","x":-1920}})");
  std::string empty;
  // end() with no members still writes both braces.
  rared::json::ObjectWriter e(empty);
  e.end();
  EXPECT_EQ(empty, "{}");
}

// Keys are set out of order and the arrays mix kinds, including empty containers, so sorting and
// every value kind show in the text.
Value sample() {
  Value v;
  v.set("b", 1);
  v.set("a", Value::array({true, nullptr}));
  v.set("c", Value::object());
  v.set("d", Value::array());
  v.set("e", Value::array({Value::object(), -5, 2.5, "x"}));
  return v;
}

TEST(ValueToJsonText, CompactSortedNoSpaces) {
  EXPECT_EQ(value_to_json_text(sample(), false, false), R"({"a":[true,null],"b":1,"c":{},"d":[],"e":[{},-5,2.5,"x"]})");
  EXPECT_EQ(value_to_json_text(Value(), false, false), "null");
  EXPECT_EQ(value_to_json_text(Value(30.0), false, false), "30.0");
  // The minimum int64 is written as -9223372036854775807 - 1 because 9223372036854775808 does not
  // fit an int64 literal.
  EXPECT_EQ(value_to_json_text(Value(std::uint64_t{18446744073709551615u}), false, false), "18446744073709551615");
  EXPECT_EQ(value_to_json_text(Value(std::int64_t{-9223372036854775807 - 1}), false, false), "-9223372036854775808");
}

// Two spaces per level and ": " after keys, while empty containers and top-level scalars stay on
// one line.
TEST(ValueToJsonText, PrettyTwoSpaces) {
  EXPECT_EQ(value_to_json_text(sample(), true, false),
            "{\n"
            "  \"a\": [\n"
            "    true,\n"
            "    null\n"
            "  ],\n"
            "  \"b\": 1,\n"
            "  \"c\": {},\n"
            "  \"d\": [],\n"
            "  \"e\": [\n"
            "    {},\n"
            "    -5,\n"
            "    2.5,\n"
            "    \"x\"\n"
            "  ]\n"
            "}");
  EXPECT_EQ(value_to_json_text(Value::array(), true, false), "[]");
  EXPECT_EQ(value_to_json_text(Value("s"), true, false), "\"s\"");
}

TEST(ValueToJsonText, AsciiEscapesLowerCaseWithSurrogatePairs) {
  Value v;
  v.set("B\xc3\xbcro", "\xf0\x9f\x98\x80 \xe2\x82\xac \x7f \t");
  EXPECT_EQ(value_to_json_text(v, false, true), "{\"B\\u00fcro\":\"\\ud83d\\ude00 \\u20ac \x7f \\t\"}");
  EXPECT_EQ(value_to_json_text(v, false, false), "{\"B\xc3\xbcro\":\"\xf0\x9f\x98\x80 \xe2\x82\xac \x7f \\t\"}");
}

// All four mode combinations must read back the same string, the exponent-sized doubles and the
// sign of -0.0.
TEST(ValueToJsonText, OracleReadsTheSameValueBack) {
  Value v = sample();
  v.set("s", std::string("q\"\\\x01\x1f\n\xe4\xb8\xad\xf0\x9f\x98\x80"));
  v.set("f", 1e-7);
  v.set("g", -0.0);
  v.set("h", 1e300);
  for (bool pretty : {false, true}) {
    for (bool ascii : {false, true}) {
      std::string text = value_to_json_text(v, pretty, ascii);
      auto j = nlohmann::json::parse(text);
      EXPECT_EQ(j["s"].get<std::string>(), v.find("s")->as_string());
      EXPECT_EQ(j["f"].get<double>(), 1e-7);
      EXPECT_TRUE(std::signbit(j["g"].get<double>()));
      EXPECT_EQ(j["h"].get<double>(), 1e300);
      EXPECT_EQ(j["e"][1].get<int>(), -5);
      if (ascii) {
        for (char c : text) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
      }
    }
  }
}

// Hyphenated in either case, bare hex, braced and URN-prefixed inputs all parse to one value,
// always printed lowercase and hyphenated.
TEST(Uuid, AcceptsFourFormsWritesOne) {
  const char* forms[] = {
      "67e55044-10b1-426f-9247-bb680e5fe0c8",
      "67E55044-10B1-426F-9247-BB680E5FE0C8",
      "67e5504410b1426f9247bb680e5fe0c8",
      "{67e55044-10b1-426f-9247-bb680e5fe0c8}",
      "urn:uuid:67e55044-10b1-426f-9247-bb680e5fe0c8",
  };
  for (const char* f : forms) {
    auto u = rared::json::parse_uuid(f);
    ASSERT_TRUE(u.ok()) << f << ": " << u.error();
    EXPECT_EQ(rared::json::uuid_to_string(*u), "67e55044-10b1-426f-9247-bb680e5fe0c8");
  }
}

// Positions count from 1 over the whole input, prefix and brace included (the `g` sits at index
// 36, reported as 37), group lengths are counted with braces and prefix stripped, and a multibyte
// character is quoted whole.
TEST(Uuid, Reasons) {
  struct Case {
    const char* text;
    const char* reason;
  } cases[] = {
      {"abcde", "invalid length: found 5"},
      {"", "invalid length: found 0"},
      {"Work", "invalid character: found `W` at 1"},
      {"67e55044-10b1-426f-9247", "invalid group count: expected 5, found 4"},
      {"67e5504-410b1-426f-9247-bb680e5fe0c8", "invalid group length in group 0: expected 8, found 7"},
      {"67e55044-10b1-426f-9247-bb680e5fe0c", "invalid group length in group 4: expected 12, found 11"},
      {"67e55044-10b1-426f-9247-bb680e5fe0c8a", "invalid group length in group 4: expected 12, found 13"},
      // Braces and the URN prefix are not part of a group.
      {"{11111111-2222-3333-4444-55555555555}", "invalid group length in group 4: expected 12, found 11"},
      {"{67e55044-10b1-426f-9247-bb680e5fe0c8a}", "invalid group length in group 4: expected 12, found 13"},
      {"urn:uuid:67e55044-10b1-426f-9247-bb680e5fe0c", "invalid group length in group 4: expected 12, found 11"},
      {"urn:uuid:67e55044-10b1-426f-9247-bb680e5fe0c8a", "invalid group length in group 4: expected 12, found 13"},
      {"{67e55044-10b1-426f9-247-bb680e5fe0c8}", "invalid group length in group 2: expected 4, found 5"},
      {"{67e55044-10b1-426f-9247-bb680e5fe0cg}", "invalid character: found `g` at 37"},
      {"urn:uuid:67e55044-10b1-426f-9247-bb680e5fe0cx", "invalid character: found `x` at 45"},
      {"67e55044-10b1-426f-9247-bb680e5fe0\xc3\xa9", "invalid character: found `\xc3\xa9` at 35"},
  };
  // ASSERT_FALSE stops the case before error() is read from a success.
  for (const auto& c : cases) {
    auto u = rared::json::parse_uuid(c.text);
    ASSERT_FALSE(u.ok()) << c.text;
    EXPECT_EQ(u.error(), c.reason) << c.text;
  }
}

}  // namespace
