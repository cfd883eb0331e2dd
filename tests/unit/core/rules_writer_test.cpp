/*
 * Checks the exact JSON text that write_json produces for every condition form and for a whole
 * rule set, covering number edge cases, string escaping and optional fields. uuid_of gives
 * deterministic UUIDs and cond_text serialises one condition to a string for comparison.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/rules.h"

namespace {

using namespace rared::core;
using rared::json::Uuid;
using rared::json::write_json;

// Deterministic UUID whose byte i is n + 17*i modulo 256. For n = 1 the bytes run 01, 12, 23, ...,
// and the last, 1 + 255 = 256, wraps to 00, giving "01122334-4556-6778-899a-abbccddeef00".
Uuid uuid_of(std::uint8_t n) {
  Uuid u;
  for (std::size_t i = 0; i < u.bytes.size(); ++i) u.bytes[i] = static_cast<std::uint8_t>(n + i * 17);
  return u;
}

// Serialises one condition into a fresh string, so each case is checked on its own output alone.
std::string cond_text(const Cond& c) {
  std::string out;
  write_json(out, c);
  return out;
}

// Every condition form with its exact text, including an empty list, an empty string operand and
// values the schema's ranges would not allow.
TEST(RulesWriter, ConditionForms) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    Cond cond;
    const char* expected;
  };
  // The sizeMb cases show that NaN and both infinities are written as null, that a min larger than
  // max is kept as given, and that 1e16 comes out in exponent form; createdWeekday values above 6
  // and repeats are written unchanged.
  const Case cases[] = {
      {{Cond::Type{{TypeCategory::Programs, TypeCategory::Installers}}},
       R"({"cond":"type","value":["programs","installers"]})"},
      {{Cond::Type{}}, R"({"cond":"type","value":[]})"},
      {{Cond::Ext{{".pdf", ".PDF"}}}, R"({"cond":"ext","value":[".pdf",".PDF"]})"},
      {{Cond::ExactName{{"a b"}}}, R"({"cond":"exactName","value":["a b"]})"},
      {{Cond::Name{StrOp::Is, "Report.pdf"}}, R"({"cond":"name","value":{"op":"is","value":"Report.pdf"}})"},
      {{Cond::Name{StrOp::NotContains, ""}}, R"({"cond":"name","value":{"op":"notContains","value":""}})"},
      {{Cond::Glob{"*.tmp"}}, R"({"cond":"glob","value":"*.tmp"})"},
      {{Cond::ShortcutTarget{StrOp::StartsWith, "C:\\Games"}},
       R"({"cond":"shortcutTarget","value":{"op":"startsWith","value":"C:\\Games"}})"},
      {{Cond::FoldersOnly{}}, R"({"cond":"foldersOnly"})"},
      {{Cond::FilesOnly{}}, R"({"cond":"filesOnly"})"},
      {{Cond::SizeMb{}}, R"({"cond":"sizeMb","value":{"min":null,"max":null}})"},
      {{Cond::SizeMb{std::nullopt, 500.0}}, R"({"cond":"sizeMb","value":{"min":null,"max":500.0}})"},
      {{Cond::SizeMb{0.5, 0.25}}, R"({"cond":"sizeMb","value":{"min":0.5,"max":0.25}})"},
      {{Cond::SizeMb{nan, inf}}, R"({"cond":"sizeMb","value":{"min":null,"max":null}})"},
      {{Cond::SizeMb{-inf, 1e16}}, R"({"cond":"sizeMb","value":{"min":null,"max":1e+16}})"},
      {{Cond::CreatedTime{2000, 65535}}, R"({"cond":"createdTime","value":{"from_min":2000,"to_min":65535}})"},
      {{Cond::CreatedWeekday{{0, 9, 200, 0}}}, R"({"cond":"createdWeekday","value":[0,9,200,0]})"},
      {{Cond::Origin{Origin::PublicDesktop}}, R"({"cond":"origin","value":"publicDesktop"})"},
      {{Cond::Origin{Origin::Namespace}}, R"({"cond":"origin","value":"namespace"})"},
      {{Cond::IdleDays{4294967295u}}, R"({"cond":"idleDays","value":{"min":4294967295}})"},
  };
  // One EXPECT per case, so every mismatching form is reported, not only the first.
  for (const auto& c : cases) EXPECT_EQ(cond_text(c.cond), c.expected);
}

// Members come out in declaration order, and the optional template only when it holds a value.
TEST(RulesWriter, RuleSetInDeclarationOrder) {
  RuleSet set;
  // With base 0xA0, byte 6 is 0xA0 + 102 = 0x106, which wraps to 06, and byte 7 wraps to 17; that
  // is the "0617" in the expected text.
  set.default_target = Target::fence_id(uuid_of(0xA0));
  set.keep_updated = true;
  Rule plain;
  plain.id = uuid_of(1);
  plain.name = "Quote\" back\\ tab\t nl\n ctl\x01 \xE6\x96\x87\xE6\xA1\xA3 \xF0\x9F\x93\x81";
  plain.enabled = true;
  plain.target = Target::inbox();
  plain.priority_class = Class::Custom;
  Rule templated;
  // The writer does not reject duplicate ids; both rules are written with the same id.
  templated.id = plain.id;
  templated.name = std::string(1, 't');
  templated.enabled = false;
  templated.target = Target::fence_id(uuid_of(2));
  templated.all_of = {Cond{Cond::FoldersOnly{}}, Cond{Cond::FoldersOnly{}}};
  templated.priority_class = Class::Target;
  // An empty template string is still written as "template":"", whereas plain, whose template was
  // never set, gets no "template" key at all.
  templated.template_ = "";
  set.list = {plain, templated};

  std::string out;
  write_json(out, set);
  EXPECT_EQ(out,
            R"({"defaultTarget":{"fence":"a0b1c2d3-e4f5-0617-2839-4a5b6c7d8e9f"},"keepUpdated":true,"list":[)"
            R"({"id":"01122334-4556-6778-899a-abbccddeef00","name":"Quote\" back\\ tab\t nl\n ctl\u0001 文档 📁",)"
            R"("enabled":true,"target":"inbox","allOf":[],"priorityClass":"custom"},)"
            R"({"id":"01122334-4556-6778-899a-abbccddeef00","name":"t","enabled":false,)"
            R"("target":{"fence":"02132435-4657-6879-8a9b-acbdcedff001"},)"
            R"("allOf":[{"cond":"foldersOnly"},{"cond":"foldersOnly"}],"priorityClass":"target","template":""}]})");

  std::string empty;
  // A default-constructed RuleSet writes inbox as its default target, false for keepUpdated and an
  // empty list.
  write_json(empty, RuleSet{});
  EXPECT_EQ(empty, R"({"defaultTarget":"inbox","keepUpdated":false,"list":[]})");
}

}  // namespace
