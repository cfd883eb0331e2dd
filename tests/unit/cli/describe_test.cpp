// The describe catalog against the command tree and the protocol tables, the
// schema lookup, and the stored agent guide.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "../json_oracle.h"
#include "cli/commands/describe.h"
#include "cli/args/tree.h"
#include "cli/commands/skill.h"
#include "ipc/error.h"
#include "ipc/method.h"

namespace rared::cli {
namespace {

using json::Value;

// Walks the tree depth first and records the space-joined path of each command that has no
// subcommands, such as "fence move".
void collect_leaves(const CommandDef& c, const std::string& prefix, std::vector<std::string>& out) {
  if (c.subcommands.empty()) {
    out.push_back(prefix);
    return;
  }
  for (const CommandDef& sub : c.subcommands)
    collect_leaves(sub, prefix.empty() ? sub.name : prefix + " " + sub.name, out);
}

// Starts below the root so its name is in no path. The order is the tree's, so comparing with the
// catalog checks the order too.
std::vector<std::string> grammar_leaves() {
  std::vector<std::string> out;
  CommandDef root = build_cli_command();
  for (const CommandDef& sub : root.subcommands) collect_leaves(sub, sub.name, out);
  return out;
}

// The expected keys are in plain key order, not the fixed order used when the catalog is printed.
TEST(DescribeCatalog, MembersAndScalars) {
  Value cat = describe_catalog();
  std::vector<std::string> keys;
  for (const auto& [k, _] : cat.as_object()) keys.push_back(k);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"cli", "commands", "errorCodes", "exitCodes", "notes", "protocol", "schemas"}));
  // The version is checked against both the command tree and a literal, so the two must change
  // together.
  EXPECT_EQ(*cat.find("cli"), Value(build_cli_command().version));
  EXPECT_EQ(*cat.find("cli"), Value("0.2.2"));
  EXPECT_EQ(*cat.find("protocol"), Value(1));
  EXPECT_EQ(testing::dump(*cat.find("exitCodes")), testing::canonical(R"({
      "0":"success",
      "1":"the app returned an error, or part of a batch failed",
      "2":"usage error: the command-line parser's message on stderr, or the error code usage",
      "3":"Rariverid is not running",
      "4":"timeout waiting for the app"})"));
  EXPECT_EQ(cat.find("notes")->as_array().size(), 12u);
}

TEST(DescribeCatalog, CommandsAreExactlyTheLeavesOfTheCommandTree) {
  std::vector<std::string> catalog;
  for (const CommandCatalogEntry& e : command_catalog()) catalog.emplace_back(e.command);
  EXPECT_EQ(catalog, grammar_leaves());
  // The count matches the 49 leaves checked in the grammar tests.
  EXPECT_EQ(catalog.size(), 49u);
}

// Each row has exactly four members. Only the five offline commands may have a null method, and
// because exactly five rows are null, each of them does. Every other method must be one of
// ipc::kMethodNames.
TEST(DescribeCatalog, CommandRows) {
  std::set<std::string_view> methods;
  for (std::string_view m : ipc::kMethodNames) methods.insert(m);
  const std::set<std::string_view> offline = {"describe", "skill", "config check", "log", "paths"};

  Value cat = describe_catalog();
  const auto& rows = cat.find("commands")->as_array();
  // The loop indexes rows and command_catalog() with the same i, so the sizes must match before it
  // starts.
  ASSERT_EQ(rows.size(), command_catalog().size());
  int null_methods = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const CommandCatalogEntry& e = command_catalog()[i];
    SCOPED_TRACE(std::string(e.command));
    const Value& row = rows[i];
    EXPECT_EQ(row.as_object().size(), 4u);
    EXPECT_EQ(*row.find("command"), Value(e.command));
    if (row.find("method")->is_null()) {
      ++null_methods;
      EXPECT_TRUE(offline.count(e.command));
    } else {
      EXPECT_TRUE(methods.count(row.find("method")->as_string())) << "not a request method";
    }
    // One plain ASCII line of summary; an example that runs this very command.
    const std::string summary(row.find("summary")->as_string());
    const std::string example(row.find("example")->as_string());
    EXPECT_FALSE(summary.empty());
    // Summary and example must be printable ASCII, so control bytes, tab included, fail.
    for (unsigned char c : summary + example) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "byte " << int(c);
    std::string head = "rared-avi " + std::string(e.command);
    // The example must begin with "rared-avi" and the command, then end or go on after a space, so
    // "rared-avi fence movex" would fail for "fence move".
    EXPECT_EQ(example.compare(0, head.size(), head), 0) << example;
    EXPECT_TRUE(example.size() == head.size() || example[head.size()] == ' ') << example;
  }
  EXPECT_EQ(null_methods, 5);
}

// Pins the exact text of selected rows; a null method pointer stands for a JSON null.
TEST(DescribeCatalog, QuotedCommandRows) {
  struct Row {
    const char* command;
    const char* method;
    const char* summary;
    const char* example;
  };
  const Row rows[] = {
      {"status", "status.get", "App version, pid, config path, counters; the is-it-running probe", "rared-avi status"},
      {"describe", nullptr, "This catalog; --schema <Name> prints a JSON Schema (offline)",
       "rared-avi describe --schema Settings"},
      {"skill", nullptr, "Print the bundled SKILL.md for coding agents (offline)", "rared-avi skill"},
      {"fence move", "fences.setBounds", "--rect or --x/--y (fences.setBounds), or --monitor (fences.moveToMonitor)",
       "rared-avi fence move Work --x 1200 --y 80"},
      {"fence set", "fences.setOption",
       "Per-fence option (--string forces text); --all applies to every fence one by one, skipping hosted tabs",
       "rared-avi fence set Work layout list"},
      {"config check", nullptr,
       "Validate a config.json / export file offline: parse like the app, then lint rule targets, portal folders, "
       "tabs, $schema (exit 1 on errors)",
       "rared-avi config check C:\\Users\\me\\Desktop\\rariverid.json"},
      {"watch", "events.subscribe",
       "Stream EventDto JSON lines (item.added/removed/moved, fence.created/deleted/changed) until Ctrl+C; "
       "--fence/--events filter, --once exits after the first",
       "rared-avi watch --fence inbox --once"},
      {"log", nullptr, "Print the tail of the app's log as text (not JSON); -f follows, -n lines",
       "rared-avi log -n 100"},
      {"paths", nullptr,
       "Where Rariverid keeps config.json, backups, the log and crash dumps (offline; asks a running instance "
       "first)",
       "rared-avi paths"},
  };
  Value cat = describe_catalog();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.command);
    const Value* found = nullptr;
    for (const Value& row : cat.find("commands")->as_array())
      if (*row.find("command") == Value(r.command)) found = &row;
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found->find("method"), r.method ? Value(r.method) : Value());
    EXPECT_EQ(*found->find("summary"), Value(r.summary));
    EXPECT_EQ(*found->find("example"), Value(r.example));
  }
}

// Rows follow ipc::kAllErrorCodes one for one, each with exactly code, exitCode and meaning, and
// the exit code is written as an unsigned number. Meanings are spot-checked at positions 0, 1 and
// 16.
TEST(DescribeCatalog, ErrorCodesFollowTheCodeOrderAndExitCodes) {
  Value cat = describe_catalog();
  const auto& rows = cat.find("errorCodes")->as_array();
  ASSERT_EQ(rows.size(), ipc::kAllErrorCodes.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ipc::ErrorCode code = ipc::kAllErrorCodes[i];
    EXPECT_EQ(*rows[i].find("code"), Value(ipc::error_code_name(code)));
    EXPECT_EQ(*rows[i].find("exitCode"), Value(static_cast<unsigned>(ipc::exit_code(code))));
    EXPECT_EQ(rows[i].as_object().size(), 3u);
  }
  EXPECT_EQ(*rows[0].find("meaning"), Value("No Rariverid instance is listening (exit 3)"));
  EXPECT_EQ(*rows[1].find("meaning"),
            Value("No reply within --timeout; the app is probably inside a menu or dialog (exit 4)"));
  EXPECT_EQ(*rows[16].find("meaning"), Value("Unexpected failure in the app or the transport"));
}

// Notes must keep their quote characters and the backslash before uXXXX as plain characters, and
// every note stays printable ASCII.
TEST(DescribeCatalog, NotesKeepTheirQuotesAndBackslashes) {
  Value cat = describe_catalog();
  const auto& notes = cat.find("notes")->as_array();
  const std::string first =
      "Output is JSON only: the result on stdout, {\"error\":{code,message,hint?,details?}} on stderr.";
  EXPECT_EQ(notes[0].as_string().substr(0, first.size()), first);
  EXPECT_NE(notes[0].as_string().find("--ascii writes non-ASCII as \\uXXXX for readers"), std::string::npos);
  EXPECT_EQ(notes[1], Value("Exit codes: 0 ok, 1 the app returned an error (or part of a --all/--glob batch "
                            "failed), 2 usage, 3 not running, 4 timeout."));
  EXPECT_EQ(notes[6], Value("Shell quoting: values starting with #, [ or * or containing spaces need quotes (Git "
                            "Bash treats #ff8800 as a comment): fence set Work tint \"#ff8800\" or tint "
                            "'\"#ff8800\"'. Negative numbers work bare: fence move Work --x -1800."));
  for (const Value& n : notes)
    for (unsigned char c : n.as_string()) EXPECT_TRUE(c >= 0x20 && c < 0x7f);
}

// The names come in a fixed order and the catalog's schemas list repeats it exactly. Each document
// carries its name as title and the draft 2020-12 meta-schema as $schema.
TEST(DescribeSchema, EveryNameBuildsItsDocument) {
  const std::vector<std::string_view> expected = {
      "Request",        "Response",        "Settings",    "Fence",    "FenceDto", "ItemDto",     "MonitorDto",
      "StatusDto",      "SnapshotDto",     "RuleSet",     "Rule",     "Cond",     "RuleListDto", "BackupDto",
      "PlannedMoveDto", "ItemMovePlanDto", "AdjustedDto", "EventDto", "Config"};
  // schema_names() is copied into a vector so the whole list, order included, compares in one
  // check.
  ASSERT_EQ(std::vector<std::string_view>(schema_names().begin(), schema_names().end()), expected);
  Value listed = *describe_catalog().find("schemas");
  ASSERT_EQ(listed.as_array().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(std::string(expected[i]));
    EXPECT_EQ(listed.as_array()[i], Value(expected[i]));
    auto doc = describe_schema(expected[i]);
    ASSERT_TRUE(doc.ok());
    EXPECT_EQ(*doc->find("title"), Value(expected[i]));
    EXPECT_EQ(*doc->find("$schema"), Value("https://json-schema.org/draft/2020-12/schema"));
  }
}

// Every spelling here must resolve, including the last with its trailing non-ASCII bytes. The
// canonical name comes back as the title, so "fencedto" yields "FenceDto".
TEST(DescribeSchema, NamesMatchWithoutRegardToAsciiCaseAndSurroundingWhiteSpace) {
  for (std::string_view typed : {"settings", "SETTINGS", " Settings ", "\tsEtTiNgS\n", "Settings\xE3\x80\x80"}) {
    SCOPED_TRACE(std::string(typed));
    auto doc = describe_schema(typed);
    ASSERT_TRUE(doc.ok());
    EXPECT_EQ(*doc->find("title"), Value("Settings"));
  }
  auto dto = describe_schema("fencedto");
  ASSERT_TRUE(dto.ok());
  EXPECT_EQ(*dto->find("title"), Value("FenceDto"));
}

TEST(DescribeSchema, UnknownNamesAreUsageErrorsListingTheNames) {
  struct Case {
    std::string_view typed;
    const char* message;
  };
  const Case cases[] = {
      {"Foo", "unknown schema \"Foo\""},
      {" Foo ", "unknown schema \" Foo \""},
      {"Setting", "unknown schema \"Setting\""},
      {"", "unknown schema \"\""},
      // Only A to Z fold: the long s and the Kelvin sign are other characters.
      {"\xC5\xBF"
       "ettings",
       "unknown schema \"\xC5\xBF"
       "ettings\""},
      {"a\"b\\c\x01", "unknown schema \"a\\\"b\\\\c\\u{1}\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    auto r = describe_schema(c.typed);
    ASSERT_FALSE(r.ok());
    const ipc::IpcError& e = r.error();
    EXPECT_EQ(e.code, ipc::ErrorCode::usage);
    EXPECT_EQ(e.message, c.message);
    EXPECT_EQ(e.hint, std::optional<std::string>("Run `rared-avi describe` and pick one of .schemas"));
    ASSERT_TRUE(e.details.has_value());
    EXPECT_EQ(e.details->as_object().size(), 1u);
    EXPECT_EQ(*e.details->find("allowed"), *describe_catalog().find("schemas"));
  }
}

// Checks the guide's shape, not its wording: front matter opening with the name line, a
// description line, a final newline, a size between 7000 and 12000 bytes, headings in a fixed
// order, and an even count of code fences.
TEST(SkillGuide, OutlineAndForm) {
  std::string_view g = skill_guide();
  EXPECT_EQ(g.substr(0, 20), "---\nname: rared-avi\n");
  EXPECT_NE(g.find("\ndescription: "), std::string_view::npos);
  EXPECT_EQ(g.back(), '\n');
  EXPECT_GT(g.size(), 7000u);
  EXPECT_LT(g.size(), 12000u);
  // Searching from offset 4 skips the opening "---", so pos lands on the line that closes the
  // front matter, and headings are looked for only after it.
  std::size_t pos = g.find("\n---\n", 4);
  ASSERT_NE(pos, std::string_view::npos);
  for (std::string_view heading :
       {"\n# rared-avi\n", "\n## Five rules\n", "\n## Start\n", "\n## Reading replies\n", "\n## Cheat-sheet\n",
        "\n## Details that bite\n", "\n## Recipes\n", "\n## AGENTS.md snippet\n"}) {
    // Each heading is looked for from where the previous one was found, so they must appear in the
    // listed order.
    std::size_t at = g.find(heading, pos);
    EXPECT_NE(at, std::string_view::npos) << heading;
    pos = at;
  }
  // Every fence of a code block is closed.
  std::size_t fences = 0;
  for (std::size_t p = 0; (p = g.find("```", p)) != std::string_view::npos; p += 3) ++fences;
  EXPECT_EQ(fences % 2, 0u);
}

}  // namespace
}  // namespace rared::cli
