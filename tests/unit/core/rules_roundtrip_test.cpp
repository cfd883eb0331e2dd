/*
 * Builds rule sets that cover each condition kind with edge values, writes them with write_json,
 * and reads them back. It requires equal values and byte-identical rewritten text. Condition lists
 * are checked the same way through to_json_text and parse_cond_list_json. A table of accepted
 * alternative input forms then pins the single canonical text each form is written as, including
 * several id spellings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/rules_reader.h"

namespace {

using namespace rared::core;
using rared::json::Uuid;
using rared::json::write_json;

Uuid uuid_of(std::uint8_t n) {
  Uuid u;
  // Bytes n*31+i cut to eight bits. Because 31 is odd, n*31 mod 256 differs for every n below 256,
  // so the first byte alone tells those ids apart.
  for (std::size_t i = 0; i < u.bytes.size(); ++i) u.bytes[i] = static_cast<std::uint8_t>(n * 31 + i);
  return u;
}

// Enabled for even n. The target is inbox when n is a multiple of 3, and otherwise a fence with id
// uuid_of(n+100), so the sets mix both targets and both flags.
Rule rule(std::uint8_t n, std::vector<Cond> all_of, Class c = Class::Custom) {
  Rule r;
  r.id = uuid_of(n);
  r.name = "rule " + std::to_string(n);
  r.enabled = n % 2 == 0;
  r.target = n % 3 == 0 ? Target::inbox() : Target::fence_id(uuid_of(n + 100));
  r.all_of = std::move(all_of);
  r.priority_class = c;
  return r;
}

std::vector<RuleSet> rule_sets() {
  std::vector<RuleSet> sets;
  sets.push_back(RuleSet{});  // inbox default, no rules

  RuleSet every_kind;
  every_kind.default_target = Target::fence_id(uuid_of(7));
  every_kind.keep_updated = true;
  // Repeats inside a list, empty strings, quotes and backslashes, absent and extreme sizeMb bounds
  // including -0.0 and a min above its max, weekday and time values past a real week or day, the
  // full u32 range and an empty allOf must all come back unchanged.
  every_kind.list = {
      rule(1, {Cond{Cond::Type{{TypeCategory::Programs, TypeCategory::Installers, TypeCategory::Programs}}}},
           Class::Type),
      rule(2, {Cond{Cond::Ext{{".pdf", ".PDF", ""}}}, Cond{Cond::ExactName{{"desktop.ini", "a\"b\\c"}}}}, Class::Name),
      rule(3, {Cond{Cond::Name{StrOp::Contains, "report"}}, Cond{Cond::Name{StrOp::NotContains, "draft"}},
               Cond{Cond::Name{StrOp::StartsWith, "IMG_"}}, Cond{Cond::Name{StrOp::EndsWith, ".bak"}},
               Cond{Cond::Name{StrOp::Is, "Report.pdf"}}}),
      rule(4, {Cond{Cond::Glob{"*.tmp"}}, Cond{Cond::ShortcutTarget{StrOp::Is, "C:\\Games\\x.exe"}}}, Class::Target),
      rule(5, {Cond{Cond::FoldersOnly{}}, Cond{Cond::FilesOnly{}}, Cond{Cond::FoldersOnly{}}}),
      rule(6,
           {Cond{Cond::SizeMb{}}, Cond{Cond::SizeMb{std::nullopt, 500.0}}, Cond{Cond::SizeMb{0.5, std::nullopt}},
            Cond{Cond::SizeMb{1e300, 1e-7}}, Cond{Cond::SizeMb{-0.0, 0.1}}, Cond{Cond::SizeMb{900.0, 10.0}}},
           Class::Time),
      rule(7, {Cond{Cond::CreatedTime{2000, 0}}, Cond{Cond::CreatedTime{1439, 65535}}}),
      rule(8, {Cond{Cond::CreatedWeekday{{0, 6, 7, 200, 255}}}, Cond{Cond::CreatedWeekday{}}}),
      rule(9, {Cond{Cond::Origin{Origin::UserDesktop}}, Cond{Cond::Origin{Origin::PublicDesktop}},
               Cond{Cond::Origin{Origin::Namespace}}}),
      rule(10, {Cond{Cond::IdleDays{0}}, Cond{Cond::IdleDays{4294967295u}}}),
      rule(11, {}),
  };
  // An empty template stays a present empty string, distinct from the absent template of the other
  // rules.
  every_kind.list[0].template_ = "";
  every_kind.list[1].template_ = "documents";
  // UTF-8 text with a tab and a newline, which JSON output has to escape and the reader has to
  // restore.
  every_kind.list[2].name = "\xE6\x96\x87\xE6\xA1\xA3 \xF0\x9F\x93\x81 tab\t nl\n";
  sets.push_back(every_kind);

  RuleSet duplicates;
  // Two identical rules, ids included, remain two entries.
  duplicates.list = {rule(12, {}), rule(12, {})};
  sets.push_back(duplicates);
  return sets;
}

// Reading back must give an equal set, and writing that set again must give the same bytes, so
// nothing is lost or reordered in a round trip.
TEST(RulesRoundTrip, WrittenRuleSetsReadBack) {
  for (const RuleSet& set : rule_sets()) {
    std::string text;
    write_json(text, set);
    auto back = parse_rule_set_json(text);
    ASSERT_TRUE(back.ok()) << back.error() << "\n" << text;
    EXPECT_EQ(*back, set) << text;
    std::string again;
    write_json(again, *back);
    EXPECT_EQ(again, text);
  }
}

TEST(RulesRoundTrip, ConditionListsReadBack) {
  for (const RuleSet& set : rule_sets()) {
    for (const Rule& r : set.list) {
      // Each rule's condition list alone, as the array that parse_cond_list_json reads.
      const std::string array = rared::json::to_json_text(r.all_of);
      auto back = parse_cond_list_json(array);
      ASSERT_TRUE(back.ok()) << back.error() << "\n" << array;
      EXPECT_EQ(*back, r.all_of);
    }
  }
}

// Accepted input forms and the form they are written in.
TEST(RulesRoundTrip, AcceptedFormsAreWrittenCanonically) {
  struct Case {
    const char* input;
    const char* written;
  };
  const Case conds[] = {
      {R"([{"cond":"foldersOnly"}])", R"({"cond":"foldersOnly"})"},
      {R"([{"cond":"foldersOnly","value":null}])", R"({"cond":"foldersOnly"})"},
      {R"([{"value":null,"cond":"foldersOnly"}])", R"({"cond":"foldersOnly"})"},
      {R"([["foldersOnly",null]])", R"({"cond":"foldersOnly"})"},
      {R"([{"cond":"name","value":{"op":"is","value":"Report.pdf"}}])",
       R"({"cond":"name","value":{"op":"is","value":"Report.pdf"}})"},
      {R"([{"value":{"value":"Report.pdf","op":"is"},"cond":"name"}])",
       R"({"cond":"name","value":{"op":"is","value":"Report.pdf"}})"},
      {R"([{"x":1,"value":{"op":{"is":null},"value":"Report.pdf","y":[]},"z":{},"cond":"name","w":2}])",
       R"({"cond":"name","value":{"op":"is","value":"Report.pdf"}})"},
      {R"([{"value":{"op":{"is":{}},"value":"Report.pdf"},"cond":"name"}])",
       R"({"cond":"name","value":{"op":"is","value":"Report.pdf"}})"},
      {R"([["name",{"value":"Report.pdf","op":{"is":null}}]])",
       R"({"cond":"name","value":{"op":"is","value":"Report.pdf"}})"},
      {R"([{"cond":"sizeMb","value":{}}])", R"({"cond":"sizeMb","value":{"min":null,"max":null}})"},
      {R"([{"cond":"sizeMb","value":{"max":500}}])", R"({"cond":"sizeMb","value":{"min":null,"max":500.0}})"},
      {R"([{"value":{"min":null,"max":5e-1},"cond":"sizeMb"}])", R"({"cond":"sizeMb","value":{"min":null,"max":0.5}})"},
      {R"([{"cond":"idleDays","value":{"min":30,"max":90}}])", R"({"cond":"idleDays","value":{"min":30}})"},
      {R"([{"cond":"createdWeekday","value":[7,0]}])", R"({"cond":"createdWeekday","value":[7,0]})"},
      {R"([{"cond":"createdTime","value":{"to_min":0,"from_min":1500}}])",
       R"({"cond":"createdTime","value":{"from_min":1500,"to_min":0}})"},
      {R"([{"value":["programs",{"installers":null},{"music":{}}],"cond":"type"}])",
       R"({"cond":"type","value":["programs","installers","music"]})"},
      {R"([{"cond":"type","value":["programs",{"installers":null}]}])",
       R"({"cond":"type","value":["programs","installers"]})"},
      {R"([{"cond":"origin","value":{"namespace":null}}])", R"({"cond":"origin","value":"namespace"})"},
      {R"([{"value":{"namespace":null},"cond":"origin"}])", R"({"cond":"origin","value":"namespace"})"},
      {R"([{"value":{"publicDesktop":{}},"cond":{"origin":null}}])", R"({"cond":"origin","value":"publicDesktop"})"},
      {R"([{"cond":"ext","value":["A\u00e9\n"]}])", "{\"cond\":\"ext\",\"value\":[\"A\xC3\xA9\\n\"]}"},
  };
  for (const auto& c : conds) {
    auto list = parse_cond_list_json(c.input);
    ASSERT_TRUE(list.ok()) << c.input << ": " << list.error();
    ASSERT_EQ(list->size(), 1u) << c.input;
    std::string out;
    // One condition written on its own, without the surrounding list.
    write_json(out, list->front());
    EXPECT_EQ(out, c.written) << c.input;
  }

  // Ids in every accepted text form, targets in the object form, and the
  // extra members of `rule list` output.
  const char* listed = R"( {
    "defaultTarget": {"inbox": null},
    "keepUpdated": false,
    "list": [
      {"allOf": [], "enabled": true, "id": "0123456789ABCDEF0123456789ABCDEF", "index": 0, "name": "a",
       "priorityClass": {"custom": null}, "target": {"fence": "{01234567-89ab-cdef-0123-456789ABCDEF}"},
       "targetTitle": "Docs"},
      ["urn:uuid:01234567-89ab-cdef-0123-456789abcdef", "b", false, "inbox", [], "target"],
      ["01234567-89AB-CDEF-0123-456789ABCDEF", "c", false, "inbox", [], "name", null],
      ["01234567-89ab-cdef-0123-456789abcdef", "d", false, "inbox", [], "time", ""]
    ]
  }
  )";
  // Bare 32-digit hex, braces, a urn:uuid: prefix and either letter case all read as the same id.
  // The extra members index and targetTitle are dropped. The six-element array form leaves the
  // template absent, as a null template does.
  auto set = parse_rule_set_json(listed);
  ASSERT_TRUE(set.ok()) << set.error();
  std::string out;
  write_json(out, *set);
  const std::string id = R"("01234567-89ab-cdef-0123-456789abcdef")";
  // Every id is written lowercase and hyphenated. Priority classes and the inbox target are
  // written as strings, a fence as an object. Only rule d writes a template, its empty string.
  EXPECT_EQ(out,
            R"({"defaultTarget":"inbox","keepUpdated":false,"list":[)"
            R"({"id":)" +
                id + R"(,"name":"a","enabled":true,"target":{"fence":)" + id +
                R"(},"allOf":[],"priorityClass":"custom"},)"
                R"({"id":)" +
                id +
                R"(,"name":"b","enabled":false,"target":"inbox","allOf":[],"priorityClass":"target"},)"
                R"({"id":)" +
                id +
                R"(,"name":"c","enabled":false,"target":"inbox","allOf":[],"priorityClass":"name"},)"
                R"({"id":)" +
                id +
                R"(,"name":"d","enabled":false,"target":"inbox","allOf":[],"priorityClass":"time","template":""}]})");
}

}  // namespace
