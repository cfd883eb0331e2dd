// rule add's condition list and rule import's text decoding.

#include <gtest/gtest.h>

#include <ostream>

#include "cli/commands/rule_input.h"

namespace rared::cli {
namespace {

using core::Cond;
using core::StrOp;
using core::TypeCategory;

// build_rule_conditions emits ext, type, the five name tests, glob, folders-only and files-only,
// then appends the --json conditions. The order of the fields set here does not change that.
TEST(RuleConditions, FixedOrderWhateverTheOptionOrder) {
  RuleAddArgs args;
  args.json = R"([{"cond":"idleDays","value":{"min":30}}])";
  args.files_only = true;
  args.folders_only = true;
  args.glob = "*.tmp";
  args.name_is = "a";
  args.ends_with = "b";
  args.starts_with = "c";
  args.name_not_contains = "d";
  args.name_contains = "e";
  // Type words are trimmed and matched case-insensitively. Duplicates are kept, so Programs
  // appears twice.
  args.types = {" Programs ", "PROGRAMS", "music"};
  // Blank entries are dropped. The others are trimmed, lowered and given one leading dot: " PDF"
  // becomes ".pdf", while ".Docx" keeps its single dot as ".docx".
  args.ext = {" PDF", ".Docx", "", "  "};
  auto conds = build_rule_conditions(args);
  ASSERT_TRUE(conds.ok()) << conds.error().message;
  const std::vector<Cond> want = {
      Cond{Cond::Ext{{".pdf", ".docx"}}},
      Cond{Cond::Type{{TypeCategory::Programs, TypeCategory::Programs, TypeCategory::Music}}},
      Cond{Cond::Name{StrOp::Contains, "e"}},
      Cond{Cond::Name{StrOp::NotContains, "d"}},
      Cond{Cond::Name{StrOp::StartsWith, "c"}},
      Cond{Cond::Name{StrOp::EndsWith, "b"}},
      Cond{Cond::Name{StrOp::Is, "a"}},
      Cond{Cond::Glob{"*.tmp"}},
      Cond{Cond::FoldersOnly{}},
      Cond{Cond::FilesOnly{}},
      Cond{Cond::IdleDays{30}},
  };
  EXPECT_EQ(*conds, want);
}

// Unlike type words, extensions are lowered beyond ASCII. The capital sigma in the last position
// comes out in its final lowercase form.
TEST(RuleConditions, ExtensionsLowerEveryLetter) {
  RuleAddArgs args;
  // Ä, a final capital sigma, an extension already starting with a dot.
  args.ext = {"\xC3\x84pfel", "\xCE\x9F\xCE\xA3", ".TXT"};
  auto conds = build_rule_conditions(args);
  ASSERT_TRUE(conds.ok());
  EXPECT_EQ(*conds, (std::vector<Cond>{Cond{Cond::Ext{{".\xC3\xA4pfel", ".\xCE\xBF\xCF\x82", ".txt"}}}}));
}

// Each case gives the error code and the exact message. Extensions that are all blank and an empty
// --json array both count as no condition at all.
TEST(RuleConditions, Failures) {
  struct Case {
    const char* name;
    RuleAddArgs args;
    ipc::ErrorCode code;
    std::string message;
  };
  const Case cases[] = {
      {"nothing", RuleAddArgs{}, ipc::ErrorCode::usage, "rule add needs at least one condition"},
      {"only empty extensions", RuleAddArgs{.ext = {"", " "}}, ipc::ErrorCode::usage,
       "rule add needs at least one condition"},
      {"empty json array", RuleAddArgs{.json = " [ ] "}, ipc::ErrorCode::usage,
       "rule add needs at least one condition"},
      // ASCII-only lowering: an Ä in a type word stays and does not match.
      {"unknown type as typed", RuleAddArgs{.types = {"music", " Pr\xC3\x84grams "}}, ipc::ErrorCode::invalid_value,
       "unknown --type  Pr\xC3\x84grams "},
      {"empty type", RuleAddArgs{.types = {"music", ""}}, ipc::ErrorCode::invalid_value, "unknown --type "},
      // A bad --type wins over a bad --json.
      {"type before json", RuleAddArgs{.types = {"x"}, .json = "nope"}, ipc::ErrorCode::invalid_value,
       "unknown --type x"},
      {"json trailing", RuleAddArgs{.json = "[] x"}, ipc::ErrorCode::invalid_value,
       "--json is not an array of Cond objects: trailing characters at line 1 column 4"},
  };
  // A failing case is named in the output and the loop does not stop there, so every case is
  // reported.
  for (const Case& c : cases) {
    auto conds = build_rule_conditions(c.args);
    ASSERT_FALSE(conds.ok()) << c.name;
    EXPECT_EQ(conds.error().code, c.code) << c.name;
    EXPECT_EQ(conds.error().message, c.message) << c.name;
  }
}

// "folder" is refused because only the plural "folders" is listed. The error has no hint, and its
// details list the allowed names in this order.
TEST(RuleConditions, UnknownTypeListsTheAllowedNames) {
  auto type = parse_type_category("folder");
  ASSERT_FALSE(type.ok());
  EXPECT_FALSE(type.error().hint.has_value());
  json::Value allowed = json::Value::array(
      {"programs", "folders", "documents", "images", "music", "video", "archives", "shortcuts", "installers"});
  json::Value details = json::Value::object();
  details.set("allowed", allowed);
  EXPECT_EQ(type.error().details, details);
}

// An object where an array is expected fails with the parser's "invalid type: map" text behind the
// fixed prefix, and the hint points to the Cond schema.
TEST(RuleConditions, BadJsonHasTheSchemaHint) {
  auto conds = build_rule_conditions(RuleAddArgs{.json = R"({"cond":"glob","value":"*"})"});
  ASSERT_FALSE(conds.ok());
  EXPECT_EQ(conds.error().code, ipc::ErrorCode::invalid_value);
  EXPECT_TRUE(conds.error().message.starts_with("--json is not an array of Cond objects: invalid type: map"))
      << conds.error().message;
  EXPECT_EQ(conds.error().hint, "See `rared-avi describe --schema Cond`");
}

// message is compared only for failing cases. Successful rows leave it empty.
struct DecodeCase {
  const char* name;
  std::string bytes;
  std::optional<std::string> text;  // nullopt: fails
  std::string message;
};

// Failing parameters are printed by name instead of as raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DecodeImport : public ::testing::TestWithParam<DecodeCase> {};

// decode_import_text drops a UTF-8 BOM, refuses UTF-16 and invalid UTF-8, and uses the file name
// in its messages. Every failure has invalid_value, one hint and no details.
TEST_P(DecodeImport, Decodes) {
  const DecodeCase& c = GetParam();
  auto text = decode_import_text(c.bytes, "rules.json");
  if (c.text) {
    ASSERT_TRUE(text.ok()) << text.error().message;
    EXPECT_EQ(*text, *c.text);
  } else {
    ASSERT_FALSE(text.ok());
    EXPECT_EQ(text.error().code, ipc::ErrorCode::invalid_value);
    EXPECT_EQ(text.error().message, c.message);
    EXPECT_EQ(text.error().hint, "Save the file as UTF-8 (PowerShell: `| Set-Content -Encoding utf8`)");
    EXPECT_FALSE(text.error().details.has_value());
  }
}

// Every UTF-16 detection, by mark or by zero bytes, produces this one message.
const std::string utf16_message = "rules.json is UTF-16 encoded; the CLI reads UTF-8";

// Either two-byte mark alone means UTF-16. Without a mark, "ab\0d" has 1 zero in 4 bytes, which
// reaches a quarter, so it is refused. "abc\0de" has 1 in 6 and passes through with the zero kept.
// UTF-8 errors give the byte index counted from after any dropped BOM.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeImport,
    ::testing::Values(DecodeCase{"empty", "", "", ""}, DecodeCase{"plain", "{}", "{}", ""},
                      DecodeCase{"bom_dropped", "\xEF\xBB\xBF{}", "{}", ""},
                      DecodeCase{"only_bom", "\xEF\xBB\xBF", "", ""},
                      DecodeCase{"two_byte_le_mark", "\xFF\xFE", std::nullopt, utf16_message},
                      DecodeCase{"two_byte_be_mark", "\xFE\xFF", std::nullopt, utf16_message},
                      DecodeCase{"le_with_mark", std::string("\xFF\xFE{\0}\0", 6), std::nullopt, utf16_message},
                      DecodeCase{"le_without_mark", std::string("{\0}\0", 4), std::nullopt, utf16_message},
                      // A quarter of zero bytes is enough from four bytes on.
                      DecodeCase{"quarter_zeros", std::string("ab\0d", 4), std::nullopt, utf16_message},
                      DecodeCase{"fewer_zeros", std::string("abc\0de", 6), std::string("abc\0de", 6), ""},
                      // Below four bytes only the mark counts.
                      DecodeCase{"three_zero_bytes", std::string(3, '\0'), std::string(3, '\0'), ""},
                      DecodeCase{"bad_lead", "{\xFF}", std::nullopt,
                                 "rules.json is not valid UTF-8: invalid utf-8 sequence of 1 bytes from index 1"},
                      DecodeCase{"bad_continuation", "ab\xC3(", std::nullopt,
                                 "rules.json is not valid UTF-8: invalid utf-8 sequence of 1 bytes from index 2"},
                      DecodeCase{"truncated", "ab\xE2\x82", std::nullopt,
                                 "rules.json is not valid UTF-8: incomplete utf-8 byte sequence from index 2"},
                      DecodeCase{"surrogate", "\xED\xA0\x80", std::nullopt,
                                 "rules.json is not valid UTF-8: invalid utf-8 sequence of 1 bytes from index 0"},
                      // The index counts after a dropped mark.
                      DecodeCase{"after_bom", "\xEF\xBB\xBF\xC0\x80", std::nullopt,
                                 "rules.json is not valid UTF-8: invalid utf-8 sequence of 1 bytes from index 0"}),
    [](const auto& info) { return std::string(info.param.name); });

// The source name is put before the parser's text as given (here "-"), with the validation_failed
// code and a hint naming the expected shape.
TEST(RuleImportShape, Error) {
  const ipc::IpcError e = rule_import_shape_error("-", "EOF while parsing a value at line 1 column 0");
  EXPECT_EQ(e.code, ipc::ErrorCode::validation_failed);
  EXPECT_EQ(e.message, "- is not a RuleSet: EOF while parsing a value at line 1 column 0");
  EXPECT_EQ(e.hint, "Expected the shape of `rared-avi rule list` / `describe --schema RuleSet`");
}

}  // namespace
}  // namespace rared::cli
