/*
 * Drives parse_rule_set_json and parse_cond_list_json with malformed and very large texts and
 * checks each exact error message. Every message gives the line and column of the character where
 * reading stopped. Tables of Fault pairs go through one loop per test, which demands a failure and
 * an identical message. Later tests drive a json::Reader by hand, opening arrays or an object
 * before handing it to json::read, to show that the caller shares the nesting budget and the read
 * position. Most cases pin down skipped unknown members, held values that arrive before their tag,
 * and the 128th nesting level that fails.
 */
#include "core/rules_reader.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace rared::core;

// A rule set text around one rule whose members are given.
std::string with_rule(const std::string& rule) {
  // The prefix before the rule is 52 characters long. So a rule text that ends at its own
  // character 60 reports column 112, as the missing `name` case does.
  return R"({"defaultTarget":"inbox","keepUpdated":true,"list":[)" + rule + "]}";
}
// A rule whose conditions are given.
std::string rule_with(const std::string& all_of, const std::string& extra = "") {
  // After an empty allOf, `,"priorityClass":` ends at character 115. With the 52 characters of
  // with_rule, that puts the priority class value at column 168: "4" there is reported at 168, and
  // the 8-character "Custom" at 175.
  return R"({"id":"00000000-0000-0000-0000-000000000001","name":"r","enabled":true,"target":"inbox","allOf":)" +
         all_of + R"(,"priorityClass":"type")" + extra + "}";
}

// S with the first FROM replaced by TO.
std::string subst(std::string s, std::string_view from, std::string_view to) {
  // FROM must occur in S, because when find returns npos, replace throws std::out_of_range. The
  // text of rule_with holds `"type"` and the id tail only once each, so the intended member is the
  // one replaced.
  return s.replace(s.find(from), from.size(), to);
}

// One malformed input and the whole error text its parse must give, position included.
struct Fault {
  std::string text;
  std::string error;
};

// A rule set is read either as an object with defaultTarget, keepUpdated and list, or as a
// three-element array in that order; a rule is likewise an object or an array. Values are checked
// as they are read, so the first fault in the text is reported even when required members are
// missing too, as in the defaultTarget cases that never reach list. A target is the string "inbox"
// or an object with exactly one member: inbox with null, or fence with a UUID string.
TEST(RulesReader, RuleSetFaults) {
  // The id with its quotes, 38 characters.
  const std::string id = R"("00000000-0000-0000-0000-000000000001")";
  const Fault cases[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"  \n ", "EOF while parsing a value at line 2 column 1"},
      {R"({"defaultTarget":"inbox","keepUpdated":true})", "missing field `list` at line 1 column 44"},
      {"{\n  \"list\": [],\n  \"keepUpdated\": false\n}", "missing field `defaultTarget` at line 4 column 1"},
      {R"(["inbox",false,[]] x)", "trailing characters at line 1 column 20"},
      {R"(["inbox",false])", "invalid length 2, expected struct RuleSet with 3 elements at line 1 column 15"},
      {R"(["inbox",false,[],1])", "trailing characters at line 1 column 19"},
      {R"(["inbox",false,[],])", "trailing comma at line 1 column 19"},
      {"5", "invalid type: integer `5`, expected struct RuleSet at line 1 column 1"},
      {R"({"defaultTarget":"inbox","keepUpdated":"yes","list":[]})",
       "invalid type: string \"yes\", expected a boolean at line 1 column 44"},
      {R"({"defaultTarget":"inbox","keepUpdated":true,"list":{}})",
       "invalid type: map, expected a sequence at line 1 column 53"},
      // Targets.
      {R"({"defaultTarget":"desktop"})", "unknown variant `desktop`, expected `inbox` or `fence` at line 1 column 26"},
      {R"({"defaultTarget":"Inbox"})", "unknown variant `Inbox`, expected `inbox` or `fence` at line 1 column 24"},
      {R"({"defaultTarget":"fence"})", "invalid type: unit variant, expected newtype variant at line 1 column 24"},
      {R"({"defaultTarget":{"fence":"Downloads"}})",
       "UUID parsing failed: invalid character: found `o` at 2 at line 1 column 37"},
      {R"({"defaultTarget":{"fence":7}})",
       "invalid type: integer `7`, expected a formatted UUID string at line 1 column 27"},
      {R"({"defaultTarget":{"inbox":1}})", "invalid type: integer `1`, expected unit at line 1 column 27"},
      {R"({"defaultTarget":{"title":null}})",
       "unknown variant `title`, expected `inbox` or `fence` at line 1 column 25"},
      {R"({"defaultTarget":{}})", "expected value at line 1 column 19"},
      {R"({"defaultTarget":{"inbox":null,"fence":null}})", "expected value at line 1 column 30"},
      {R"({"defaultTarget":0})", "expected value at line 1 column 18"},
      {R"({"defaultTarget":{)", "EOF while parsing an object at line 1 column 18"},
      {R"({"defaultTarget":{ )", "EOF while parsing an object at line 1 column 19"},
      // Unknown members are well-formed JSON or fail with the reader's own message.
      {R"({"x":[1,],"defaultTarget":"inbox","keepUpdated":true,"list":[]})", "trailing comma at line 1 column 9"},
      {R"({"x":{"a":1,},"defaultTarget":"inbox","keepUpdated":true,"list":[]})", "trailing comma at line 1 column 13"},
      {R"({"defaultTarget":"inbox","zz":{"a":1,)", "EOF while parsing a value at line 1 column 37"},
      {R"({"defaultTarget":"inbox","zz":[1,)", "EOF while parsing a value at line 1 column 33"},
      // Rules.
      {with_rule(R"({"id":)" + id + R"(,"enabled":true})"), "missing field `name` at line 1 column 112"},
      {with_rule(R"({"id":)" + id + R"(,"id":)" + id + "}"), "duplicate field `id` at line 1 column 101"},
      {with_rule(R"([)" + id + R"(,"n",true,"inbox",[]])"),
       "invalid length 5, expected struct Rule with 7 elements at line 1 column 112"},
      {with_rule(R"([)" + id + R"(,"n",true,"inbox",[],"type",null,1])"), "trailing characters at line 1 column 125"},
      {with_rule(subst(rule_with("[]"), R"("type")", R"("Custom")")),
       "unknown variant `Custom`, expected one of `target`, `type`, `name`, `time`, `custom` at line 1 column 175"},
      {with_rule(subst(rule_with("[]"), R"("type")", "4")), "expected value at line 1 column 168"},
      {with_rule(subst(rule_with("[]"), R"("type")", R"({"custom":1})")),
       "invalid type: integer `1`, expected unit at line 1 column 178"},
      {with_rule(rule_with("[]", R"(,"template":5)")),
       "invalid type: integer `5`, expected a string at line 1 column 186"},
      {with_rule(subst(rule_with("[]"), "0000-000000000001", "0000-00000000000g")),
       "UUID parsing failed: invalid character: found `g` at 36 at line 1 column 96"},
  };
  // Every case must fail with a message that matches to the character. The input is streamed so
  // that a failure names its case.
  for (const auto& c : cases) {
    auto r = parse_rule_set_json(c.text);
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error(), c.error) << c.text;
  }
}

// Conditions are adjacently tagged: an object with a `cond` tag and a `value` in either order, or
// a two-element array of tag and value. A unit kind takes no value or null, and a struct kind
// takes only an object. When the tag comes first, the value is read in place, and a bad operator
// or origin fails with "expected value" at that token. When the value comes first, it is held and
// decoded after the tag, and the same fault reads "expected string or map" at a later column.
TEST(RulesReader, ConditionFaults) {
  // Integer kinds are range-checked against their width (u32 days, u8 weekdays, u16 minutes), and
  // a floating literal such as 30.0 is refused where an integer is needed, while sizeMb bounds
  // take f64.
  const Fault cases[] = {
      {"[", "EOF while parsing a list at line 1 column 1"},
      {"[5]", "invalid type: integer `5`, expected adjacently tagged enum Cond at line 1 column 2"},
      {"{}", "invalid type: map, expected a sequence at line 1 column 2"},
      {R"({"a":[1,{}]})", "invalid type: map, expected a sequence at line 1 column 12"},
      {R"([{"cond":{)", "EOF while parsing an object at line 1 column 10"},
      {R"([{"cond":"glob","value":"a","u":[1,]}])", "trailing comma at line 1 column 36"},
      {R"([{"cond":"glob","value":"a","u":{"a":1,}}])", "trailing comma at line 1 column 40"},
      {R"([{"u":[1,],"cond":"glob","value":"a"}])", "trailing comma at line 1 column 10"},
      {R"([{"cond":"glob","value":"a","u":{"a":1,)", "EOF while parsing a value at line 1 column 39"},
      {R"([{"cond":"glob","value":"a","u":[1,)", "EOF while parsing a value at line 1 column 35"},
      {R"([{"value":[".pdf"]}])", "missing field `cond` at line 1 column 19"},
      {R"([{"cond":"ext"}])", "missing field `value` at line 1 column 15"},
      {R"([{"cond":"ext","cond":"ext"}])", "duplicate field `cond` at line 1 column 21"},
      {R"([{"value":1,"value":2,"cond":"glob"}])", "duplicate field `value` at line 1 column 19"},
      {R"([{"cond":"glob","value":"a","value":"b"}])", "duplicate field `value` at line 1 column 35"},
      {R"([{"cond":"Name","value":"x"}])",
       "unknown variant `Name`, expected one of `type`, `ext`, `exactName`, `name`, `glob`, `shortcutTarget`, "
       "`foldersOnly`, `filesOnly`, `sizeMb`, `createdTime`, `createdWeekday`, `origin`, `idleDays` at line 1 column "
       "15"},
      // Array form.
      {R"([["foldersOnly"]])", "invalid length 1, expected adjacently tagged enum Cond at line 1 column 16"},
      {R"([[]])", "invalid length 0, expected adjacently tagged enum Cond at line 1 column 3"},
      {R"([[1,"x"]])", "invalid type: integer `1`, expected variant identifier at line 1 column 3"},
      {R"([["glob","*.x",1]])", "trailing characters at line 1 column 16"},
      {R"([["foldersOnly",false]])",
       "invalid type: boolean `false`, expected unit variant Cond::FoldersOnly at line 1 column 21"},
      // Unit kinds.
      {R"([{"cond":"foldersOnly","value":true}])",
       "invalid type: boolean `true`, expected unit variant Cond::FoldersOnly at line 1 column 35"},
      {R"([{"value":{},"cond":"filesOnly"}])",
       "invalid type: map, expected unit variant Cond::FilesOnly at line 1 column 31"},
      // Struct variants: objects only.
      {R"([{"cond":"name","value":5}])",
       "invalid type: integer `5`, expected struct variant Cond::Name at line 1 column 25"},
      {R"([{"cond":"name","value":["is","x"]}])",
       "invalid type: sequence, expected struct variant Cond::Name at line 1 column 34"},
      {R"([{"value":["is","x"],"cond":"shortcutTarget"}])",
       "invalid type: sequence, expected struct variant Cond::ShortcutTarget at line 1 column 44"},
      {R"([{"cond":"name","value":{"value":"x"}}])", "missing field `op` at line 1 column 37"},
      {R"([{"cond":"name","value":{"op":"is"}}])", "missing field `value` at line 1 column 35"},
      {R"([{"cond":"name","value":{"op":"is","op":"is"}}])", "duplicate field `op` at line 1 column 39"},
      {R"([{"value":{"op":"is"},"cond":"name"}])", "missing field `value` at line 1 column 35"},
      // Operators: read in place or held.
      {R"([{"cond":"name","value":{"op":0,"value":"x"}}])", "expected value at line 1 column 31"},
      {R"([{"value":{"op":0,"value":"x"},"cond":"name"}])",
       "invalid type: integer `0`, expected string or map at line 1 column 44"},
      {R"([{"value":{"op":{},"value":"x"},"cond":"name"}])",
       "invalid value: map, expected map with a single key at line 1 column 45"},
      {R"([{"cond":"name","value":{"op":"equals","value":"x"}}])",
       "unknown variant `equals`, expected one of `contains`, `notContains`, `startsWith`, `endsWith`, `is` at line 1 "
       "column 38"},
      {R"([{"cond":"name","value":{"op":{"is":{}},"value":"x"}}])",
       "invalid type: map, expected unit at line 1 column 38"},
      // Numbers.
      {R"([{"cond":"sizeMb","value":{"min":true}}])", "invalid type: boolean `true`, expected f64 at line 1 column 37"},
      {R"([{"cond":"sizeMb","value":[1,2]}])",
       "invalid type: sequence, expected struct variant Cond::SizeMb at line 1 column 31"},
      {R"([{"cond":"idleDays","value":{"min":4294967296}}])",
       "invalid value: integer `4294967296`, expected u32 at line 1 column 45"},
      {R"([{"cond":"idleDays","value":{"min":30.0}}])",
       "invalid type: floating point `30.0`, expected u32 at line 1 column 39"},
      {R"([{"cond":"idleDays","value":{"max":90}}])", "missing field `min` at line 1 column 38"},
      {R"([{"cond":"createdWeekday","value":[1,256]}])",
       "invalid value: integer `256`, expected u8 at line 1 column 40"},
      {R"([{"cond":"createdWeekday","value":[-1]}])", "invalid value: integer `-1`, expected u8 at line 1 column 37"},
      {R"([{"cond":"createdTime","value":{"from_min":65536,"to_min":0}}])",
       "invalid value: integer `65536`, expected u16 at line 1 column 48"},
      {R"([{"cond":"createdTime","value":{"from_min":1}}])", "missing field `to_min` at line 1 column 45"},
      {R"([{"cond":"ext","value":[".pdf",1]}])", "invalid type: integer `1`, expected a string at line 1 column 32"},
      {R"([{"cond":"ext","value":".pdf"}])", "invalid type: string \".pdf\", expected a sequence at line 1 column 29"},
      {R"([{"cond":"type","value":["programs","apps"]}])",
       "unknown variant `apps`, expected one of `programs`, `folders`, `documents`, `images`, `music`, `video`, "
       "`archives`, `shortcuts`, `installers` at line 1 column 42"},
      // Origin, in place and held.
      {R"([{"cond":"origin","value":"UserDesktop"}])",
       "unknown variant `UserDesktop`, expected one of `userDesktop`, `publicDesktop`, `namespace` at line 1 column "
       "39"},
      {R"([{"cond":"origin","value":0}])", "expected value at line 1 column 27"},
      {R"([{"value":0,"cond":"origin"}])", "invalid type: integer `0`, expected string or map at line 1 column 27"},
      {R"([{"cond":"origin","value":{"namespace":{}}}])", "invalid type: map, expected unit at line 1 column 41"},
      {R"([{"cond":"origin","value":{"namespace":0}}])",
       "invalid type: integer `0`, expected unit at line 1 column 40"},
      {R"([{"value":{"namespace":0},"cond":"origin"}])",
       "invalid type: integer `0`, expected unit at line 1 column 41"},
      {R"([{"value":{},"cond":"origin"}])", "invalid value: map, expected map with a single key at line 1 column 28"},
      {R"([{"cond":"origin","value":{"namespace":null,"x":null}}])", "expected value at line 1 column 43"},
      {R"([{"value":{"namespace":null,"x":null},"cond":"origin"}])",
       "invalid value: map, expected map with a single key at line 1 column 53"},
      {R"([{"value":null,"cond":"origin"}])", "invalid type: null, expected string or map at line 1 column 30"},
  };
  // Each text must fail with exactly its listed message.
  for (const auto& c : cases) {
    auto r = parse_cond_list_json(c.text);
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error(), c.error) << c.text;
  }
}

// A value held before its tag is decoded member by member in text order, as
// the text reader would: repeats stay faults, and the first fault in the text
// is the one reported. Held errors sit just after the tag.
TEST(RulesReader, HeldOperandKeepsTextOrder) {
  // In the first case, the held object is 33 characters after the 10 of `[{"value":`. With
  // `,"cond":` and `"name"` added, the duplicate is reported at 10+33+8+6 = 57, the closing quote
  // of the tag.
  const Fault cases[] = {
      {R"([{"value":{"op":"is","op":"is","value":"x"},"cond":"name"}])", "duplicate field `op` at line 1 column 57"},
      {R"([{"value":{"op":"is","value":"x","value":"y"},"cond":"name"}])",
       "duplicate field `value` at line 1 column 59"},
      {R"([{"value":{"value":"x","op":"is","value":"x"},"cond":"shortcutTarget"}])",
       "duplicate field `value` at line 1 column 69"},
      {R"([{"value":{"min":1,"max":null,"min":2},"cond":"sizeMb"}])", "duplicate field `min` at line 1 column 54"},
      {R"([{"value":{"min":null,"min":null},"cond":"sizeMb"}])", "duplicate field `min` at line 1 column 49"},
      {R"([{"value":{"min":1,"min":1},"cond":"idleDays"}])", "duplicate field `min` at line 1 column 45"},
      {R"([{"value":{"from_min":1,"to_min":2,"from_min":3},"cond":"createdTime"}])",
       "duplicate field `from_min` at line 1 column 69"},
      // The first fault in text order wins.
      {R"([{"value":{"op":5,"op":"is","value":"x"},"cond":"name"}])",
       "invalid type: integer `5`, expected string or map at line 1 column 54"},
      {R"([{"value":{"op":"is","value":"x","op":5},"cond":"name"}])", "duplicate field `op` at line 1 column 54"},
      {R"([{"value":{"value":1,"op":"bad"},"cond":"name"}])",
       "invalid type: integer `1`, expected a string at line 1 column 46"},
      {R"([{"value":{"op":"bad","value":1},"cond":"name"}])",
       "unknown variant `bad`, expected one of `contains`, `notContains`, `startsWith`, `endsWith`, `is` at line 1 "
       "column 46"},
      {R"([{"value":{"to_min":70000,"from_min":-1},"cond":"createdTime"}])",
       "invalid value: integer `70000`, expected u16 at line 1 column 61"},
      {R"([{"value":{"from_min":-1,"to_min":70000},"cond":"createdTime"}])",
       "invalid value: integer `-1`, expected u16 at line 1 column 61"},
      {R"([{"value":{"max":"x","min":true},"cond":"sizeMb"}])",
       "invalid type: string \"x\", expected f64 at line 1 column 48"},
      // A held enumeration object with its name twice has two members.
      {R"([{"value":{"op":{"is":null,"is":null},"value":"x"},"cond":"name"}])",
       "invalid value: map, expected map with a single key at line 1 column 64"},
      {R"([{"value":{"namespace":null,"namespace":null},"cond":"origin"}])",
       "invalid value: map, expected map with a single key at line 1 column 61"},
  };
  // Each text must fail with exactly its listed message.
  for (const auto& c : cases) {
    auto r = parse_cond_list_json(c.text);
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error(), c.error) << c.text;
  }
}

// Unknown members repeated inside a held value are skipped rather than treated as duplicates. The
// held forms must equal the in-place forms: `{"is":{}}` reads as the operator is, and the held
// sizeMb, like the in-place one, has no min.
TEST(RulesReader, HeldOperandSkipsRepeatedUnknownMembers) {
  auto held = parse_cond_list_json(R"([{"value":{"x":1,"value":"a","x":[2],"op":{"is":{}}},"cond":"name"},)"
                                   R"({"value":{"max":2.5,"y":0,"y":0},"cond":"sizeMb"}])");
  auto in_place = parse_cond_list_json(
      R"([{"cond":"name","value":{"op":"is","value":"a"}},{"cond":"sizeMb","value":{"max":2.5}}])");
  ASSERT_TRUE(held.ok()) << held.error();
  ASSERT_TRUE(in_place.ok()) << in_place.error();
  // Compared as parsed values, so member order and skipped members in the text cannot matter.
  EXPECT_EQ(*held, *in_place);
}

TEST(RulesReader, NestingBudget) {
  // Skipped members take nothing from the budget, however deep.
  const std::string deep = std::string(200, '[') + std::string(200, ']');
  auto skipped = parse_cond_list_json(R"([{"cond":"foldersOnly","extra":)" + deep + "}]");
  EXPECT_TRUE(skipped.ok()) << skipped.error();
  auto skipped_set =
      parse_rule_set_json(R"({"x":)" + deep + R"(,"defaultTarget":"inbox","keepUpdated":true,"list":[]})");
  EXPECT_TRUE(skipped_set.ok());
  // A held value counts with everything inside it.
  auto held = parse_cond_list_json(R"([{"value":)" + deep + R"(,"cond":"ext"}])");
  ASSERT_FALSE(held.ok());
  // The list and the condition object take two levels, so the held value's 126th `[`, at column
  // 10+126 = 136, opens the 128th level.
  EXPECT_EQ(held.error(), "recursion limit exceeded at line 1 column 136");

  // 127 levels open at once are allowed, the 128th fails: list, cond, value
  // array take three levels under 124 outer arrays.
  auto nested = [](int outer) {
    // OUTER arrays wrapped around a list holding one ext condition with an empty value array.
    return std::string(outer, '[') + R"([{"cond":"ext","value":[]}])" + std::string(outer, ']');
  };
  // Opens the outer arrays on one Reader by hand, then lets json::read take the list from there,
  // so the hand-opened levels and the list's own levels draw on one budget. Returns "ok" or the
  // reader's error text.
  auto at_limit = [&](int outer) {
    const std::string text = nested(outer);
    rared::json::Reader r(text);
    for (int i = 0; i < outer; ++i) {
      r.peek();
      if (!r.begin_array()) return r.error_text();
      bool first = true, has = false;
      // Moves to the first element of the array just opened, which is the next array or the list.
      if (!r.next_element(first, has)) return r.error_text();
    }
    std::vector<Cond> list;
    return rared::json::read(r, list) ? std::string("ok") : r.error_text();
  };
  // 124 outer arrays plus the list, the condition and its value array make 127 open levels.
  EXPECT_EQ(at_limit(124), "ok");
  // With 125 outer arrays, the value's `[` is the 128th level, at column 125+23+1 = 149 after the
  // 23 characters of `[{"cond":"ext","value":`.
  EXPECT_EQ(at_limit(125), "recursion limit exceeded at line 1 column 149");
}

// The texts one after another, copied once.
std::string join(std::initializer_list<std::string_view> parts) {
  std::string out;
  // The sizes are summed first so that reserve allocates once and the 50 MiB part is appended
  // without the string regrowing.
  std::size_t size = 0;
  for (std::string_view p : parts) size += p.size();
  out.reserve(size);
  for (std::string_view p : parts) out += p;
  return out;
}

// Input far beyond any real rule set: refused by the budget or passed over
// without recursion, each with its own message.
TEST(RulesReader, HugeInput) {
  // Far more levels than the budget allows, so counting skipped values against it would make these
  // reads fail.
  constexpr int kLevels = 100000;
  const std::string arrays = std::string(kLevels, '[') + std::string(kLevels, ']');
  std::string objects;
  // Each level is the five characters `{"a":`, so the whole chain is 5*100000+1+100000 = 600001
  // characters.
  for (int i = 0; i < kLevels; ++i) objects += R"({"a":)";
  objects += "1" + std::string(kLevels, '}');
  // A 10000-digit integer, beyond every integer and double range.
  const std::string digits = "1" + std::string(9999, '0');
  // 50 << 20 is 52428800 characters of letters, used as one string value.
  const std::string text(50 << 20, 't');
  const std::string set_end = R"(,"defaultTarget":"inbox","keepUpdated":true,"list":[]})";
  struct Case {
    std::string text;
    std::string error;  // empty: reads
  };
  // Skipped members of any size read. The error positions follow from the text lengths: 5+100000
  // for the unclosed arrays, 600001 at the end of the object chain, and 18+52428800 for the
  // unterminated string. The bare arrays are read as the array form and fail at column 2, where
  // the second `[` stands for defaultTarget.
  const Case set_cases[] = {
      {R"({"x":)" + arrays + set_end, ""},
      {R"({"x":)" + objects + set_end, ""},
      {R"({"x":)" + digits + set_end, ""},
      {join({R"({"x":")", text, "\"", set_end}), ""},
      {R"({"x":)" + std::string(kLevels, '['), "EOF while parsing a list at line 1 column 100005"},
      {arrays, "expected value at line 1 column 2"},
      {objects, "missing field `defaultTarget` at line 1 column 600001"},
      {join({R"({"defaultTarget":")", text}), "EOF while parsing a string at line 1 column 52428818"},
  };
  for (const auto& c : set_cases) {
    auto r = parse_rule_set_json(c.text);
    // On failure, only the first 40 characters are streamed, keeping the huge texts out of the
    // log.
    EXPECT_EQ(r.ok() ? std::string() : r.error(), c.error) << c.text.substr(0, 40);
  }
  // Held values are decoded and counted, so the same deep texts fail at the 128th level: 10+126 =
  // 136 for arrays and 10+125*5+1 = 636 for objects. A too-long number fails at its own last
  // digit, 35+10000 or 18+10000, even when held. A deep element of an ext list is passed over to
  // its end, 24+199998 = 200022, before its type is reported.
  const Case cond_cases[] = {
      {R"([{"cond":"foldersOnly","x":)" + arrays + "}]", ""},
      {R"([{"cond":"foldersOnly","x":)" + objects + "}]", ""},
      {join({R"([{"cond":"glob","value":")", text, "\"}]"}), ""},
      {R"([{"value":)" + arrays + R"(,"cond":"ext"}])", "recursion limit exceeded at line 1 column 136"},
      {R"([{"value":)" + objects + R"(,"cond":"ext"}])", "recursion limit exceeded at line 1 column 636"},
      {R"([{"cond":"idleDays","value":{"min":)" + digits + "}}]", "number out of range at line 1 column 10035"},
      {R"([{"value":{"min":-)" + digits + R"(},"cond":"idleDays"}])", "number out of range at line 1 column 10018"},
      {R"([{"cond":"ext","value":)" + arrays + "}]",
       "invalid type: sequence, expected a string at line 1 column 200022"},
  };
  for (const auto& c : cond_cases) {
    auto r = parse_cond_list_json(c.text);
    EXPECT_EQ(r.ok() ? std::string() : r.error(), c.error) << c.text.substr(0, 40);
  }
}

TEST(RulesReader, RuleSetOnACallersReader) {
  // The configuration loader reads the member `rules` with its own reader: the
  // rule set shares the budget and the reader stands after the value.
  const std::string text = R"({"rules":["inbox",true,[]],"after":1})";
  rared::json::Reader r(text);
  r.peek();
  ASSERT_TRUE(r.begin_object());
  bool first = true, has = false;
  std::string_view key;
  ASSERT_TRUE(r.next_key(first, key, has));
  ASSERT_TRUE(r.colon());
  RuleSet set;
  // json::read continues on this reader from the value after the colon, here a rule set in array
  // form.
  ASSERT_TRUE(rared::json::read(r, set)) << r.error_text();
  EXPECT_TRUE(set.keep_updated);
  // offset() stands just past the rule set's closing bracket, and the rest of the caller's object
  // is left unread.
  EXPECT_EQ(text.substr(r.offset()), R"(,"after":1})");

  // A two-element rule set fails at its closing bracket, column 23, and the error is left on the
  // caller's reader.
  rared::json::Reader bad(R"({"rules":["inbox",true]})");
  bad.peek();
  ASSERT_TRUE(bad.begin_object());
  first = true;
  ASSERT_TRUE(bad.next_key(first, key, has));
  ASSERT_TRUE(bad.colon());
  EXPECT_FALSE(rared::json::read(bad, set));
  EXPECT_EQ(bad.error_text(), "invalid length 2, expected struct RuleSet with 3 elements at line 1 column 23");
}

}  // namespace
