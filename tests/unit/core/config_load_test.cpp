/*
 * Tests loading configuration text and files: each case patches a shared JSON fixture with
 * search-and-replace edits, loads the result, and expects either success or one exact error
 * message. Two tables of cases go through `run`. The first covers checks made on values that have
 * already been read, such as schema version, fence counts, geometry and opacity. The second covers
 * what the reader itself rejects: malformed JSON, nesting depth, wrong types, lengths, variants
 * and missing or duplicate fields. Further tests pin the values and defaults the fixture reads to,
 * the alternative shapes accepted for the same values, and duplicate item keys. A
 * temporary-directory fixture covers reading from disk: encoding, missing and empty files.
 */
#include "core/config_load.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "config_fixture.h"
#include "config_patch.h"
#include "json/uuid.h"

namespace {

using namespace rared::core;
using rared::testing::Edit;
using rared::testing::extra_fences;
using rared::testing::fence_json;
using rared::testing::patch_fixture;
using rared::testing::second_layout;

// One table row: a label for the failure trace, the edits applied to the fixture in order, and the
// message expected without its position suffix.
struct LoadCase {
  const char* name;
  std::vector<Edit> edits;
  std::string error;  // empty: the text loads
};

// Fragments of the fixture that several cases patch.
const std::string kNotesGeometry =
    R"("x": 400, "y": 10, "w": 300, "h": 200, "workW": 1920, "workH": 1040, "anchor": "rightTop")";
// The Notes fence's appearance opacity, which the opacity cases replace.
const std::string kOpacity = R"("opacity": 0.8)";
// The Notes fence's kind member. Turning it into "inbox" gives a layout with two inbox fences.
const std::string kNotesKind = R"("kind": "virtual",)";
// The Inbox fence's kind and desktop source. The source cases replace both together, so the search
// text stays unique in the fixture.
const std::string kInboxSource = "\"kind\": \"inbox\",\n          \"source\": {\"kind\": \"desktop\"},";
// The Notes fence's single membership entry, in object form with a rule assignment. The membership
// and alternative-form cases replace it whole.
const std::string kItemRef =
    R"({"itemId": "11111111-1111-4111-8111-111111111111", "manualIndex": 0, "assignedBy": {"rule": "cccccccc-0000-4000-8000-000000000001"}})";
// An open replacement for the Inbox source. A desktop source whose extra member "x" is held beside
// the tag is left without a value, so a case appends the value and the closing "},".
const std::string kInboxHeld = "\"kind\": \"inbox\",\n          \"source\": {\"kind\": \"desktop\", \"x\": ";
// The last characters of the fixture. Cases that add text after the document, or mark the end of
// it, search for this.
const std::string kFixtureEnd = "[]}\n  ]\n}\n";

// Rebuilds kNotesGeometry with only the width and height swapped. For example, notes_size("300",
// "200") equals kNotesGeometry exactly, so the search text in the size cases always matches.
std::string notes_size(const std::string& w, const std::string& h) {
  return R"("x": 400, "y": 10, "w": )" + w + R"(, "h": )" + h +
         R"(, "workW": 1920, "workH": 1040, "anchor": "rightTop")";
}

// Produces depth opening brackets, an optional "@^" marker at the innermost point, then as many
// closing brackets. For example, nested_arrays(2, true) is "[[@^]]".
std::string nested_arrays(int depth, bool mark_last) {
  std::string s(static_cast<std::size_t>(depth), '[');
  if (mark_last) s += "@^";
  return s + std::string(static_cast<std::size_t>(depth), ']');
}

// DEPTH nested arrays ('[') or objects ('{', each with the one member "a"),
// the marker right after the opening of level MARK (none for 0).
std::string nested(char open, int depth, int mark) {
  // Trace: nested('{', 2, 2) gives `{"a":{@^"a":1}}`, and nested('[', 2, 1) gives "[@^[]]". The
  // marker is written before the member name, so it sits right after the brace of its level.
  std::string s;
  for (int level = 1; level <= depth; ++level) {
    s += open;
    if (level == mark) s += "@^";
    if (open == '{') s += "\"a\":";
  }
  // Only the object form needs a value for the innermost "a". The innermost array is simply empty.
  if (open == '{') s += "1";
  return s + std::string(static_cast<std::size_t>(depth), open == '{' ? '}' : ']');
}

// A settings object with only the required members, compact.
const std::string kShortSettings =
    R"({"backdrop":"acrylic","theme":"dark","iconSize":48,"quickHide":{},"rollUp":{},"showDesktop":"keepVisible",)"
    R"("hideRealIcons":true,"snapping":[true,8,false,true],"zorder":"hwndBottom","autostart":false})";

// A rule set with nothing in it, compact.
const std::string kShortRules = R"({"defaultTarget":"inbox","keepUpdated":false,"list":[]})";

// Cases for checks made after the text has been read. The fixture has two fences, so
// extra_fences(62) reaches the limit of 64 and extra_fences(63) gives 65. The inbox count is
// checked before the per-fence checks. Fences are checked in order, so the Inbox fence's zero
// width is reported ahead of Notes' opacity. A failing layout stops the check before a second
// layout is looked at. A width of 1e39 overflows to a non-finite value and is reported as such,
// not as out of range. The opacity cases accept 0, 0.2, 2.0 and null, and reject 0.1 and 2.5.
const std::vector<LoadCase>& hard_check_cases() {
  // A function-local static, built on first call, so the returned reference stays valid for the
  // whole test run.
  static const std::vector<LoadCase> cases = {
      {"fixture loads", {}, ""},
      {"schema version 2", {{R"("schemaVersion": 1,)", R"("schemaVersion": 2,)"}}, "unsupported schemaVersion 2"},
      {"schema version 0", {{R"("schemaVersion": 1,)", R"("schemaVersion": 0,)"}}, "unsupported schemaVersion 0"},
      {"64 fences pass", {{"\"fences\": [\n", "\"fences\": [\n" + extra_fences(62)}}, ""},
      {"65 fences fail", {{"\"fences\": [\n", "\"fences\": [\n" + extra_fences(63)}}, "too many fences: 65"},
      {"two inbox fences", {{kNotesKind, R"("kind": "inbox",)"}}, "layout has 2 inbox fences"},
      {"inbox count before fence checks",
       {{kNotesKind, R"("kind": "inbox",)"}, {kNotesGeometry, notes_size("0.5", "300")}},
       "layout has 2 inbox fences"},
      {"infinite width is non-finite, not out of range",
       {{kNotesGeometry, notes_size("1e39", "200")}},
       "fence Notes has non-finite geometry"},
      {"width below 1", {{kNotesGeometry, notes_size("0.5", "300")}}, "fence Notes has out-of-range size 0.5x300"},
      {"width 8192 passes", {{kNotesGeometry, notes_size("8192", "1")}}, ""},
      {"width 8192.5 fails",
       {{kNotesGeometry, notes_size("8192.5", "200")}},
       "fence Notes has out-of-range size 8192.5x200"},
      {"height above range",
       {{kNotesGeometry, notes_size("300", "8193")}},
       "fence Notes has out-of-range size 300x8193"},
      {"opacity 0 passes", {{kOpacity, R"("opacity": 0)"}}, ""},
      {"opacity 0.2 passes", {{kOpacity, R"("opacity": 0.2)"}}, ""},
      {"opacity 2.0 passes", {{kOpacity, R"("opacity": 2.0)"}}, ""},
      {"opacity null passes", {{kOpacity, R"("opacity": null)"}}, ""},
      {"opacity 0.1 fails", {{kOpacity, R"("opacity": 0.1)"}}, "fence Notes opacity 0.1 out of range"},
      {"opacity 2.5 fails", {{kOpacity, R"("opacity": 2.5)"}}, "fence Notes opacity 2.5 out of range"},
      {"first fence failure wins",
       {{kOpacity, R"("opacity": 0.1)"}, {R"("x": 10, "y": 10, "w": 300)", R"("x": 10, "y": 10, "w": 0)"}},
       "fence Inbox has out-of-range size 0x200"},
      {"a failing layout stops before the next",
       {{kOpacity, R"("opacity": 0.1)"},
        second_layout(fence_json("bbbbbbbb-0000-4000-8000-000000000001", "A", "inbox") + "," +
                      fence_json("bbbbbbbb-0000-4000-8000-000000000002", "B", "inbox"))},
       "fence Notes opacity 0.1 out of range"},
      {"second layout checked too",
       {second_layout(fence_json("bbbbbbbb-0000-4000-8000-000000000001", "A", "inbox") + "," +
                      fence_json("bbbbbbbb-0000-4000-8000-000000000002", "B", "inbox"))},
       "layout has 2 inbox fences"},
      {"unknown top-level member loads",
       {{R"("schemaVersion": 1,)", R"("schemaVersion": 1, "future": {"a": [1, {}]},)"}},
       ""},
  };
  return cases;
}

// Cases the reader rejects while parsing, grouped by the part of the document they touch. In each
// failing case the "@^" marker sits where the reader is expected to stop, and run appends
// patched.position to the message. Held members count toward the 128-level limit, so 121 arrays
// beside the source tag read and 122 fail. With 100,000 levels the failure still comes at that
// same 122nd array. An unknown member such as "deep" is skipped at any depth, 300 or 100,000
// levels. The 50 MB case uses 50 << 20 = 52,428,800 characters.
const std::vector<LoadCase>& read_error_cases() {
  // The fileId cases bound a 128-bit value: 2^128 - 1 reads, while 2^128 and -1 are out of range.
  // Unit variants reject a null and any object with two members with "expected value". Newtype
  // variants such as key must be objects, not bare strings. The source tag may follow other
  // members. Its array form takes three elements after the tag.
  static const std::vector<LoadCase> cases = {
      // JSON text
      {"empty text", {{"", "@^"}}, "EOF while parsing a value"},
      {"second value after the document", {{kFixtureEnd, "[]}\n  ]\n}\n{@^}\n"}}, "trailing characters"},
      // The source object stands at level 6; a member held beside its tag is
      // read whole, so its arrays count from level 7.
      {"127 levels read", {{kInboxSource, kInboxHeld + nested_arrays(121, false) + "},"}}, ""},
      {"128 levels fail", {{kInboxSource, kInboxHeld + nested_arrays(122, true) + "},"}}, "recursion limit exceeded"},
      {"trailing comma inside an unknown member",
       {{R"("schemaVersion": 1,)", R"("schemaVersion": 1, "future": {"a": [1, {}, ]@^},)"}},
       "trailing comma"},
      {"text ends after a comma inside an unknown member",
       {{"", R"({"future": {"a": 1,@^)"}},
       "EOF while parsing a value"},
      {"text ends after a comma inside an unknown array", {{"", R"({"future": [1,@^)"}}, "EOF while parsing a value"},
      {"text ends inside an enumeration's object",
       {{"", R"({"settings": {"theme": {@^)"}},
       "EOF while parsing an object"},
      {"100,000 levels held fail at the 128th",
       {{kInboxSource, kInboxHeld + nested('[', 100000, 122) + "},"}},
       "recursion limit exceeded"},
      {"100,000 objects held fail at the 128th",
       {{kInboxSource, kInboxHeld + nested('{', 100000, 122) + "},"}},
       "recursion limit exceeded"},
      {"100,000 levels skipped",
       {{R"("schemaVersion": 1,)", R"("schemaVersion": 1, "deep": )" + nested('[', 100000, 0) + ","}},
       ""},
      {"100,000 objects skipped",
       {{R"("schemaVersion": 1,)", R"("schemaVersion": 1, "deep": )" + nested('{', 100000, 0) + ","}},
       ""},
      {"100,000 levels left open", {{"", std::string(100000, '[') + "@^"}}, "EOF while parsing a list"},
      {"a 50 MB text reads",
       {{R"("displayName": "notes",)", R"("displayName": ")" + std::string(50 << 20, 'n') + "\","}},
       ""},
      {"a number of 10,000 digits",
       {{"\"iconSize\": 48,\n    \"quickHide\"",
         "\"iconSize\": 1" + std::string(9999, '0') + "@^,\n    \"quickHide\""}},
       "number out of range"},
      {"an unknown member is skipped however deep",
       {{R"("schemaVersion": 1,)", R"("schemaVersion": 1, "deep": )" + nested_arrays(300, false) + ","}},
       ""},
      // Config
      {"missing schemaVersion",
       {{"\"schemaVersion\": 1,\n  ", ""}, {kFixtureEnd, "[]}\n  ]\n}@^\n"}},
       "missing field `schemaVersion`"},
      {"$schema not a string",
       {{R"("$schema": "https://www.rariverid.test/schema/config.json",)", R"("$schema": 5@^,)"}},
       "invalid type: integer `5`, expected a string"},
      {"config array of five",
       {{"", "[null, 1, " + kShortSettings + ", {}, []]@^"}},
       "invalid length 5, expected struct Config with 8 elements"},
      {"config empty array", {{"", "[]@^"}}, "invalid length 1, expected struct Config with 8 elements"},
      {"config array of six", {{"", "[null, 1, " + kShortSettings + ", {}, [], " + kShortRules + "]"}}, ""},
      {"config array of nine",
       {{"", "[null, 1, " + kShortSettings + ", {}, [], " + kShortRules + ", [], [], 1@^]"}},
       "trailing characters"},
      {"settings empty array",
       {{"\"settings\": {\n", "\"settings\": []@^, \"x\": {\n"}},
       "invalid length 1, expected struct Settings with 18 elements"},
      {"item array of four",
       {{"\"11111111-1111-4111-8111-111111111111\": {\n      \"id\"",
         "\"11111111-1111-4111-8111-111111111111\": [\"11111111-1111-4111-8111-111111111111\", {\"pidl\": \"\"}, "
         "\"namespace\", \"n\"]@^,\n    \"x\": {\n      \"id\""}},
       "invalid length 5, expected struct Item with 13 elements"},
      {"monitor array of one",
       {{R"({"devicePath": "GSM7787#5&2C948443&0&UID24832", "workDip": [1920, 1040], "dpi": 96})", R"(["MON1"]@^)"}},
       "invalid length 2, expected struct MonitorIdentity with 5 elements"},
      {"monitor array of four reads",
       {{R"({"devicePath": "GSM7787#5&2C948443&0&UID24832", "workDip": [1920, 1040], "dpi": 96})",
         R"(["MON1", "", [1920, 1040], 96])"}},
       ""},
      {"layout array of one",
       {{"\"layouts\": [\n    {", "\"layouts\": [\n    [[]]@^, {"}},
       "invalid length 1, expected struct Layout with 3 elements"},
      {"undoLog null",
       {{R"("undoLog": [)", R"("undoLog": null@^, "x": [)"}},
       "invalid type: null, expected a sequence"},
      {"assignment without to",
       {{R"("to": "aaaaaaaa-0000-4000-8000-000000000002", )", ""},
        {R"("ruleId": "cccccccc-0000-4000-8000-000000000001"})",
         R"("ruleId": "cccccccc-0000-4000-8000-000000000001"}@^)"}},
       "missing field `to`"},
      {"snapshot ts with a fraction",
       {{R"("ts": 1700000000, "layouts")", R"("ts": 1.5@^, "layouts")"}},
       "invalid type: floating point `1.5`, expected i64"},
      {"snapshot name twice",
       {{R"("name": "Before",)", R"("name": "Before", "name"@^: "B",)"}},
       "duplicate field `name`"},
      // Settings
      {"language letter case",
       {{R"("language": "en",)", R"("language": "zh-cn"@^,)"}},
       "unknown variant `zh-cn`, expected one of `system`, `zh-CN`, `en`, `ja`, `zh-TW`, `ko`, `de`, `fr`, `es`, "
       "`pt-BR`, `ru`"},
      {"enum given null", {{R"("theme": "dark",)", R"("theme": n@^ull,)"}}, "expected value"},
      {"settings without autostart",
       {{"\"autostart\": false,\n", ""}, {"\"desktopPath\": null\n  }", "\"desktopPath\": null\n  }@^"}},
       "missing field `autostart`"},
      {"theme twice", {{R"("theme": "dark",)", R"("theme": "dark", "theme"@^: "dark",)"}}, "duplicate field `theme`"},
      {"unknown backdrop",
       {{R"("backdrop": "acrylic",)", R"("backdrop": "glass"@^,)"}},
       "unknown variant `glass`, expected one of `acrylic`, `micaLike`, `solid`"},
      {"telemetry must be a boolean",
       {{R"("autostart": false,)", R"("autostart": false, "telemetry": "no"@^,)"}},
       "invalid type: string \"no\", expected a boolean"},
      {"quick-hide scope",
       {{R"("delayMs": 250})", R"("scope": "everything"@^, "delayMs": 250})"}},
       "unknown variant `everything`, expected one of `all`, `looseOnly`, `fencesOnly`"},
      {"quick-hide delay as text",
       {{R"("delayMs": 250})", R"("delayMs": "300"@^, "x": 0})"}},
       "invalid type: string \"300\", expected u32"},
      {"snapping short array",
       {{R"({"enabled": true, "gapPx": 8, "sizeToCells": false, "guideLines": true})", "[true, 8]@^"}},
       "invalid length 2, expected struct SnappingSettings with 4 elements"},
      {"peek without dim",
       {{R"({"enabled": true, "dim": false, "hotkey": "winSpace"})", R"({"enabled": true, "hotkey": "winSpace"}@^)"}},
       "missing field `dim`"},
      {"icons empty array",
       {{R"({"tintRgb": [255, 136, 0], "tintStrength": 0.5, "chameleon": false})", "[]@^"}},
       "invalid length 0, expected struct IconSettings with 3 elements"},
      {"tint component above 255",
       {{R"("tintRgb": [255, 136, 0])", R"("tintRgb": [256@^, 136, 0])"}},
       "invalid value: integer `256`, expected u8"},
      {"settings not an object",
       {{"\"settings\": {\n", "\"settings\": true@^, \"x\": {\n"}},
       "invalid type: boolean `true`, expected struct Settings"},
      // Item table
      {"items as an array",
       {{"\"items\": {\n", "\"items\": [{\n"}, {"\"size\": 2048\n    }\n  },", "\"size\": 2048\n    }\n  }]@^,"}},
       "invalid type: sequence, expected a map"},
      {"fileId 2^128 - 1 reads",
       {{R"("fileId": 123456789012345678901234567890,)", R"("fileId": 340282366920938463463374607431768211455,)"}},
       ""},
      {"fileId 2^128",
       {{R"("fileId": 123456789012345678901234567890,)", R"("fileId": 340282366920938463463374607431768211456@^,)"}},
       "number out of range"},
      {"fileId negative",
       {{R"("fileId": 123456789012345678901234567890,)", R"("fileId": -1@^,)"}},
       "number out of range"},
      {"fileId leading zero",
       {{R"("fileId": 123456789012345678901234567890,)", R"("fileId": 01@^2,)"}},
       "invalid number"},
      {"fileId quoted", {{R"("fileId": 123456789012345678901234567890,)", R"("fileId": "@^12",)"}}, "invalid number"},
      {"fileId with a fraction",
       {{R"("fileId": 123456789012345678901234567890,)", R"("fileId": 1.@^5,)"}},
       "expected `,` or `}`"},
      {"key given as a bare variant",
       {{R"("key": {"path": "c:\\users\\ann\\desktop\\notes.txt"},)", R"("key": "path"@^,)"}},
       "invalid type: unit variant, expected newtype variant"},
      {"key with an unknown variant",
       {{R"("key": {"path": "c:\\users\\ann\\desktop\\notes.txt"},)", R"("key": {"file"@^: "x"},)"}},
       "unknown variant `file`, expected `path` or `pidl`"},
      {"byContent as a bare variant",
       {{R"("iconKey": {"byExt": ".txt"},)", R"("iconKey": "byContent"@^,)"}},
       "invalid type: unit variant, expected struct variant"},
      {"byContent array of a path alone",
       {{R"("iconKey": {"byExt": ".txt"},)", R"("iconKey": {"byContent": ["p"]@^},)"}},
       "invalid length 1, expected struct variant IconKey::ByContent with 2 elements"},
      {"key with two variants",
       {{R"("key": {"path": "c:\\users\\ann\\desktop\\notes.txt"},)", R"("key": {"path": "a"@^, "pidl": "b"},)"}},
       "expected value"},
      {"key with an empty object",
       {{R"("key": {"path": "c:\\users\\ann\\desktop\\notes.txt"},)", R"("key": {}@^,)"}},
       "expected value"},
      {"byContent without mtime",
       {{R"("iconKey": {"byExt": ".txt"},)", R"("iconKey": {"byContent": {"path": "x"}@^},)"}},
       "missing field `mtime`"},
      {"attrs beyond u32",
       {{R"("attrs": 32,)", R"("attrs": 4294967296@^,)"}},
       "invalid value: integer `4294967296`, expected u32"},
      {"size null", {{R"("size": 2048)", R"("size": null@^)"}}, "invalid type: null, expected u64"},
      {"origin in letter case",
       {{R"("origin": "userDesktop",)", R"("origin": "UserDesktop"@^,)"}},
       "unknown variant `UserDesktop`, expected one of `userDesktop`, `publicDesktop`, `namespace`"},
      {"item without key",
       {{R"("key": {"path": "c:\\users\\ann\\desktop\\notes.txt"},)", ""},
        {R"("size": 2048)"
         "\n    }",
         R"("size": 2048)"
         "\n    }@^"}},
       "missing field `key`"},
      // Layouts and monitors
      {"shown negative", {{R"("shown": 3)", R"("shown": -1@^)"}}, "invalid value: integer `-1`, expected u64"},
      {"workDip short",
       {{R"("workDip": [1920, 1040])", R"("workDip": [1920]@^)"}},
       "invalid length 1, expected an array of length 2"},
      {"screenPx long", {{R"("dpi": 96})", R"("dpi": 96, "screenPx": [1920, 1080, 1@^]})"}}, "trailing characters"},
      {"dpi negative", {{R"("dpi": 96})", R"("dpi": -96@^})"}}, "invalid value: integer `-96`, expected u32"},
      // Fences
      {"fence kind unknown",
       {{kNotesKind, R"("kind": "portal"@^,)"}},
       "unknown variant `portal`, expected one of `virtual`, `inbox`, `folderPortal`"},
      {"fence without view",
       {{"\"expandedH\": 200,\n          \"view\": {\"iconSize\": 48, \"sort\": \"name\", \"labelLines\": 2, "
         "\"autoHeight\": false}\n        },",
         "\"expandedH\": 200\n        }@^,"}},
       "missing field `view`"},
      {"fence array of seven",
       {{"\"fences\": [\n",
         "\"fences\": [\n[\"aaaaaaaa-0000-4000-8000-000000000009\", \"T\", \"virtual\", {\"kind\": \"desktop\"}, "
         "[\"M\", 0, 0, 300, 200, 1920, 1040, \"center\"], false, 200]@^,\n"}},
       "invalid length 7, expected struct Fence with 18 elements"},
      {"locked null",
       {{kNotesKind, R"("kind": "virtual", "locked": null@^,)"}},
       "invalid type: null, expected a boolean"},
      {"source as a bare string",
       {{kInboxSource, "\"kind\": \"inbox\",\n          \"source\": \"desktop\"@^,"}},
       "invalid type: string \"desktop\", expected internally tagged enum ItemSourceSpec"},
      {"source tag in letter case",
       {{kInboxSource, "\"kind\": \"inbox\",\n          \"source\": {\"kind\": \"Folder\"@^},"}},
       "unknown variant `Folder`, expected `desktop` or `folder`"},
      {"source tag not a string",
       {{kInboxSource, "\"kind\": \"inbox\",\n          \"source\": {\"kind\": 1@^},"}},
       "invalid type: integer `1`, expected variant identifier"},
      {"source without a tag",
       {{kInboxSource, "\"kind\": \"inbox\",\n          \"source\": {\"path\": \"x\"}@^,"}},
       "missing field `kind`"},
      {"folder source without path",
       {{kInboxSource, "\"kind\": \"inbox\",\n          \"source\": {\"recursive\": true, \"kind\": \"folder\"}@^,"}},
       "missing field `path`"},
      {"folder source with path twice",
       {{kInboxSource,
         "\"kind\": \"inbox\",\n          \"source\": {\"kind\": \"folder\", \"path\": \"a\", \"path\": \"b\"}@^,"}},
       "duplicate field `path`"},
      {"folder recursive as text",
       {{kInboxSource,
         "\"kind\": \"inbox\",\n          \"source\": {\"kind\": \"folder\", \"path\": \"a\", \"recursive\": "
         "\"yes\"}@^,"}},
       "invalid type: string \"yes\", expected a boolean"},
      {"desktop source array with more",
       {{kInboxSource, "\"kind\": \"inbox\",\n          \"source\": [\"desktop\", 1]@^,"}},
       "invalid length 1, expected 0 elements in sequence"},
      {"folder source array with four",
       {{kInboxSource, "\"kind\": \"inbox\",\n          \"source\": [\"folder\", \"p\", false, null, 1]@^,"}},
       "invalid length 4, expected 3 elements in sequence"},
      {"folder source array with the tag only",
       {{kInboxSource, "\"kind\": \"inbox\",\n          \"source\": [\"folder\"]@^,"}},
       "invalid length 0, expected struct variant ItemSourceSpec::Folder with 3 elements"},
      {"geometry coordinate as text",
       {{R"("x": 10, "y": 10, "w": 300)", R"("x": "10"@^, "y": 10, "w": 300)"}},
       "invalid type: string \"10\", expected f32"},
      {"anchor as a number", {{R"("anchor": "leftTop"})", R"("anchor": 8@^})"}}, "expected value"},
      {"anchor unit form with a value",
       {{R"("anchor": "leftTop"})", R"("anchor": {"center": 0@^}})"}},
       "invalid type: integer `0`, expected unit"},
      {"sort in letter case",
       {{R"("sort": "name",)", R"("sort": "Name"@^,)"}},
       "unknown variant `Name`, expected one of `manual`, `name`, `type`, `date`, `size`, `openCount`"},
      {"label lines beyond u8",
       {{R"("sort": "name", "labelLines": 2)", R"("sort": "name", "labelLines": 256@^)"}},
       "invalid value: integer `256`, expected u8"},
      {"column widths short",
       {{R"("columnWidths": [120, 80, 60])", R"("columnWidths": [120, 80]@^)"}},
       "invalid length 2, expected an array of length 3"},
      {"view layout unit form with two members",
       {{R"("layout": "details",)", R"("layout": {"list": null@^, "x": null},)"}},
       "expected value"},
      // Membership entries
      {"assignedBy rule without id",
       {{kItemRef, R"({"assignedBy": "rule"@^, "itemId": "11111111-1111-4111-8111-111111111111"})"}},
       "invalid type: unit variant, expected newtype variant"},
      {"assignedBy in letter case",
       {{kItemRef, R"({"assignedBy": "User"@^, "itemId": "11111111-1111-4111-8111-111111111111"})"}},
       "unknown variant `User`, expected one of `user`, `rule`, `migration`"},
      {"assignedBy user with a value",
       {{kItemRef, R"({"assignedBy": {"user": true@^}, "itemId": "11111111-1111-4111-8111-111111111111"})"}},
       "invalid type: boolean `true`, expected unit"},
      {"assignedBy with two members",
       {{kItemRef, R"({"itemId": "11111111-1111-4111-8111-111111111111", "assignedBy": {"user": null@^, "x": 1}})"}},
       "expected value"},
      {"manual index negative",
       {{R"("manualIndex": 0,)", R"("manualIndex": -1@^,)"}},
       "invalid value: integer `-1`, expected u32"},
      {"item ref without assignedBy",
       {{kItemRef, R"({"itemId": "11111111-1111-4111-8111-111111111111", "manualIndex": 0}@^)"}},
       "missing field `assignedBy`"},
      // Appearance
      {"appearance empty array",
       {{R"({"opacity": 0.8, "titleSize": "large"})", "[]@^"}},
       "invalid length 0, expected struct AppearanceOverride with 8 elements"},
      {"tintTitleOnly null",
       {{R"({"opacity": 0.8, "titleSize": "large"})",
         R"({"opacity": 0.8, "tintTitleOnly": null@^, "titleSize": "large"})"}},
       "invalid type: null, expected a boolean"},
      {"title size in letter case",
       {{R"("titleSize": "large")", R"("titleSize": "Large"@^)"}},
       "unknown variant `Large`, expected one of `small`, `normal`, `large`, `extraLarge`"},
      {"tint as hex text",
       {{R"({"opacity": 0.8,)", R"({"tintRgb": "#ff8800"@^, "opacity": 0.8,)"}},
       "invalid type: string \"#ff8800\", expected an array of length 3"},
      // Rules
      {"default target in letter case",
       {{R"("defaultTarget": "inbox",)", R"("defaultTarget": "Inbox"@^,)"}},
       "unknown variant `Inbox`, expected `inbox` or `fence`"},
  };
  // Static for the same reason as hard_check_cases.
  return cases;
}

// Shared by both tables. A failed assertion here returns only from run, so the calling loop goes
// on to the next case. SCOPED_TRACE attaches the case's name to every failure reported inside.
void run(const LoadCase& c) {
  SCOPED_TRACE(c.name);
  auto patched = patch_fixture(c.edits);
  auto loaded = load_config_text(patched.text);
  if (c.error.empty()) {
    // error() is read only when the load failed, so a passing load never asks an ok result for its
    // error.
    EXPECT_TRUE(loaded.ok()) << (loaded.ok() ? "" : loaded.error());
  } else {
    // ASSERT stops before error() could be called on a successful result.
    ASSERT_FALSE(loaded.ok());
    // The expected text is the case's message followed by the position suffix that patch_fixture
    // returned for the patched text.
    EXPECT_EQ(loaded.error(), c.error + patched.position);
  }
}

// Runs every hard-check case in table order. Each one keeps its own trace label.
TEST(ConfigLoad, HardChecks) {
  for (const auto& c : hard_check_cases()) run(c);
}

// Runs every reading-error case in table order.
TEST(ConfigLoad, ReadingErrors) {
  for (const auto& c : read_error_cases()) run(c);
}

// Replaces only the item table's key with "abc" and leaves the item's own id untouched, so the key
// is what fails.
TEST(ConfigLoad, ItemIdThatIsNotAUuid) {
  auto patched =
      patch_fixture({{"\"11111111-1111-4111-8111-111111111111\": {\n      \"id\"", "\"abc\"@^: {\n      \"id\""}});
  auto loaded = load_config_text(patched.text);
  ASSERT_FALSE(loaded.ok());
  // The expected reason comes from parse_uuid itself, so the test follows that function's wording
  // instead of hard-coding it.
  auto reason = rared::json::parse_uuid("abc");
  ASSERT_FALSE(reason.ok());
  EXPECT_EQ(loaded.error(), "UUID parsing failed: " + reason.error() + patched.position);
}

TEST(ConfigLoad, ByteOrderMarkIsNotSkipped) {
  // The three bytes are the UTF-8 byte order mark. They are put in front of an otherwise valid
  // fixture, and the text loader rejects them at the first column.
  auto loaded = load_config_text("\xEF\xBB\xBF" + std::string(rared::testing::kConfigFixture));
  ASSERT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.error(), "expected value at line 1 column 1");
}

// The fixture's values, with the defaults of every member it leaves out.
TEST(ConfigLoad, FixtureValuesAndDefaults) {
  // Reads the unmodified fixture. Every expectation below depends on its exact contents.
  auto loaded = load_config_text(rared::testing::kConfigFixture);
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  const Config& c = *loaded;
  EXPECT_EQ(c.schema, std::optional<std::string>("https://www.rariverid.test/schema/config.json"));
  EXPECT_EQ(c.schema_version, 1u);

  const Settings& s = c.settings;
  EXPECT_EQ(s.language, Language::En);
  EXPECT_EQ(s.theme, ThemeSetting::Dark);
  EXPECT_EQ(s.theme_style, ThemeStyle::Fluent);
  EXPECT_EQ(s.title_align, TitleAlign::Left);
  EXPECT_EQ(s.icon_size, 48u);
  // Default quick-hide settings with only the fixture's delay of 250 set, so every other member
  // must come out at its default.
  QuickHideSettings quick_hide;
  quick_hide.delay_ms = 250;
  EXPECT_EQ(s.quick_hide, quick_hide);
  // The fixture's rollUp is expected to equal the type's defaults.
  EXPECT_EQ(s.roll_up, RollUpSettings{});
  EXPECT_EQ(s.zorder, ZOrderSetting::HwndBottom);
  EXPECT_EQ(s.snapping, (SnappingSettings{true, 8, false, true}));
  EXPECT_EQ(s.peek, (PeekSettings{true, false, PeekHotkey::WinSpace}));
  EXPECT_EQ(s.icons.tint_rgb, (std::optional<Rgb>(Rgb{255, 136, 0})));
  EXPECT_EQ(s.icons.tint_strength, 0.5f);
  EXPECT_FALSE(s.telemetry);
  // Members absent from the fixture take their defaults, here false and empty.
  EXPECT_FALSE(s.show_real_icons_when_fences_hidden);
  EXPECT_FALSE(s.desktop_path.has_value());

  ASSERT_EQ(c.items.size(), 1u);
  // The item table is a map keyed by UUID. With one entry, begin() is that entry.
  const Item& item = c.items.begin()->second;
  EXPECT_EQ(rared::json::uuid_to_string(c.items.begin()->first), rared::testing::kItemId);
  EXPECT_EQ(item.key, (ItemKey{ItemKey::Kind::Path, "c:\\users\\ann\\desktop\\notes.txt"}));
  EXPECT_EQ(item.origin, Origin::UserDesktop);
  // 123456789012345678901234567890 = 0x18ee90ff6c373e0ee4e3f0ad2
  EXPECT_EQ(item.file_id, (std::optional<U128>(U128{0x18ee90ff6ull, 0xc373e0ee4e3f0ad2ull})));
  EXPECT_EQ(item.icon_key, IconKey(std::string(".txt")));
  EXPECT_EQ(item.size, 2048u);
  EXPECT_EQ(item.open_count, 0u);
  EXPECT_FALSE(item.orphaned_since || item.last_opened);

  ASSERT_EQ(c.layouts.size(), 1u);
  const Layout& layout = c.layouts[0];
  EXPECT_EQ(layout.shown, 3u);
  ASSERT_EQ(layout.fingerprint.size(), 1u);
  // The fixture gives a device path, workDip and dpi only. The second member comes out empty and
  // the last as {0, 0}, the defaults for the absent members.
  EXPECT_EQ(layout.fingerprint[0],
            (MonitorIdentity{"GSM7787#5&2C948443&0&UID24832", "", {1920.0f, 1040.0f}, 96, {0, 0}}));
  ASSERT_EQ(layout.fences.size(), 2u);
  const Fence& inbox = layout.fences[0];
  EXPECT_EQ(inbox.kind, FenceKind::Inbox);
  EXPECT_TRUE(std::holds_alternative<DesktopSource>(inbox.source));
  // The geometry of the first fence, the Inbox, as read from the fixture.
  EXPECT_EQ(inbox.geometry, (NormGeometry{"GSM7787", 10, 10, 300, 200, 1920, 1040, Anchor::LeftTop}));
  EXPECT_FALSE(inbox.appearance.has_value());
  EXPECT_TRUE(inbox.portal_navigate);
  EXPECT_FALSE(inbox.locked || inbox.exclude_from_quick_hide || inbox.hide_title_icon || inbox.hide_when_empty);
  EXPECT_FALSE(inbox.tab_host || inbox.active_tab);
  EXPECT_TRUE(inbox.tab_order.empty() && inbox.items.empty());
  // A default view with the fixture's three listed values set. The fixture's autoHeight false must
  // match the default.
  FenceView view;
  view.icon_size = 48;
  view.sort = SortMode::Name;
  view.label_lines = 2;
  EXPECT_EQ(inbox.view, view);

  const Fence& notes = layout.fences[1];
  EXPECT_EQ(notes.title, "Notes");
  EXPECT_EQ(notes.view.layout, ViewLayout::Details);
  // The Notes fence's details layout carries column widths of exactly three entries. A shorter
  // array is rejected in read_error_cases.
  EXPECT_EQ(notes.view.column_widths, (std::optional<std::array<float, 3>>({120, 80, 60})));
  AppearanceOverride appearance;
  appearance.opacity = 0.8f;
  appearance.title_size = TitleSize::Large;
  // Only opacity and title size are set, so the remaining appearance members must be at their
  // defaults.
  EXPECT_EQ(notes.appearance, appearance);
  ASSERT_EQ(notes.items.size(), 1u);
  EXPECT_EQ(notes.items[0].manual_index, std::optional<std::uint32_t>(0));
  EXPECT_EQ(notes.items[0].assigned_by.kind, AssignedBy::Kind::Rule);
  // The rule UUID in the membership entry round-trips to the fixture's rule id.
  EXPECT_EQ(rared::json::uuid_to_string(notes.items[0].assigned_by.rule), rared::testing::kRuleId);

  ASSERT_EQ(c.rules.list.size(), 1u);
  EXPECT_EQ(c.rules.list[0].name, "Text files");
  ASSERT_EQ(c.undo_log.size(), 1u);
  // The fixture's single undo entry has no from value and does carry a rule id.
  EXPECT_FALSE(c.undo_log[0].from.has_value());
  EXPECT_TRUE(c.undo_log[0].rule_id.has_value());
  ASSERT_EQ(c.snapshots.size(), 1u);
  EXPECT_EQ(c.snapshots[0].name, "Before");
}

// Shapes that read to particular values: older names, unit forms, array forms.
TEST(ConfigLoad, AlternativeForms) {
  // Each edit swaps one member for another accepted shape. A unit variant can be written as an
  // object with a null value. Quick-hide can be an empty array. A folder source can be an array. A
  // folder source object can put its tag last and carry an unknown extra member. A membership
  // entry can be an array with a null manual index. byContent can be a two-element array.
  auto loaded = load_config_text(
      patch_fixture({{R"("backdrop": "acrylic",)", R"("backdrop": {"micaLike": null},)"},
                     {R"("language": "en",)", R"("language": {"zh-TW": null},)"},
                     {R"("quickHide": {"enabled": true, "delayMs": 250},)", R"("quickHide": [],)"},
                     {R"("desktopPath": null)", R"("desktopPath": "D:\\Desk")"},
                     {kInboxSource, "\"kind\": \"inbox\",\n          \"source\": [\"folder\", \"C:\\\\Data\"],"},
                     {R"("source": {"kind": "desktop"},)"
                      "\n          \"geometry\": {\"monitor\": \"GSM7787\", \"x\": 400",
                      R"("source": {"path": "P", "filter": null, "kind": "folder", "extra": [1]},)"
                      "\n          \"geometry\": {\"monitor\": \"GSM7787\", \"x\": 400"},
                     {kItemRef, R"(["11111111-1111-4111-8111-111111111111", null, {"migration": null}])"},
                     {R"("iconKey": {"byExt": ".txt"},)", R"("iconKey": {"byContent": ["c:\\x.exe", -5]},)"}})
          .text);
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  const Config& c = *loaded;
  // The object form {"micaLike": null} is expected to read as Backdrop::Acrylic.
  EXPECT_EQ(c.settings.backdrop, Backdrop::Acrylic);
  EXPECT_EQ(c.settings.language, Language::ZhTw);
  // The empty-array form gives every quick-hide default, unlike the fixture's explicit delay of
  // 250.
  EXPECT_EQ(c.settings.quick_hide, QuickHideSettings{});
  EXPECT_EQ(c.settings.desktop_path, std::optional<std::string>("D:\\Desk"));
  const auto& fences = c.layouts[0].fences;
  // Both the array form and the object form leave the members they omit at false and nullopt.
  EXPECT_EQ(fences[0].source, ItemSourceSpec(FolderSource{"C:\\Data", false, std::nullopt}));
  EXPECT_EQ(fences[1].source, ItemSourceSpec(FolderSource{"P", false, std::nullopt}));
  EXPECT_EQ(fences[1].items[0].assigned_by.kind, AssignedBy::Kind::Migration);
  EXPECT_EQ(c.items.begin()->second.icon_key, IconKey(ByContent{"c:\\x.exe", -5}));
}

TEST(ConfigLoad, SameItemIdTwiceKeepsTheLater) {
  // A complete item entry under the same key as the fixture's item, inserted ahead of it with
  // display name "earlier".
  std::string second =
      std::string(R"("11111111-1111-4111-8111-111111111111": {"id": "11111111-1111-4111-8111-111111111111", )") +
      R"("key": {"pidl": "AAA="}, "origin": "namespace", "displayName": "earlier", "mtime": 0, )" +
      R"("isFolder": true, "attrs": 0, "iconKey": {"byExt": ""}},)" + "\n    ";
  auto loaded = load_config_text(patch_fixture({{"\"11111111-1111-4111-8111-111111111111\": {\n      \"id\"",
                                                 second + "\"11111111-1111-4111-8111-111111111111\": {\n      \"id\""}})
                                     .text);
  // A repeated map key is not an error: the map keeps one entry, and it is the later one, whose
  // display name is "notes".
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  ASSERT_EQ(loaded->items.size(), 1u);
  EXPECT_EQ(loaded->items.begin()->second.display_name, "notes");
}

// Gives each file test its own directory, made from a random number and the test's name, so
// parallel or repeated runs do not share files. The member initializer runs at fixture
// construction, while current_test_info() already refers to the running test.
class ConfigFile : public ::testing::Test {
 protected:
  std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() / ("rared-config-" + std::to_string(std::random_device{}()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override { std::filesystem::create_directories(dir_); }
  // remove_all with an error_code does not throw, so a directory that cannot be removed does not
  // fail the test.
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Binary mode writes the bytes unchanged, with no newline translation. The stream is a
  // temporary, so it is closed and flushed before write returns. The path goes back as a UTF-8
  // std::string, converted from u8string's own character type.
  std::string write(const std::string& name, std::string_view bytes) {
    auto p = dir_ / name;
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    auto u8 = p.u8string();
    return std::string(u8.begin(), u8.end());
  }
};

TEST_F(ConfigFile, LoadsFromDisk) {
  auto loaded = load_config_file(write("config.json", rared::testing::kConfigFixture));
  EXPECT_TRUE(loaded.ok()) << loaded.error();
}

// A 0xFF byte can never occur in UTF-8. The file loader reports it with no position suffix.
TEST_F(ConfigFile, NotUtf8) {
  auto loaded = load_config_file(write("bad.json", "{\"$schema\": \"\xff\"}"));
  ASSERT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.error(), "stream did not contain valid UTF-8");
}

// Only the tail is compared, because the rest of the message depends on the system. Error 2 is the
// file-not-found code on both Windows and POSIX. The ASSERT_GT keeps substr from being given a
// start beyond the string.
TEST_F(ConfigFile, MissingFileGivesTheSystemError) {
  auto u8 = (dir_ / "absent.json").u8string();
  auto loaded = load_config_file(std::string(u8.begin(), u8.end()));
  ASSERT_FALSE(loaded.ok());
  const std::string suffix = " (os error 2)";
  ASSERT_GT(loaded.error().size(), suffix.size());
  EXPECT_EQ(loaded.error().substr(loaded.error().size() - suffix.size()), suffix) << loaded.error();
}

// Nothing has been read from an empty file, so the reported column is 0.
TEST_F(ConfigFile, EmptyFile) {
  auto loaded = load_config_file(write("empty.json", ""));
  ASSERT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.error(), "EOF while parsing a value at line 1 column 0");
}

}  // namespace

namespace {

// Settings with only the ten required members take every default.
TEST(ConfigLoad, SettingsDefaults) {
  // The search text must match the opening of the fixture's settings object exactly.
  const std::string settings_start = "\"settings\": {\n    \"language\": \"en\",";
  // The short settings take the place of the fixture's. The old body stays in the text under the
  // unknown member "oldSettings", which keeps the JSON valid and is skipped when read.
  auto patched = patch_fixture(
      {{settings_start, "\"settings\": " + kShortSettings + ",\n  \"oldSettings\": {\n    \"language\": \"en\","}});
  auto loaded = load_config_text(patched.text);
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  const Settings& s = loaded->settings;
  // With no language given, the default is expected to be ZhCn.
  EXPECT_EQ(s.language, Language::ZhCn);
  EXPECT_EQ(s.theme_style, ThemeStyle::Fluent);
  EXPECT_EQ(s.title_align, TitleAlign::Left);
  // The peek defaults differ from the fixture's values: dim is true and the hotkey is
  // CtrlAltSpace.
  EXPECT_EQ(s.peek, (PeekSettings{true, true, PeekHotkey::CtrlAltSpace}));
  EXPECT_EQ(s.icons.tint_rgb, std::nullopt);
  EXPECT_EQ(s.icons.tint_strength, 0.6f);
  EXPECT_FALSE(s.icons.chameleon);
  // Snapping comes from kShortSettings' positional array [true, 8, false, true], not from a
  // default.
  EXPECT_EQ(s.snapping, (SnappingSettings{true, 8, false, true}));
  EXPECT_FALSE(s.desktop_path.has_value());
}

}  // namespace
