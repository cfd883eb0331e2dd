/*
 * Tests the JSON reader through parse_json, which builds a Value tree, and through Reader, which
 * reads (read_value, read_bool), passes over (skip_value) and checks that only whitespace follows
 * (finish). Every failure is compared as an exact string: message() holds the bare reason, and
 * error_text() adds " at line L column C". L counts newlines consumed plus one, and C counts bytes
 * consumed since the last newline, so a newline resets C to 0. The tables cover syntax errors, the
 * 128-level nesting budget, huge inputs, number classification, string scanning, key ordering,
 * truncated prefixes and randomly damaged text.
 */
#include "json/reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "json/writer.h"

namespace {

using rared::json::Kind;
using rared::json::parse_json;
using rared::json::Reader;
using rared::json::Value;

// Maps success to the marker "<ok>", so each table row can compare a single string whether the
// text should pass or fail.
std::string error_of(std::string_view text) {
  auto r = parse_json(text);
  return r.ok() ? std::string("<ok>") : r.error();
}

// One row of the syntax table: input text and the exact located message it must produce.
struct SyntaxCase {
  std::string text;
  std::string error;
};

TEST(ReaderSyntax, MessagesAndPositions) {
  const SyntaxCase cases[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"   ", "EOF while parsing a value at line 1 column 3"},
      {"[", "EOF while parsing a list at line 1 column 1"},
      {"[1", "EOF while parsing a list at line 1 column 2"},
      {"[1,", "EOF while parsing a value at line 1 column 3"},
      {"{", "EOF while parsing an object at line 1 column 1"},
      {"{\"a\"", "EOF while parsing an object at line 1 column 4"},
      {"{\"a\":", "EOF while parsing a value at line 1 column 5"},
      {"{\"a\":1", "EOF while parsing an object at line 1 column 6"},
      {"{\"a\":1,", "EOF while parsing a value at line 1 column 7"},
      {"\"abc", "EOF while parsing a string at line 1 column 4"},
      {"\"ab\\", "EOF while parsing a string at line 1 column 4"},
      {"\"\\u12", "EOF while parsing a string at line 1 column 5"},
      {"{\"a\" 1}", "expected `:` at line 1 column 6"},
      {"[1 2]", "expected `,` or `]` at line 1 column 4"},
      {"{\"a\":1 \"b\":2}", "expected `,` or `}` at line 1 column 8"},
      {"nul", "EOF while parsing a value at line 1 column 3"},
      {"nulx", "expected ident at line 1 column 4"},
      {"[tru]", "expected ident at line 1 column 5"},
      {"x", "expected value at line 1 column 1"},
      {"[1,x]", "expected value at line 1 column 4"},
      {"[,1]", "expected value at line 1 column 2"},
      {"\"\\x\"", "invalid escape at line 1 column 3"},
      {"\"\\u12g4\"", "invalid escape at line 1 column 6"},
      {"01", "invalid number at line 1 column 2"},
      {"-", "EOF while parsing a value at line 1 column 1"},
      {"-a", "invalid number at line 1 column 2"},
      {"1.", "EOF while parsing a value at line 1 column 2"},
      {"1.a", "invalid number at line 1 column 3"},
      {"1e", "EOF while parsing a value at line 1 column 2"},
      {"1e+", "EOF while parsing a value at line 1 column 3"},
      {"1ea", "invalid number at line 1 column 3"},
      {"1e400", "number out of range at line 1 column 5"},
      {"[-1.5e309]", "number out of range at line 1 column 9"},
      {"\"a\x01\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {"\"a\nb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 2 column 0"},
      {"{1:2}", "key must be a string at line 1 column 2"},
      {"\"\\udc00\"", "lone leading surrogate in hex escape at line 1 column 7"},
      {"\"\\ud800\\u0041\"", "lone leading surrogate in hex escape at line 1 column 13"},
      {"\"\\ud800\"", "unexpected end of hex escape at line 1 column 8"},
      {"\"\\ud800\\n\"", "unexpected end of hex escape at line 1 column 9"},
      {"[1,]", "trailing comma at line 1 column 4"},
      {"{\"a\":1,}", "trailing comma at line 1 column 8"},
      {"1 2", "trailing characters at line 1 column 3"},
      {"{} x", "trailing characters at line 1 column 4"},
      {"\n\n  x", "expected value at line 3 column 3"},
      {"[\r\n1,\r\n]", "trailing comma at line 3 column 1"},
      {"\"\xff\"", "invalid unicode code point at line 1 column 2"},
      {"\"ok \xc3\"", "invalid unicode code point at line 1 column 5"},
      {"\"ok \xf0\x9f\x98", "EOF while parsing a string at line 1 column 7"},
      {"\"\xed\xa0\x80\"", "invalid unicode code point at line 1 column 2"},      // encoded surrogate
      {"\"\xc0\xaf\"", "invalid unicode code point at line 1 column 2"},          // overlong
      {"\"\xf4\x90\x80\x80\"", "invalid unicode code point at line 1 column 2"},  // beyond U+10FFFF
      {"\xef\xbb\xbf{}", "expected value at line 1 column 1"},
  };
  // The input is streamed after a failure so a mismatching row can be identified in the test log.
  for (const auto& c : cases) EXPECT_EQ(error_of(c.text), c.error) << c.text;
}

// At most 127 containers may be open at once, and the 128th opening bracket fails at column 128.
// Each object level "{\"a\":" is 5 bytes, so the 128th '{' comes after 127*5 = 635 bytes and fails
// at column 636.
TEST(ReaderSyntax, NestingBudgetOf128) {
  std::string ok = std::string(127, '[') + std::string(127, ']');
  EXPECT_TRUE(parse_json(ok).ok());
  std::string deep = std::string(128, '[') + std::string(128, ']');
  EXPECT_EQ(error_of(deep), "recursion limit exceeded at line 1 column 128");
  std::string objects;
  for (int i = 0; i < 128; ++i) objects += "{\"a\":";
  EXPECT_EQ(error_of(objects), "recursion limit exceeded at line 1 column 636");
  // Siblings give their unit back.
  std::string wide =
      "[" + std::string(126, '[') + std::string(126, ']') + "," + std::string(126, '[') + std::string(126, ']') + "]";
  EXPECT_TRUE(parse_json(wide).ok());
}

// With 100000 levels, parse_json still stops at the same budget. skip_value, however, accepts the
// whole depth without hitting the limit.
TEST(ReaderSyntax, HundredThousandLevelsDoNotCrash) {
  std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_EQ(error_of(deep), "recursion limit exceeded at line 1 column 128");
  Reader skip(deep);
  EXPECT_TRUE(skip.skip_value());
  EXPECT_TRUE(skip.finish());
  std::string objects;
  for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
  objects += "1";
  for (int i = 0; i < 100000; ++i) objects += "}";
  Reader skip2(objects);
  EXPECT_TRUE(skip2.skip_value());
  EXPECT_EQ(error_of(objects), "recursion limit exceeded at line 1 column 636");
  Reader wrong_type(objects);
  bool flag = false;
  EXPECT_FALSE(wrong_type.read_bool(flag));
  // The object text is 5*100000 + 1 + 100000 = 600001 bytes, so the type error is reported after
  // the whole map has been consumed, at its end.
  EXPECT_EQ(wrong_type.error_text(), "invalid type: map, expected a boolean at line 1 column 600001");
  const std::string open_only(100000, '[');
  Reader truncated(open_only);
  EXPECT_FALSE(truncated.skip_value());
  // With only opening brackets, passing over reaches the end of the input and reports EOF at the
  // last byte, column 100000.
  EXPECT_EQ(truncated.error_text(), "EOF while parsing a list at line 1 column 100000");
}

// skip_value reports the same reasons and places as reading for structural faults. A bare "-" or
// "1." is called an invalid number rather than EOF. The last row shows that passing over checks
// neither surrogate pairing nor numeric range.
TEST(ReaderSyntax, SkippedValuesKeepTheirOwnMessages) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"[1,]", "trailing comma at line 1 column 4"},
      {"{\"a\":1,}", "trailing comma at line 1 column 8"},
      {"[1,}", "expected value at line 1 column 4"},
      {"{\"a\":1,]", "key must be a string at line 1 column 8"},
      {"{\"a\":[{\"b\":[1,\n ]}]}", "trailing comma at line 2 column 2"},
      {"[1 2]", "expected `,` or `]` at line 1 column 4"},
      {"{\"a\" 1}", "expected `:` at line 1 column 6"},
      {"[1", "EOF while parsing a list at line 1 column 2"},
      {"{\"a\":1", "EOF while parsing an object at line 1 column 6"},
      {"{\"a\":{", "EOF while parsing an object at line 1 column 6"},
      {"{\"a\":{\"b\"", "EOF while parsing an object at line 1 column 9"},
      // Right after a comma a value (or a member) is due, at every depth.
      {"[1,", "EOF while parsing a value at line 1 column 3"},
      {"{\"a\":1,", "EOF while parsing a value at line 1 column 7"},
      {"{\"a\":1,\n ", "EOF while parsing a value at line 2 column 1"},
      {"[{\"a\":{\"b\":1,", "EOF while parsing a value at line 1 column 13"},
      {"{\"a\":[{},", "EOF while parsing a value at line 1 column 9"},
      {"-", "invalid number at line 1 column 1"},
      {"1.", "invalid number at line 1 column 2"},
      {"\"\\q\"", "invalid escape at line 1 column 3"},
      {"[\"\\udc00\", 1e999]", "<ok>"},
  };
  for (const auto& c : cases) {
    Reader r(c.text);
    bool ok = r.skip_value() && r.finish();
    EXPECT_EQ(ok ? std::string("<ok>") : r.error_text(), c.error) << c.text;
  }
}

// Scalars far beyond any real document: read, skipped or refused with their
// own message, in one pass.
TEST(ReaderSyntax, HugeScalars) {
  // 50 << 20 is 52428800 bytes, so the unterminated string runs to column 52428801: the opening
  // quote plus every byte.
  const std::string fifty_mb(50 << 20, 't');
  std::string quoted;
  quoted.reserve(fifty_mb.size() + 2);
  quoted += '"';
  quoted += fifty_mb;
  quoted += '"';
  // "1" followed by 9999 zeros is 10000 digits, so it is out of range at column 10000. With the
  // sign it is 10001 digits, at column 10001. Passing over accepts both.
  const std::string digits = "1" + std::string(9999, '0');
  const std::string negative = "-" + digits;
  struct Case {
    std::string_view text;
    std::string_view read;  // "<ok>" or the message with its place
    bool skips;
  } cases[] = {
      {quoted, "<ok>", true},
      {std::string_view(quoted).substr(0, quoted.size() - 1), "EOF while parsing a string at line 1 column 52428801",
       false},
      {digits, "number out of range at line 1 column 10000", true},
      {negative, "number out of range at line 1 column 10001", true},
  };
  for (const auto& c : cases) {
    Reader r(c.text);
    Value v;
    const bool ok = r.read_value(v) && r.finish();
    EXPECT_EQ(ok ? std::string("<ok>") : r.error_text(), c.read) << c.text.substr(0, 20);
    Reader skipper(c.text);
    EXPECT_EQ(skipper.skip_value() && skipper.finish(), c.skips) << c.text.substr(0, 20);
  }
  EXPECT_EQ(parse_json(quoted).value().as_string().size(), fifty_mb.size());
  // A one followed by a 9999-digit fraction of zeros is still read as exactly 1.0; a long fraction
  // does not overflow.
  EXPECT_EQ(parse_json("1." + digits.substr(1)).value().as_f64(), 1.0);
  Reader wrong_type(quoted);
  bool flag = false;
  ASSERT_FALSE(wrong_type.read_bool(flag));
  const std::string& message = wrong_type.error_text();
  EXPECT_EQ(message.size(), fifty_mb.size() + 69);
  EXPECT_EQ(message.substr(0, 26), "invalid type: string \"tttt");
  const std::string_view tail = "tttt\", expected a boolean at line 1 column 52428802";
  EXPECT_EQ(message.substr(message.size() - tail.size()), tail);
}

// Integers that fit u64 become UInt, negative ones that fit i64 become Int, and anything else,
// including "-0", becomes Float. Underflow quietly becomes zero with its sign kept, while overflow
// is an error.
TEST(ReaderNumbers, Classification) {
  auto v = [](const char* t) { return parse_json(t).value(); };
  EXPECT_EQ(v("0").kind(), Kind::UInt);
  EXPECT_EQ(v("-0").kind(), Kind::Float);
  EXPECT_TRUE(std::signbit(v("-0").as_f64()));
  EXPECT_EQ(v("1.0").kind(), Kind::Float);
  EXPECT_EQ(v("5e0").kind(), Kind::Float);
  EXPECT_EQ(v("5E+0").kind(), Kind::Float);
  EXPECT_EQ(v("-5").kind(), Kind::Int);
  EXPECT_EQ(v("18446744073709551615").as_u64(), std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(v("18446744073709551616").kind(), Kind::Float);
  EXPECT_EQ(v("18446744073709551616").as_f64(), 18446744073709551616.0);
  EXPECT_EQ(v("-9223372036854775808").as_i64(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(v("-9223372036854775808").kind(), Kind::Int);
  EXPECT_EQ(v("-9223372036854775809").kind(), Kind::Float);
  EXPECT_EQ(v("1e-400").as_f64(), 0.0);
  EXPECT_FALSE(std::signbit(v("1e-400").as_f64()));
  EXPECT_TRUE(std::signbit(v("-1e-400").as_f64()));
  EXPECT_EQ(v("0e999999999999").as_f64(), 0.0);
  EXPECT_EQ(v("1.7976931348623157e308").as_f64(), std::numeric_limits<double>::max());
  EXPECT_EQ(v("4.9e-324").as_f64(), std::numeric_limits<double>::denorm_min());
  EXPECT_EQ(v("0.1").as_f64(), 0.1);
  // 401 digits stand for 1e400, which is out of range at column 401. The first 301 digits stand
  // for exactly 1e300.
  std::string long_integer(401, '0');
  long_integer[0] = '1';
  EXPECT_EQ(v(long_integer.substr(0, 301).c_str()).as_f64(), 1e300);
  EXPECT_EQ(error_of(long_integer), "number out of range at line 1 column 401");
  EXPECT_EQ(error_of("1e99999999999999999999"), "number out of range at line 1 column 22");
  EXPECT_EQ(v("1e-99999999999999999999").as_f64(), 0.0);
  // The 401 fractional digits and the exponent 400 are combined before scaling, so 1e-401 * 1e400
  // yields 0.1 without underflowing in between.
  EXPECT_EQ(v(("0." + std::string(400, '0') + "1e400").c_str()).as_f64(), 0.1);
}

TEST(ReaderValues, StringsAndEscapes) {
  // The helper assumes each text parses and holds a string; .value() is applied directly.
  auto s = [](const char* t) { return std::string(parse_json(t).value().as_string()); };
  EXPECT_EQ(s(R"("a\"b\\c\/d\b\f\n\r\t")"), "a\"b\\c/d\b\f\n\r\t");
  EXPECT_EQ(s(R"("\u00fc\u20AC\ud83d\ude00\u0000")"), std::string("\xc3\xbc\xe2\x82\xac\xf0\x9f\x98\x80\0", 10));
  EXPECT_EQ(s("\"B\xc3\xbcro \xf0\x9f\x98\x80\""), "B\xc3\xbcro \xf0\x9f\x98\x80");
  EXPECT_EQ(s("\"\x7f\""), "\x7f");
}

// Strings are scanned several bytes at a time: whatever ends a run of plain
// bytes must be found at every place of a word, with the same result.
TEST(ReaderValues, StringRunsEndAtEveryPlace) {
  // Run lengths 0 to 19 put the ending byte at every offset of a multi-byte word. The error column
  // is k + 2: the opening quote, k plain bytes, then the offending byte. EOF comes after k + 1
  // bytes.
  for (std::size_t k = 0; k < 20; ++k) {
    const std::string run(k, 'a');
    const std::string col = std::to_string(k + 2);
    struct Case {
      std::string text;
      std::string result;  // the string read, or the error
    } cases[] = {
        {"\"" + run + "\" ", run},
        {"\"" + run + "\\n\"", run + "\n"},
        {"\"" + run + "\xc3\xa4" + run + "\"", run + "\xc3\xa4" + run},
        {"\"" + run + "\x7f\"", run + "\x7f"},
        {"\"" + run + "\x01\"", std::string(rared::json::syntax::kControlCharacter) + " at line 1 column " + col},
        {"\"" + run + "\x1f\"", std::string(rared::json::syntax::kControlCharacter) + " at line 1 column " + col},
        {"\"" + run + "\xff\"", "invalid unicode code point at line 1 column " + col},
        {"\"" + run, "EOF while parsing a string at line 1 column " + std::to_string(k + 1)},
    };
    for (const Case& c : cases) {
      auto v = parse_json(c.text);
      EXPECT_EQ(v.ok() ? v->as_string() : v.error(), c.result) << k << ": " << c.text;
    }
  }
}

TEST(ReaderValues, ObjectsSortAndRepeatedKeysReplace) {
  // Object keys are stored sorted, and a repeated key keeps its last value. So "b" ends as 2 and
  // moves after "a".
  Value v = parse_json(R"( { "b" : 1 , "a" : [ true , null , "x" ] , "b" : 2 } )").value();
  EXPECT_EQ(rared::json::value_to_json_text(v, false, false), R"({"a":[true,null,"x"],"b":2})");

  // Objects of one shape after another, of the same size with other keys, and
  // with a key repeated: each sorted on its own terms.
  v = parse_json(R"([{"b":1,"a":2},{"b":3,"a":4},{"x":1,"a":0},{"b":5,"b":6},{"b":7,"a":8},{"b":9,"b":10}])").value();
  EXPECT_EQ(rared::json::value_to_json_text(v, false, false),
            R"([{"a":2,"b":1},{"a":4,"b":3},{"a":0,"x":1},{"b":6},{"a":8,"b":7},{"b":10}])");

  std::string wide = "{";
  // The keys k169 down to k100 are written in descending order, and then k100 is repeated. That
  // gives 70 distinct keys, with the repeat replacing the first k100, which sorts first.
  for (int i = 69; i >= 0; --i) wide += "\"k" + std::to_string(100 + i) + "\":" + std::to_string(i) + ",";
  wide += R"("k100":"last"})";
  v = parse_json(wide).value();
  EXPECT_EQ(v.as_object().size(), 70u);
  EXPECT_EQ(v.as_object().begin()->second, Value("last"));
}

// Each document is written compact and pretty and then checked two ways: nlohmann::json must see
// the same data as in the source text, and reading the written text back must give an equal Value.
TEST(ReaderValues, AgreesWithOracleOnWriterRoundTrip) {
  const char* docs[] = {
      R"({"a":[1,-2,3.5,-0.0,1e300,"\u00e9\ud83d\ude00"],"b":{"c":null,"d":false,"e":{}},"f":[]})",
      R"([[[[["deep"]]]],{"k":"v\n\t\"q\""}])",
      R"("just a string")",
      R"(12345678901234567890)",
  };
  for (const char* d : docs) {
    Value v = parse_json(d).value();
    for (bool pretty : {false, true}) {
      std::string text = rared::json::value_to_json_text(v, pretty, false);
      EXPECT_EQ(nlohmann::json::parse(text), nlohmann::json::parse(d)) << text;
      EXPECT_EQ(parse_json(text).value(), v);
    }
  }
}

TEST(ReaderPositions, ErrorLineAndColumn) {
  Reader r("{\n  \"a\": 1,\n  \"b\": x\n}");
  Value v;
  EXPECT_FALSE(r.read_value(v));
  EXPECT_EQ(r.message(), "expected value");
  EXPECT_EQ(r.error_text(), "expected value at line 3 column 8");
}

}  // namespace

namespace {

// Sample document mixing every kind of value, escapes, raw multi-byte text, nested empty
// containers and an exponent with a sign.
const char* kSampleDocument =
    "{\n  \"a\": [1, -2, 3.5e-3, -0, true, false, null],\n  \"b\": {\"c\": \"x\\u00e9\\ud83d\\ude00\\n\", \"d\": []},\n"
    "  \"\xc3\xa9\": \"B\xc3\xbcro \xf0\x9f\x98\x80\", \"e\": [[{}], {\"f\": 1E+2}]\n}";

// Every proper prefix of a valid document must fail with an EOF message placed exactly at the cut.
// The expected line and column are recomputed from the prefix: the number of newlines plus one,
// and the number of bytes after the last newline.
TEST(ReaderTruncation, EveryPrefixEndsWithAnEofMessageAtTheEnd) {
  const std::string doc = kSampleDocument;
  ASSERT_TRUE(parse_json(doc).ok());
  for (std::size_t n = 0; n < doc.size(); ++n) {
    const std::string prefix = doc.substr(0, n);
    Reader r(prefix);
    Value v;
    ASSERT_FALSE(r.read_value(v) && r.finish()) << n;
    EXPECT_EQ(r.message().rfind("EOF while parsing", 0), 0u) << n << ": " << r.message();
    std::size_t nl = prefix.rfind('\n');
    std::size_t line = 1 + static_cast<std::size_t>(std::count(prefix.begin(), prefix.end(), '\n'));
    const std::size_t column = nl == std::string::npos ? n : n - nl - 1;
    EXPECT_EQ(r.error_text(), r.message() + " at line " + std::to_string(line) + " column " + std::to_string(column))
        << n;
    Reader skipper(prefix);
    EXPECT_FALSE(skipper.skip_value() && skipper.finish()) << n;
    // Passing over the cut text ends as reading it does, except in a number
    // cut short, which passing over knows only as an invalid number.
    if (skipper.message() != "invalid number") {
      // The comparison is made only when passing over did not stop on a number cut short.
      EXPECT_EQ(skipper.error_text(), r.error_text()) << n;
    }
  }
}

// 20000 damaged copies of the sample must each either read or fail with a non-empty message whose
// column does not exceed the text length. Any text that reads must also pass over.
TEST(ReaderMutation, DamagedTextNeverCrashes) {
  const std::string doc = kSampleDocument;
  std::uint32_t rng_state = 12345;
  auto next = [&] {
    // Linear congruential step. The shift drops the low bits, which repeat on short cycles. The
    // fixed seed makes every run identical.
    rng_state = rng_state * 1664525u + 1013904223u;
    return rng_state >> 8;
  };
  // sizeof replacements - 1 leaves out the terminating NUL of the literal, so NUL is never
  // inserted.
  const char replacements[] = "{}[],:\"\\-+.eE0123456789tfnu \x01\x80\xff";
  for (int i = 0; i < 20000; ++i) {
    std::string text = doc;
    // Each copy gets one to three edits: replacing, erasing or inserting one byte.
    for (int k = 0, edits = 1 + static_cast<int>(next() % 3); k < edits; ++k) {
      std::size_t at = next() % text.size();
      switch (next() % 3) {
        case 0:
          text[at] = replacements[next() % (sizeof replacements - 1)];
          break;
        case 1:
          text.erase(at, 1);
          break;
        default:
          text.insert(at, 1, replacements[next() % (sizeof replacements - 1)]);
          break;
      }
      // Erasing could empty the text, and the next next() % text.size() would then divide by zero.
      if (text.empty()) text.push_back('x');
    }
    Reader r(text);
    Value v;
    bool ok = r.read_value(v) && r.finish();
    if (!ok) {
      EXPECT_FALSE(r.message().empty());
      const std::string located = r.error_text();
      EXPECT_LE(std::stoul(located.substr(located.rfind(' ') + 1)), text.size());
    }
    Reader skipper(text);
    bool skipped = skipper.skip_value() && skipper.finish();
    if (ok) {
      EXPECT_TRUE(skipped) << text;
    }
  }
}

}  // namespace
