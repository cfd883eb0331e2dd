/*
 * Checks lint_config by loading the shared fixture after text edits and comparing the whole
 * finding list, messages, subjects, levels and order, for each case. It also checks which layout
 * pick_shown_layout chooses, and the JSON document and error count that build_config_check_report
 * produces. The folder-existence cases use the system temp directory as a folder that exists, and
 * a copy of it cut by a NUL as one that does not.
 */
#include "core/config_lint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config_fixture.h"
#include "config_patch.h"
#include "core/config_load.h"
#include "core/config_report.h"
#include "core/config_text.h"
#include "platform/text.h"
#include "../json_oracle.h"

namespace {

using namespace rared::core;
using rared::testing::Edit;
using rared::testing::fence_json;
using rared::testing::generated_id;
using rared::testing::json_string;
using rared::testing::patch_fixture;
using rared::testing::second_layout;

// Short names keep the rows of the case table narrow.
constexpr auto E = FindingLevel::Error;
constexpr auto W = FindingLevel::Warning;

// The newline and indentation are part of the match, so removing the line leaves the JSON valid.
const std::string kSchemaLine = "\"$schema\": \"https://www.rariverid.test/schema/config.json\",\n  ";
const std::string kUrlQuoted = "\"https://www.rariverid.test/schema/config.json\"";
// The exact text, with indentation, of the first members of the Notes fence. Edits add a tabHost
// after it or swap its id.
const std::string kNotesHead =
    "\"id\": \"aaaaaaaa-0000-4000-8000-000000000002\",\n          \"title\": \"Notes\",\n          \"kind\": "
    "\"virtual\",";
const std::string kInboxHead =
    "\"id\": \"aaaaaaaa-0000-4000-8000-000000000001\",\n          \"title\": \"Inbox\",\n          \"kind\": "
    "\"inbox\",";
// The kind and source of Notes, replaced together by notes_kind_and_source.
const std::string kNotesSource = "\"kind\": \"virtual\",\n          \"source\": {\"kind\": \"desktop\"},";
// The only membership entry of Notes.
const std::string kItemRef =
    R"({"itemId": "11111111-1111-4111-8111-111111111111", "manualIndex": 0, "assignedBy": {"rule": "cccccccc-0000-4000-8000-000000000001"}})";
const std::string kRuleTarget = R"("target": {"fence": "aaaaaaaa-0000-4000-8000-000000000002"})";
// The same id as kMissingId, as a std::string so that it can be concatenated.
const std::string kMissing = "eeeeeeee-0000-4000-8000-00000000dead";

// An existing folder, as text and as a JSON string.
const std::string& existing_folder_text() {
  // Computed once. The u8string is copied byte for byte, so a non-ASCII temp path stays UTF-8.
  static const std::string dir = [] {
    auto u8 = std::filesystem::temp_directory_path().u8string();
    return std::string(u8.begin(), u8.end());
  }();
  return dir;
}
const std::string& existing_folder() {
  // Quoted and escaped so that it can be pasted into the fixture as a JSON string value.
  static const std::string dir = json_string(existing_folder_text());
  return dir;
}
// The existing folder, then a NUL: a path that names no folder at all.
const std::string& folder_behind_nul() {
  // The NUL is added as a one-character string because a literal "\0" would end the text there.
  static const std::string dir = existing_folder_text() + std::string(1, '\0') + "/no-such-dir";
  return dir;
}
std::string folder_behind_nul_json() {
  std::string text = existing_folder();
  // The JSON escape for NUL goes in before the closing quote, so the loaded path equals
  // folder_behind_nul().
  text.insert(text.size() - 1, "\\u0000/no-such-dir");
  return text;
}

// source is raw JSON, put in as it stands.
Edit notes_kind_and_source(const std::string& kind, const std::string& source) {
  return {kNotesSource, "\"kind\": \"" + kind + "\",\n          \"source\": " + source + ","};
}

// The fixture already holds one snapshot, so snapshots(19) makes 20 and snapshots(20) makes 21.
// Ids come from generated_id so they do not collide.
std::string snapshots(unsigned n) {
  std::string out;
  for (unsigned i = 0; i < n; ++i) {
    if (i) out += ", ";
    out += R"({"id": ")" + generated_id(i) + R"(", "name": "S", "ts": 0, "layouts": []})";
  }
  return out;
}

// findings must match exactly, order included. An empty list means the patched file lints clean.
struct LintCase {
  const char* name;
  std::vector<Edit> edits;
  std::vector<ConfigFinding> findings;
};

const std::vector<LintCase>& lint_cases() {
  // "oldLayouts" and "oldItems" move the data under a key the loader still accepts, so the text
  // stays valid while "layouts" or "items" is emptied. One edit can produce two findings, as a
  // missing layout also strands the rule's target. With three fences sharing an id, each later
  // copy is reported and the first is not. A portal counts as a rule target even when another
  // layout has a fence of the same id.
  static const std::vector<LintCase> cases = {
      {"fixture is clean", {}, {}},
      {"no $schema",
       {{kSchemaLine, ""}},
       {{"no \"$schema\" field; add " + kUrlQuoted + " for editor validation", "file", W}}},
      {"$schema null is none",
       {{kSchemaLine, "\"$schema\": null,\n  "}},
       {{"no \"$schema\" field; add " + kUrlQuoted + " for editor validation", "file", W}}},
      {"$schema with a trailing slash",
       {{kSchemaLine, "\"$schema\": \"https://www.rariverid.test/schema/config.json/\",\n  "}},
       {{"\"$schema\" is \"https://www.rariverid.test/schema/config.json/\"; Rariverid publishes " + kUrlQuoted, "file",
         W}}},
      {"$schema in other letter case, with a quote inside",
       {{kSchemaLine, "\"$schema\": \"HTTPS://www.rariverid.test/\\\"x\\\"\",\n  "}},
       {{"\"$schema\" is \"HTTPS://www.rariverid.test/\\\"x\\\"\"; Rariverid publishes " + kUrlQuoted, "file", W}}},
      {"no layouts",
       {{"\"layouts\": [\n    {\n      \"fingerprint\"",
         "\"layouts\": [],\n  \"oldLayouts\": [\n    {\n      \"fingerprint\""}},
       {{"no layouts: the app will create a default one on load", "file", W},
        {"target fence aaaaaaaa-0000-4000-8000-000000000002 exists in no layout; matches fall back to the inbox",
         "rule:Text files", W}}},
      {"no inbox fence",
       {{R"("kind": "inbox",)", R"("kind": "virtual",)"}},
       {{"no inbox fence; the app adds one on load", "layout:0", W}}},
      {"fence id twice in a layout",
       {{kNotesHead,
         "\"id\": \"aaaaaaaa-0000-4000-8000-000000000001\",\n          \"title\": \"Notes\",\n          \"kind\": "
         "\"virtual\","}},
       {{"fence id aaaaaaaa-0000-4000-8000-000000000001 appears twice in layout 0", "fence:Notes", E},
        {"target fence aaaaaaaa-0000-4000-8000-000000000002 exists in no layout; matches fall back to the inbox",
         "rule:Text files", W}}},
      {"three fences with one id give two errors",
       {{"\"fences\": [\n", "\"fences\": [\n" + fence_json("aaaaaaaa-0000-4000-8000-000000000002", "Copy", "virtual") +
                                ",\n" + fence_json("aaaaaaaa-0000-4000-8000-000000000002", "Copy2", "virtual") +
                                ",\n"}},
       {{"fence id aaaaaaaa-0000-4000-8000-000000000002 appears twice in layout 0", "fence:Copy2", E},
        {"fence id aaaaaaaa-0000-4000-8000-000000000002 appears twice in layout 0", "fence:Notes", E}}},
      {"the same id in two layouts is fine",
       {second_layout(fence_json("aaaaaaaa-0000-4000-8000-000000000001", "Inbox again", "inbox"))},
       {}},
      {"tab host not in the layout",
       {{kNotesHead, kNotesHead + " \"tabHost\": \"" + kMissing + "\","}},
       {{"hosted by tab host " + kMissing + ", which is not in layout 0; shown as its own window", "fence:Notes", W}}},
      {"tab host in another layout",
       {{kNotesHead, kNotesHead + " \"tabHost\": \"bbbbbbbb-0000-4000-8000-000000000001\","},
        second_layout(fence_json("bbbbbbbb-0000-4000-8000-000000000001", "Elsewhere", "inbox"))},
       {{"hosted by tab host bbbbbbbb-0000-4000-8000-000000000001, which is not in layout 0; shown as its own window",
         "fence:Notes", W}}},
      {"tab hosts that are tabs themselves",
       {{kNotesHead, kNotesHead + " \"tabHost\": \"aaaaaaaa-0000-4000-8000-000000000001\","},
        {kInboxHead, kInboxHead + " \"tabHost\": \"aaaaaaaa-0000-4000-8000-000000000002\","}},
       {{"tab host \"Notes\" is itself a tab", "fence:Inbox", W},
        {"tab host \"Inbox\" is itself a tab", "fence:Notes", W}}},
      {"a fence that hosts itself",
       {{kNotesHead, kNotesHead + " \"tabHost\": \"aaaaaaaa-0000-4000-8000-000000000002\","}},
       {{"tab host \"Notes\" is itself a tab", "fence:Notes", W}}},
      {"missing folder of a virtual fence",
       {notes_kind_and_source("virtual", R"({"kind": "folder", "path": "C:\\Data\\Inbox"})")},
       {{"portal folder \"C:\\\\Data\\\\Inbox\" does not exist (or is not reachable from here)", "fence:Notes", W}}},
      {"folder path with a NUL after an existing folder",
       {notes_kind_and_source("folderPortal", R"({"kind": "folder", "path": )" + folder_behind_nul_json() + "}")},
       {{"portal folder " + rared::platform::quoted_text(folder_behind_nul()) +
             " does not exist (or is not reachable from here)",
         "fence:Notes", W},
        {"target \"Notes\" is a folder portal; rules can only target virtual fences or the inbox", "rule:Text files",
         E}}},
      {"portal without a folder source",
       {notes_kind_and_source("folderPortal", R"({"kind": "desktop"})")},
       {{"portal fence without a folder source", "fence:Notes", E},
        {"target \"Notes\" is a folder portal; rules can only target virtual fences or the inbox", "rule:Text files",
         E}}},
      {"portal with an existing folder",
       {notes_kind_and_source("folderPortal", R"({"kind": "folder", "path": )" + existing_folder() + "}")},
       {{"target \"Notes\" is a folder portal; rules can only target virtual fences or the inbox", "rule:Text files",
         E}}},
      {"one membership entry missing",
       {{kItemRef, kItemRef + R"(, {"itemId": ")" + kMissing + R"(", "assignedBy": "user"})"}},
       {{"1 membership entry refer to items missing from \"items\"; they are ignored", "fence:Notes", W}}},
      {"two membership entries missing",
       {{kItemRef, R"({"itemId": ")" + kMissing + R"(", "assignedBy": "user"}, {"itemId": ")" + generated_id(7) +
                       R"(", "assignedBy": "migration"})"}},
       {{"2 membership entries refer to items missing from \"items\"; they are ignored", "fence:Notes", W}}},
      {"empty item table",
       {{"\"items\": {\n    \"1111", "\"items\": {},\n  \"oldItems\": {\n    \"1111"}},
       {{"1 membership entry refer to items missing from \"items\"; they are ignored", "fence:Notes", W}}},
      {"rule target in no layout",
       {{kRuleTarget, R"("target": {"fence": ")" + kMissing + R"("})"}},
       {{"target fence " + kMissing + " exists in no layout; matches fall back to the inbox", "rule:Text files", W}}},
      {"rule target portal in the first layout counts",
       {notes_kind_and_source("folderPortal", R"({"kind": "folder", "path": )" + existing_folder() + "}"),
        second_layout(fence_json("aaaaaaaa-0000-4000-8000-000000000002", "Notes virtual", "inbox"))},
       {{"target \"Notes\" is a folder portal; rules can only target virtual fences or the inbox", "rule:Text files",
         E}}},
      {"rule to the inbox and without conditions",
       {{kRuleTarget, R"("target": "inbox")"}, {R"("allOf": [{"cond": "ext", "value": [".txt"]}])", R"("allOf": [])"}},
       {{"no conditions: the rule never matches", "rule:Text files", W}}},
      {"default target in no layout",
       {{R"("defaultTarget": "inbox",)", R"("defaultTarget": {"fence": ")" + kMissing + R"("},)"}},
       {{"defaultTarget fence " + kMissing + " exists in no layout; unmatched items go to the inbox", "rules", W}}},
      {"default target that is a portal draws nothing",
       {notes_kind_and_source("folderPortal", R"({"kind": "folder", "path": )" + existing_folder() + "}"),
        {kRuleTarget, R"("target": "inbox")"},
        {R"("defaultTarget": "inbox",)", R"("defaultTarget": {"fence": "aaaaaaaa-0000-4000-8000-000000000002"},)"}},
       {}},
      {"20 snapshots", {{R"("snapshots": [)", "\"snapshots\": [" + snapshots(19) + ","}}, {}},
      {"21 snapshots",
       {{R"("snapshots": [)", "\"snapshots\": [" + snapshots(20) + ","}},
       {{"21 snapshots; the app keeps at most 20", "snapshots", W}}},
      {"findings in their order",
       {{kSchemaLine, ""},
        {R"("kind": "inbox",)", R"("kind": "virtual",)"},
        {kNotesHead, kNotesHead + " \"tabHost\": \"" + kMissing + "\","},
        {R"("allOf": [{"cond": "ext", "value": [".txt"]}])", R"("allOf": [])"},
        {R"("defaultTarget": "inbox",)", R"("defaultTarget": {"fence": ")" + kMissing + R"("},)"},
        {R"("snapshots": [)", "\"snapshots\": [" + snapshots(20) + ","}},
       {{"no \"$schema\" field; add " + kUrlQuoted + " for editor validation", "file", W},
        {"no inbox fence; the app adds one on load", "layout:0", W},
        {"hosted by tab host " + kMissing + ", which is not in layout 0; shown as its own window", "fence:Notes", W},
        {"no conditions: the rule never matches", "rule:Text files", W},
        {"defaultTarget fence " + kMissing + " exists in no layout; unmatched items go to the inbox", "rules", W},
        {"21 snapshots; the app keeps at most 20", "snapshots", W}}},
  };
  // The cases are built once, because the temp-directory helpers and fence_json run inside the
  // table.
  return cases;
}

// Loading must succeed first, since lint_config works on a loaded config rather than on text.
TEST(ConfigLint, Findings) {
  for (const auto& c : lint_cases()) {
    SCOPED_TRACE(c.name);
    auto loaded = load_config_text(patch_fixture(c.edits).text);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_EQ(lint_config(*loaded), c.findings);
  }
}

// The layout with the largest nonzero shown wins, and a tie goes to the later index, so {3,7,7}
// gives 2. An empty list or all zeros gives nullopt.
TEST(ConfigLint, PickShownLayout) {
  auto layouts = [](std::vector<std::uint64_t> shown) {
    std::vector<Layout> out;
    // The third member is the layout's shown value. Fingerprint and fences stay empty.
    for (auto s : shown) out.push_back(Layout{{}, {}, s});
    return out;
  };
  EXPECT_EQ(pick_shown_layout(layouts({})), std::nullopt);
  EXPECT_EQ(pick_shown_layout(layouts({0, 0})), std::nullopt);
  EXPECT_EQ(pick_shown_layout(layouts({3, 7, 7})), std::optional<std::size_t>(2));
  EXPECT_EQ(pick_shown_layout(layouts({5, 0})), std::optional<std::size_t>(0));
  EXPECT_EQ(pick_shown_layout(layouts({0, 9, 2})), std::optional<std::size_t>(1));
}

// The report is dumped in canonical form so that it can be compared as text. When loading fails,
// the expectation records the error and an empty string comes back.
std::string report_of(const std::vector<Edit>& edits, std::size_t* errors = nullptr) {
  auto loaded = load_config_text(patch_fixture(edits).text);
  EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? "" : loaded.error());
  if (!loaded.ok()) return {};
  auto report = build_config_check_report("C:\\cfg\\config.json", *loaded, lint_config(*loaded));
  if (errors) *errors = report.errors;
  return rared::testing::dump(report.document);
}

TEST(ConfigCheckReport, CleanFile) {
  // 9 makes sure the zero is written by the report, not left over.
  std::size_t errors = 9;
  // "schema" echoes the file's $schema when it is the published one.
  EXPECT_EQ(report_of({}, &errors), rared::testing::canonical(R"({
    "ok": true, "path": "C:\\cfg\\config.json", "problems": [],
    "schema": "https://www.rariverid.test/schema/config.json", "schemaVersion": 1,
    "summary": {"layouts": 1, "fences": 2, "portals": 0, "items": 1, "rules": 1, "snapshots": 1, "errors": 0, "warnings": 0}})"));
  EXPECT_EQ(errors, 0u);
}

// One error makes ok false. "schema" is null because the file has none, and the problems keep
// lint's order.
TEST(ConfigCheckReport, ErrorAndWarnings) {
  std::size_t errors = 0;
  auto text =
      report_of({{kSchemaLine, ""},
                 notes_kind_and_source("folderPortal", R"({"kind": "folder", "path": )" + existing_folder() + "}"),
                 {R"("allOf": [{"cond": "ext", "value": [".txt"]}])", R"("allOf": [])"}},
                &errors);
  EXPECT_EQ(text, rared::testing::canonical(R"({
    "ok": false, "path": "C:\\cfg\\config.json",
    "problems": [
      {"level": "warning", "message": "no \"$schema\" field; add \"https://www.rariverid.test/schema/config.json\" for editor validation", "subject": "file"},
      {"level": "error", "message": "target \"Notes\" is a folder portal; rules can only target virtual fences or the inbox", "subject": "rule:Text files"},
      {"level": "warning", "message": "no conditions: the rule never matches", "subject": "rule:Text files"}],
    "schema": null, "schemaVersion": 1,
    "summary": {"layouts": 1, "fences": 2, "portals": 1, "items": 1, "rules": 1, "snapshots": 1, "errors": 1, "warnings": 2}})"));
  EXPECT_EQ(errors, 1u);
}

// Fences and portals count the layout shown last; layouts counts all.
TEST(ConfigCheckReport, CountsTheLayoutShownLast) {
  // three(a, b, c) gives the fixture's layout shown a, a layout with this one inbox fence shown b,
  // and an empty layout shown c.
  const std::string one = fence_json("bbbbbbbb-0000-4000-8000-000000000001", "A", "inbox");
  auto layout = [&](int shown, const std::string& fences) {
    return "{\"fingerprint\": [], \"fences\": [" + fences + "], \"shown\": " + std::to_string(shown) + "}";
  };
  auto three = [&](int a, int b, int c) {
    return Edit{"\"shown\": 3\n    }",
                "\"shown\": " + std::to_string(a) + "\n    },\n    " + layout(b, one) + ",\n    " + layout(c, "")};
  };
  auto summary_of = [](const std::string& report) { return nlohmann::json::parse(report)["summary"]; };
  // Shown 0, 5, 5: the tie goes to the last, empty layout, so there are 0 fences.
  auto s = summary_of(report_of({three(0, 5, 5)}));
  EXPECT_EQ(s["layouts"], 3);
  EXPECT_EQ(s["fences"], 0);
  // With no layout shown, fences are counted over all layouts: 2 + 1 + 0 = 3.
  s = summary_of(report_of({three(0, 0, 0)}));
  EXPECT_EQ(s["layouts"], 3);
  EXPECT_EQ(s["fences"], 3);
  // The second layout is shown last, with its single fence.
  s = summary_of(report_of({three(0, 6, 5)}));
  EXPECT_EQ(s["fences"], 1);
}

}  // namespace
