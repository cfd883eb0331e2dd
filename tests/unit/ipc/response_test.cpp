// Reply lines: reading them, turning them into results or errors, and the
// error record's printed form and exit codes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ipc/error.h"
#include "ipc/response.h"
#include "json/writer.h"

namespace rared::ipc {
namespace {

// Builds the list part of the unknown-code message by walking kErrorCodeNames in declaration
// order, wrapping each name in backticks and putting ", " before every name but the first; two
// names `a` and `b` would give "one of `a`, `b`".
std::string all_codes_listed() {
  std::string s = "one of ";
  for (std::size_t i = 0; i < kErrorCodeCount; ++i) {
    if (i) s += ", ";
    s.append("`").append(kErrorCodeNames[i]).append("`");
  }
  return s;
}

TEST(ErrorCode, NamesOrderAndExitCodes) {
  // Only these four codes have their exit codes listed by name; the loop below requires that every
  // code from index 4 of kAllErrorCodes onward maps to 1.
  const std::vector<std::pair<ErrorCode, int>> expected = {
      {ErrorCode::not_running, 3}, {ErrorCode::timeout, 4}, {ErrorCode::busy, 1}, {ErrorCode::usage, 2}};
  for (auto [code, exit] : expected) EXPECT_EQ(exit_code(code), exit) << error_code_name(code);
  // This starts at index 4, so it holds only while the four codes listed above are not among those
  // later entries with an exit code other than 1.
  for (std::size_t i = 4; i < kErrorCodeCount; ++i) EXPECT_EQ(exit_code(kAllErrorCodes[i]), 1);
  EXPECT_EQ(error_code_name(ErrorCode::version_mismatch), "version_mismatch");
  EXPECT_EQ(error_code_name(ErrorCode::internal), "internal");
  // Pins the enum's underlying value as well as its name, so inserting or reordering codes ahead
  // of internal fails here.
  EXPECT_EQ(static_cast<int>(ErrorCode::internal), 16);
  // Each name reads back as its code, exactly: another case or nothing at all is no code.
  const auto read_code = [](std::string_view name) -> std::optional<ErrorCode> {
    // Parses a complete failure reply with NAME spliced in as the code; any parse failure becomes
    // nullopt, and a successful parse is assumed to carry an error record.
    auto reply =
        deserialize_response_json(R"({"ok":false,"error":{"code":")" + std::string(name) + R"(","message":"m"}})");
    if (!reply) return std::nullopt;
    return reply->error->code;
  };
  for (std::size_t i = 0; i < kErrorCodeCount; ++i) {
    // Each name must parse back to the code at the same index, and the owned-string form must
    // equal the same name, so the two tables have to stay aligned.
    EXPECT_EQ(read_code(kErrorCodeNames[i]), kAllErrorCodes[i]);
    EXPECT_EQ(error_code_to_owned_string(kAllErrorCodes[i]), json::Value(std::string(kErrorCodeNames[i])));
  }
  // Matching is case-sensitive and exact: a differently cased name and the empty name are both
  // rejected by the parser rather than mapped to a default.
  EXPECT_EQ(read_code("Usage"), std::nullopt);
  EXPECT_EQ(read_code(""), std::nullopt);
}

TEST(IpcErrorValue, MembersOnlyWhenSet) {
  IpcError bare = make_error(ErrorCode::fence_not_found, "no fence");
  // A record built by make_error sets only code and message, so its printed object has just those
  // two members.
  EXPECT_EQ(json::value_to_json_text(ipc_error_to_json_value(bare), false, false),
            R"({"code":"fence_not_found","message":"no fence"})");
  IpcError full = bare;
  full.hint = "run fence list";
  full.details = json::Value::object();
  full.details->set("candidates", json::Value::array({"a", "b"}));
  // Once hint and details are set they appear too; the expected text lists the members as code,
  // details, hint, message.
  EXPECT_EQ(
      json::value_to_json_text(ipc_error_to_json_value(full), false, false),
      R"({"code":"fence_not_found","details":{"candidates":["a","b"]},"hint":"run fence list","message":"no fence"})");
  IpcError empty_hint = bare;
  // An empty hint still counts as set: it is printed as "" rather than left out, so only nullopt
  // omits the member.
  empty_hint.hint = "";
  EXPECT_EQ(json::value_to_json_text(ipc_error_to_json_value(empty_hint), false, false),
            R"({"code":"fence_not_found","hint":"","message":"no fence"})");
}

// Reading a reply line that succeeds.
struct GoodReply {
  // The whole reply line handed to deserialize_response_json.
  std::string text;
  // Fields in order ok, result, error, warning; the parsed reply must equal this value exactly.
  Response expected;
};

TEST(ReadResponse, Accepted) {
  // Shared expectation for the cases whose error is internal with message "x" and no hint or
  // details.
  IpcError err = make_error(ErrorCode::internal, "x");
  IpcError detailed{ErrorCode::ambiguous_fence, "two", std::string("pick one"), json::Value::array({1})};
  // The cases show the reader's leniencies: an error alongside ok true is kept, explicit nulls
  // equal absent members, unknown members are skipped at any position, a code may be written as an
  // object keyed by its name, and both reply and error may be positional arrays with trailing
  // elements left out.
  std::vector<GoodReply> cases = {
      {R"({"ok":true})", {true, std::nullopt, std::nullopt, std::nullopt}},
      {R"({"ok":true,"result":[1,2],"warning":"w"})", {true, json::Value::array({1, 2}), std::nullopt, "w"}},
      {R"({"ok":true,"result":null,"warning":null,"error":null})", {true, std::nullopt, std::nullopt, std::nullopt}},
      {R"({"ok":true,"error":{"code":"internal","message":"x"}})", {true, std::nullopt, err, std::nullopt}},
      {R"({"extra":{"deep":[1,{"a":null}]},"ok":false,"error":{"message":"x","code":"internal","more":1}})",
       {false, std::nullopt, err, std::nullopt}},
      {R"({"ok":false,"error":{"code":{"internal":null},"message":"x","hint":null,"details":null}})",
       {false, std::nullopt, err, std::nullopt}},
      {R"({"ok":false,"error":{"code":"ambiguous_fence","message":"two","hint":"pick one","details":[1]}})",
       {false, std::nullopt, detailed, std::nullopt}},
      {R"({"ok":false,"error":["ambiguous_fence","two","pick one",[1]]})",
       {false, std::nullopt, detailed, std::nullopt}},
      {R"({"ok":false,"error":["internal","x"]})", {false, std::nullopt, err, std::nullopt}},
      {R"([true])", {true, std::nullopt, std::nullopt, std::nullopt}},
      {R"([false,null,["internal","x"],"w"])", {false, std::nullopt, err, "w"}},
      {" \t{\"ok\":true} ", {true, std::nullopt, std::nullopt, std::nullopt}},
      {R"({"ok":true,"result":{"title":"\u00e9"}})",
       {true, json::Value(json::Object{{"title", "é"}}), std::nullopt, std::nullopt}},
  };
  // 200 levels of nesting are fine inside a skipped member, although the same depth under result
  // is rejected in the failing cases.
  const std::string deep = std::string(200, '[') + std::string(200, ']');
  cases.push_back({R"({"skipped":)" + deep + R"(,"ok":true})", {true, std::nullopt, std::nullopt, std::nullopt}});
  std::string objects;
  // 100000 nested objects, closed below, exercise skipping without recursion trouble.
  for (int i = 0; i < 100000; ++i) objects += R"({"a":)";
  objects += "1" + std::string(100000, '}');
  const std::string arrays = std::string(100000, '[') + std::string(100000, ']');
  // A 10000-digit number is accepted when skipped but rejected as out of range when it is the
  // result.
  const std::string digits = "1" + std::string(9999, '0');
  for (const std::string* skipped : {&arrays, static_cast<const std::string*>(&objects), &digits}) {
    cases.push_back({R"({"ok":true,"skipped":)" + *skipped + "}", {true, std::nullopt, std::nullopt, std::nullopt}});
  }
  // 50 << 20 is 52428800 bytes, so a single string of that size must pass through as the result
  // unchanged.
  const std::string fifty_mb(50 << 20, 'r');
  cases.push_back(
      {R"({"ok":true,"result":")" + fifty_mb + "\"}", {true, json::Value(fifty_mb), std::nullopt, std::nullopt}});
  for (const GoodReply& c : cases) {
    // Only the first 80 characters go into the trace, so the multi-megabyte inputs do not flood
    // the failure output.
    SCOPED_TRACE(c.text.substr(0, 80));
    auto r = deserialize_response_json(c.text);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(*r, c.expected);
  }
}

struct BadReply {
  std::string text;
  // The exact error text expected, including the line and column where reading stopped.
  std::string message;
};

TEST(ReadResponse, RejectedWithMessageAndPosition) {
  // Columns count characters consumed; for instance, the prefix {"ok":true,"result":1 is 21
  // characters and the other 9999 digits bring the stop to column 10020, while the unterminated
  // 52428800-byte string ends at 20 + 1 + 52428800 = 52428821.
  const std::vector<BadReply> cases = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"nope", "expected ident at line 1 column 2"},
      {"7", "invalid type: integer `7`, expected struct Response at line 1 column 1"},
      {R"("ok")", R"(invalid type: string "ok", expected struct Response at line 1 column 4)"},
      {R"({"ok":true,"ok":true})", "duplicate field `ok` at line 1 column 15"},
      {R"({"result":1})", "missing field `ok` at line 1 column 12"},
      {"[]", "invalid length 0, expected struct Response with 4 elements at line 1 column 2"},
      {"[true,null,null,null,5]", "trailing characters at line 1 column 22"},
      {R"({"ok":1})", "invalid type: integer `1`, expected a boolean at line 1 column 7"},
      {R"({"ok":true,"warning":5})", "invalid type: integer `5`, expected a string at line 1 column 22"},
      {R"({"ok":true} x)", "trailing characters at line 1 column 13"},
      {R"({"extra":[1,],"ok":true})", "trailing comma at line 1 column 13"},
      {R"({"extra":{"a":1,},"ok":true})", "trailing comma at line 1 column 17"},
      {R"({"extra":{"a":1,)", "EOF while parsing a value at line 1 column 16"},
      {R"({"extra":[{"a":1},)", "EOF while parsing a value at line 1 column 18"},
      {R"({"ok":false,"error":{"code":{)", "EOF while parsing an object at line 1 column 29"},
      {R"({"ok":"yes"})", R"(invalid type: string "yes", expected a boolean at line 1 column 11)"},
      {R"({"ok":[true]})", "invalid type: sequence, expected a boolean at line 1 column 12"},
      {R"({"ok":false,"error":{"code":"nope","message":"m"}})",
       "unknown variant `nope`, expected " + all_codes_listed() + " at line 1 column 34"},
      {R"({"ok":false,"error":{"code":3,"message":"m"}})", "expected value at line 1 column 29"},
      {R"({"ok":false,"error":{"message":"m"}})", "missing field `code` at line 1 column 35"},
      {R"({"ok":false,"error":{}})", "missing field `code` at line 1 column 22"},
      {R"({"ok":false,"error":{"code":"usage"}})", "missing field `message` at line 1 column 36"},
      {R"({"ok":false,"error":[]})", "invalid length 0, expected struct IpcError with 4 elements at line 1 column 22"},
      {R"({"ok":false,"error":["usage"]})",
       "invalid length 1, expected struct IpcError with 4 elements at line 1 column 29"},
      {R"({"ok":false,"error":"usage"})",
       R"(invalid type: string "usage", expected struct IpcError at line 1 column 27)"},
      {R"({"ok":false,"error":{"code":"usage","message":"m","hint":1}})",
       "invalid type: integer `1`, expected a string at line 1 column 58"},
      {R"({"ok":true,"result":)" + std::string(200, '['), "recursion limit exceeded at line 1 column 147"},
      {R"({"ok":true,"result":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
       "recursion limit exceeded at line 1 column 147"},
      {R"({"ok":true,"result":1)" + std::string(9999, '0') + "}", "number out of range at line 1 column 10020"},
      {R"({"ok":true,"result":")" + std::string(50 << 20, 'r'), "EOF while parsing a string at line 1 column 52428821"},
  };
  // Both the 200-bracket and the 100000-bracket inputs stop at column 147, so the depth limit ends
  // reading at a fixed point however long the input is.
  for (const BadReply& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    auto r = deserialize_response_json(c.text);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), c.message);
  }
}

TEST(ResponseToResult, Success) {
  auto plain = response_to_result(Response{true, std::nullopt, std::nullopt, std::nullopt});
  ASSERT_TRUE(plain.ok());
  // With ok true and no result the value is a default json::Value, not an error.
  EXPECT_EQ(plain->value, json::Value());
  EXPECT_EQ(plain->warning, std::nullopt);
  auto with_error = response_to_result(
      Response{true, json::Value::array({1, 2}), make_error(ErrorCode::internal, "x"), std::string("w")});
  ASSERT_TRUE(with_error.ok());
  EXPECT_EQ(with_error->value, json::Value::array({1, 2}));
  EXPECT_EQ(with_error->warning, "w");
}

TEST(ResponseToResult, FailureWithoutDetails) {
  // ok false without an error record becomes a fixed internal error; the result and warning
  // supplied here are dropped.
  auto r = response_to_result(Response{false, json::Value(1), std::nullopt, std::string("w")});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error(), make_error(ErrorCode::internal, "Rariverid reported a failure without details"));
}

TEST(ResponseToResult, OlderAppHintRule) {
  // The replacement hint that the cases expect for a usage error whose message begins with the
  // lowercase phrase "unknown variant".
  const std::string older = "The running Rariverid is older than this CLI and lacks this command; update the app";
  struct Case {
    ErrorCode code;
    std::string message;
    std::optional<std::string> hint;
    std::optional<std::string> expected_hint;
  };
  // The cases show that the phrase is matched case-sensitively, that an existing hint is
  // overwritten even when it mentions being older, that the message "x unknown variant y" keeps
  // its hint, and that any other code such as invalid_value never gets the replacement hint.
  const std::vector<Case> cases = {
      {ErrorCode::usage, "unknown variant `items.planMove`, expected one of ...", std::nullopt, older},
      {ErrorCode::usage, "x unknown variant y", std::string("the app is older; update"), "the app is older; update"},
      {ErrorCode::usage, "unknown variant `a`", std::string("Older app"), older},
      {ErrorCode::usage, "unknown variant `a`", std::string("check the docs"), older},
      {ErrorCode::usage, "Unknown Variant `a`", std::string("keep"), "keep"},
      {ErrorCode::usage, "Unknown variant `a`", std::nullopt, std::nullopt},
      {ErrorCode::invalid_value, "unknown variant `a`", std::nullopt, std::nullopt},
      {ErrorCode::invalid_value, "unknown variant `a`", std::string("keep"), "keep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    IpcError e{c.code, c.message, c.hint, json::Value::array({"d"})};
    // The result and warning passed here must not affect the error; code, message and details
    // always come through unchanged.
    auto r = response_to_result(Response{false, json::Value(5), e, std::string("dropped")});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().code, c.code);
    EXPECT_EQ(r.error().message, c.message);
    EXPECT_EQ(r.error().hint, c.expected_hint);
    EXPECT_EQ(r.error().details, json::Value::array({"d"}));
  }
}

}  // namespace
}  // namespace rared::ipc
