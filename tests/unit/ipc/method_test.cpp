// Request lines: the exact bytes written for every method, and the envelope.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <set>
#include <string_view>
#include <utility>
#include <variant>
#include <string>
#include <vector>

#include "ipc/method.h"
#include "ipc/request.h"

namespace rared::ipc {
namespace {

using namespace methods;

// Pins the exact request line written for each IPC method and checks the method catalog against
// what the writer emits. every_method lists one case per Method alternative with its parameters
// set. expected_line rebuilds each line from the fixed envelope prefix, the name in kMethodNames
// at the variant index and the params text. Any change in field order, escaping or the envelope
// therefore shows up as a text difference. declared walks each method type's compile-time field
// table through for_each_field, and the catalog tests compare that table with the written lines
// and with the types' defaults.
std::string line_for(Method m, std::uint32_t timeout = 15000) {
  return request_line(Request{kProtocolVersion, timeout, std::move(m)});
}

// One condition with data and one without, so both condition shapes appear wherever rules carry
// conditions.
std::vector<core::Cond> sample_conds() {
  return {core::Cond{core::Cond::Ext{{".pdf"}}}, core::Cond{core::Cond::FoldersOnly{}}};
}

// Filling the id with 0x00, 0x11, … 0xFF gives the hyphenated form
// 00112233-4455-6677-8899-aabbccddeeff. That text shows the byte order in the expected output, and
// the same id doubles as the fence target.
core::RuleSet sample_rule_set() {
  json::Uuid id;
  for (std::size_t i = 0; i < 16; ++i) id.bytes[i] = static_cast<std::uint8_t>(i * 0x11);
  core::Rule rule;
  rule.id = id;
  rule.name = "Docs";
  rule.enabled = true;
  rule.target = core::Target::fence_id(id);
  rule.all_of = sample_conds();
  rule.priority_class = core::Class::Type;
  core::RuleSet set;
  set.default_target = core::Target::inbox();
  set.keep_updated = true;
  set.list = {rule};
  return set;
}

struct LineCase {
  Method method;
  std::string params;  // the text after "method":"NAME"; empty for none
};

// Matches line_for's default timeout of 15000 and protocol 1. Tests that pass another timeout
// spell out the whole expected line instead.
const std::string kPrefix = R"({"protocol":1,"timeoutMs":15000,"method":")";

// Every Method alternative must appear here, because the first test compares the number of
// distinct indices with kMethodCount. The Windows paths show that each backslash is doubled in the
// written text.
std::vector<LineCase> every_method() {
  return {
      {StatusGet{}, ""},
      {MonitorsList{}, ""},
      {FencesList{}, ""},
      {FencesGet{"inbox"}, R"({"fence":"inbox"})"},
      {ItemsList{"Work"}, R"({"fence":"Work"})"},
      {SettingsGet{"peek.enabled"}, R"({"path":"peek.enabled"})"},
      {RulesGet{}, ""},
      {SnapshotsList{}, ""},
      {FencesCreate{"Work", Rect{-1920, 0, 640, 480}, "M1", "C:\\Users\\me\\Docs"},
       R"({"title":"Work","rect":{"x":-1920,"y":0,"w":640,"h":480},"monitor":"M1","portal":"C:\\Users\\me\\Docs"})"},
      {FencesDelete{"abc123"}, R"({"fence":"abc123"})"},
      {FencesRename{"Work", "Play"}, R"({"fence":"Work","title":"Play"})"},
      {FencesSetBounds{"Work", Rect{10, 20, 300, 200}}, R"({"fence":"Work","rect":{"x":10,"y":20,"w":300,"h":200}})"},
      {FencesMoveToMonitor{"Work", "\\\\.\\DISPLAY2"}, R"({"fence":"Work","monitor":"\\\\.\\DISPLAY2"})"},
      {FencesSetOption{"Work", "tint", json::Value("#FF0000")}, R"({"fence":"Work","prop":"tint","value":"#FF0000"})"},
      {FencesFit{"Work"}, R"({"fence":"Work"})"},
      {FencesRoll{"Work", true}, R"({"fence":"Work","rolled":true})"},
      {FencesDockTop{"Work"}, R"({"fence":"Work"})"},
      {FencesMerge{"A", "B"}, R"({"fence":"A","into":"B"})"},
      {FencesDetach{"T"}, R"({"tab":"T"})"},
      {FencesSetVisible{false}, R"({"visible":false})"},
      {FencesOpenOptions{"Work"}, R"({"fence":"Work"})"},
      {ItemsMove{{"a.txt", "C:\\b.lnk"}, "Work"}, R"({"items":["a.txt","C:\\b.lnk"],"to":"Work"})"},
      {ItemsPlanMove{{"x"}, "inbox"}, R"({"items":["x"],"to":"inbox"})"},
      {ItemsRename{"a.txt", "b", true}, R"({"item":"a.txt","name":"b","keepExt":true})"},
      {SettingsPatch{"snapping.gapPx", json::Value(8)}, R"({"path":"snapping.gapPx","value":8})"},
      {RulesSet{sample_rule_set()},
       R"({"rules":{"defaultTarget":"inbox","keepUpdated":true,"list":[{"id":"00112233-4455-6677-8899-aabbccddeeff","name":"Docs","enabled":true,"target":{"fence":"00112233-4455-6677-8899-aabbccddeeff"},"allOf":[{"cond":"ext","value":[".pdf"]},{"cond":"foldersOnly"}],"priorityClass":"type"}]}})"},
      {RulesAdd{"Docs", "Work", {sample_conds()}, 2},
       R"({"name":"Docs","target":"Work","allOf":[{"cond":"ext","value":[".pdf"]},{"cond":"foldersOnly"}],"index":2})"},
      {RulesRemove{"0"}, R"({"rule":"0"})"},
      {RulesEnable{"Docs", false}, R"({"rule":"Docs","enabled":false})"},
      {RulesMove{"Docs", 3}, R"({"rule":"Docs","to":3})"},
      {RulesApply{true}, R"({"dryRun":true})"},
      {SnapshotsSave{"before"}, R"({"name":"before"})"},
      {SnapshotsRestore{"before"}, R"({"id":"before"})"},
      {SnapshotsDelete{"0f3a"}, R"({"id":"0f3a"})"},
      {ConfigExport{"C:\\out.json"}, R"({"path":"C:\\out.json"})"},
      {ConfigImport{"in.json"}, R"({"path":"in.json"})"},
      {BackupsList{}, ""},
      {BackupsRestore{"C:\\b\\config-2024.json"}, R"({"path":"C:\\b\\config-2024.json"})"},
      {PeekStart{}, ""},
      {PeekEnd{}, ""},
      {SettingsOpenUi{}, ""},
      {EventsSubscribe{"Work", std::vector<std::string>{"item.added", "fence.changed"}},
       R"({"fence":"Work","events":["item.added","fence.changed"]})"},
  };
}

// params is left out entirely when the case has none, and the line ends in one line feed. For
// StatusGet{} this gives kPrefix, then status.get", then }\n.
std::string expected_line(const Method& m, const std::string& params) {
  std::string s = kPrefix + std::string(kMethodNames[m.index()]) + "\"";
  if (!params.empty()) s += ",\"params\":" + params;
  return s + "}\n";
}

TEST(RequestLine, EveryMethodWritesItsExactLine) {
  std::set<std::size_t> covered;
  for (const LineCase& c : every_method()) {
    SCOPED_TRACE(std::string(kMethodNames[c.method.index()]));
    covered.insert(c.method.index());
    EXPECT_EQ(line_for(c.method), expected_line(c.method, c.params));
  }
  // The indices in the set are distinct, so this count proves that no alternative was skipped.
  EXPECT_EQ(covered.size(), kMethodCount);
}

TEST(RequestLine, LinesAreValidJsonAndEndInOneLineFeed) {
  for (const LineCase& c : every_method()) {
    std::string line = line_for(c.method);
    ASSERT_FALSE(line.empty());
    // The only line feed is the final one; a raw newline inside a string value would fail this
    // check.
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    EXPECT_EQ(line.find('\r'), std::string::npos);
    // The trailing line feed is cut off before parsing, so the parser sees one JSON object.
    auto parsed = nlohmann::json::parse(line.substr(0, line.size() - 1));
    EXPECT_EQ(parsed["method"], std::string(kMethodNames[c.method.index()]));
    // The written params member must appear exactly when the case expects parameter text.
    EXPECT_EQ(parsed.contains("params"), !c.params.empty());
  }
}

TEST(RequestLine, OptionalParameters) {
  struct Case {
    Method method;
    std::string params;
  };
  // A nullopt parameter is omitted, but a method with parameters still writes params, as {} when
  // every parameter is omitted. Empty strings, empty lists, false and zero are written because
  // they are set values. A default RuleSet writes defaultTarget inbox, and the largest uint64
  // index is written in full.
  const std::vector<Case> cases = {
      {FencesCreate{}, "{}"},
      {FencesCreate{std::nullopt, std::nullopt, "M2", std::nullopt}, R"({"monitor":"M2"})"},
      {FencesCreate{std::nullopt, Rect{1, 2, 3, 4}, "M2", std::nullopt},
       R"({"rect":{"x":1,"y":2,"w":3,"h":4},"monitor":"M2"})"},
      {ItemsList{}, "{}"},
      {SettingsGet{}, "{}"},
      {SettingsGet{""}, R"({"path":""})"},
      {EventsSubscribe{}, "{}"},
      {EventsSubscribe{std::nullopt, std::vector<std::string>{}}, R"({"events":[]})"},
      {ItemsMove{{}, "Work"}, R"({"items":[],"to":"Work"})"},
      {ItemsRename{"a", "b", false}, R"({"item":"a","name":"b","keepExt":false})"},
      {RulesApply{false}, R"({"dryRun":false})"},
      {RulesMove{"r", 0}, R"({"rule":"r","to":0})"},
      {RulesAdd{"n", "Work", sample_conds(), std::nullopt},
       R"({"name":"n","target":"Work","allOf":[{"cond":"ext","value":[".pdf"]},{"cond":"foldersOnly"}]})"},
      {RulesAdd{"n", "inbox", {}, 0}, R"({"name":"n","target":"inbox","allOf":[],"index":0})"},
      {RulesAdd{"n", "inbox", sample_conds(), 7},
       R"({"name":"n","target":"inbox","allOf":[{"cond":"ext","value":[".pdf"]},{"cond":"foldersOnly"}],"index":7})"},
      {RulesSet{core::RuleSet{}}, R"({"rules":{"defaultTarget":"inbox","keepUpdated":false,"list":[]}})"},
      {RulesMove{"r", std::numeric_limits<std::uint64_t>::max()}, R"({"rule":"r","to":18446744073709551615})"},
  };
  for (const Case& c : cases) {
    // The params text labels each case, since several cases share a method.
    SCOPED_TRACE(c.params);
    EXPECT_EQ(line_for(c.method), expected_line(c.method, c.params));
  }
}

TEST(RequestLine, JsonValueParametersAreCompactWithSortedMembers) {
  json::Value obj = json::Value::object();
  // zeta is set first but is written after alpha, because a json::Value writes its members sorted
  // by key.
  obj.set("zeta", 1);
  obj.set("alpha", json::Value::array({true, nullptr, -2, 0.5, "é"}));
  EXPECT_EQ(
      line_for(FencesSetOption{"F", "x", obj}),
      kPrefix +
          R"(fences.setOption","params":{"fence":"F","prop":"x","value":{"alpha":[true,null,-2,0.5,"é"],"zeta":1}}})"
          "\n");
  // A default json::Value is written as null, and an empty path is still written.
  EXPECT_EQ(line_for(SettingsPatch{"", json::Value()}), kPrefix +
                                                            R"(settings.patch","params":{"path":"","value":null}})"
                                                            "\n");
}

TEST(RequestLine, TextsAreEscapedAndNonAsciiStaysRaw) {
  const std::string title = std::string(
                                "q\"b\\n\nt\tc\x01"
                                "e\x1b") +
                            "é😀";
  EXPECT_EQ(line_for(FencesRename{"Work", title}),
            kPrefix + R"(fences.rename","params":{"fence":"Work","title":"q\"b\\n\nt\tc\u0001e\u001bé😀"}})"
                      "\n");
  // Backspace, form feed and carriage return also get their short escapes.
  const std::string controls = "\b\f\r";
  EXPECT_EQ(line_for(FencesGet{controls}), kPrefix + R"(fences.get","params":{"fence":"\b\f\r"}})"
                                                     "\n");
}

TEST(RequestLine, EnvelopeWritesTheTimeoutAsGiven) {
  EXPECT_EQ(line_for(StatusGet{}, 100), R"({"protocol":1,"timeoutMs":100,"method":"status.get"})"
                                        "\n");
  // The timeout is written as given, up to the uint32 maximum.
  EXPECT_EQ(line_for(StatusGet{}, 4294967295u), R"({"protocol":1,"timeoutMs":4294967295,"method":"status.get"})"
                                                "\n");
  // The same envelope without the trailing line feed.
  EXPECT_EQ(request_to_json_bytes(Request{1, 15000, FencesGet{"Work"}}),
            R"({"protocol":1,"timeoutMs":15000,"method":"fences.get","params":{"fence":"Work"}})");
}

// One method as its declaration reads: name, text and parameter table.
struct DeclaredParam {
  std::string_view name;
  bool required = true;
  // Marks parameters the catalog test expects to be counts, such as rules.move to and rules.add
  // index.
  bool count = false;
  std::string_view doc;
};
struct DeclaredMethod {
  std::string_view name;
  std::string_view description;
  bool has_params = false;
  std::vector<DeclaredParam> params;
};

template <class M>
DeclaredMethod declared() {
  // has_params comes from the MethodWithParams concept, and only then is the field table walked.
  // Methods without parameters keep an empty list, which the catalog test checks.
  DeclaredMethod d{M::method_name, M::description, MethodWithParams<M>, {}};
  if constexpr (MethodWithParams<M>) {
    json::for_each_field<M>([&](const auto& f) { d.params.push_back({f.key, f.required(), f.count, f.doc}); });
  }
  return d;
}

template <std::size_t... I>
std::vector<DeclaredMethod> declared_methods(std::index_sequence<I...>) {
  // Expands one declared call per variant alternative in index order, so catalog[i] lines up with
  // kMethodNames[i] and Method::index().
  return {declared<std::variant_alternative_t<I, Method>>()...};
}

std::vector<DeclaredMethod> declared_methods() { return declared_methods(std::make_index_sequence<kMethodCount>()); }

TEST(MethodCatalog, NamesAndParametersMatchWhatIsWritten) {
  const auto catalog = declared_methods();
  // The count is pinned at 42: nine methods take no parameters, and peek.end is the only one with
  // an empty description.
  ASSERT_EQ(catalog.size(), 42u);
  EXPECT_EQ(catalog.front().name, "status.get");
  EXPECT_EQ(catalog.back().name, "events.subscribe");
  std::size_t without_params = 0;
  for (std::size_t i = 0; i < catalog.size(); ++i) {
    const DeclaredMethod& method = catalog[i];
    EXPECT_EQ(kMethodNames[i], method.name);
    if (!method.has_params) {
      ++without_params;
      EXPECT_TRUE(method.params.empty()) << method.name;
    }
    EXPECT_EQ(method.description.empty(), method.name == "peek.end") << method.name;
  }
  EXPECT_EQ(without_params, 9u);
  // Every method, written with all its parameters set, carries exactly the
  // declared parameter names.
  for (const LineCase& c : every_method()) {
    const DeclaredMethod& method = catalog[c.method.index()];
    EXPECT_EQ(method.name, kMethodNames[c.method.index()]);
    std::string line = line_for(c.method);
    auto parsed = nlohmann::json::parse(line.substr(0, line.size() - 1));
    // Methods that wrote no params have nothing to compare.
    if (!parsed.contains("params")) continue;
    // The member order shows only in the text (nlohmann sorts keys).
    std::string params = line.substr(line.find("\"params\":") + 9);
    std::size_t at = 0;
    for (const DeclaredParam& p : method.params) {
      std::string key;
      key.append("\"").append(p.name).append("\":");
      // Each declared name is searched for after the previous match, so the written member order
      // must follow the declaration order.
      at = params.find(key, at);
      EXPECT_NE(at, std::string::npos) << method.name << " " << p.name;
    }
    // Equal counts rule out written members that are not declared.
    EXPECT_EQ(parsed["params"].size(), method.params.size()) << method.name;
  }
}

TEST(MethodCatalog, RequiredFollowsTypeAndDefaults) {
  const auto catalog = declared_methods();
  // Returns null when either the method or the parameter is not in the catalog.
  auto find = [&](std::string_view m, std::string_view p) -> const DeclaredParam* {
    for (const auto& method : catalog) {
      if (method.name != m) continue;
      for (const auto& ps : method.params)
        if (ps.name == p) return &ps;
    }
    return nullptr;
  };
  const DeclaredParam* keep_ext = find("items.rename", "keepExt");
  ASSERT_NE(keep_ext, nullptr);
  // keepExt is optional and defaults to true; dryRun is optional and defaults to false; rolled
  // must always be given.
  EXPECT_FALSE(keep_ext->required);
  EXPECT_TRUE(ItemsRename{}.keep_ext);
  const DeclaredParam* dry_run = find("rules.apply", "dryRun");
  ASSERT_NE(dry_run, nullptr);
  EXPECT_FALSE(dry_run->required);
  EXPECT_FALSE(RulesApply{}.dry_run);
  const DeclaredParam* rolled = find("fences.roll", "rolled");
  ASSERT_NE(rolled, nullptr);
  EXPECT_TRUE(rolled->required);
  EXPECT_FALSE(find("fences.create", "rect")->required);
  EXPECT_FALSE(find("fences.create", "monitor")->required);
  // Documentation is attached to some parameters only: monitor and portal have it, title does not.
  EXPECT_FALSE(find("fences.create", "monitor")->doc.empty());
  EXPECT_FALSE(find("fences.create", "portal")->doc.empty());
  EXPECT_TRUE(find("fences.create", "title")->doc.empty());
  EXPECT_FALSE(find("events.subscribe", "events")->required);
  EXPECT_TRUE(find("rules.move", "to")->count);
  EXPECT_TRUE(find("rules.add", "index")->count);
  EXPECT_TRUE(find("settings.patch", "value")->required);
}

}  // namespace
}  // namespace rared::ipc
