// config check: a configuration file loaded, checked and linted offline, with
// the report on standard output; files the application would refuse; and the
// file in use when none is named (the running instance's, else the standard
// folder's).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "../unit/core/config_fixture.h"
#include "e2e_cases.h"
#include "harness.h"
#include "platform/files.h"

namespace rared::e2e {
namespace {

// The fixture's 128-bit fileId would come back from this JSON library as a
// floating-point number; a small one keeps it an integer.
json valid_config() {
  json config = json::parse(rared::testing::kConfigFixture);
  config["items"][std::string(rared::testing::kItemId)]["fileId"] = 1234567;
  return config;
}
const json kValid = valid_config();

std::string join(const std::string& a, const std::string& b) {
  return platform::path_to_utf8(platform::path_from_utf8(a) / platform::path_from_utf8(b));
}

// The counts of the fixture: one layout with two fences, one item, one rule,
// one snapshot.
json summary(int errors, int warnings) {
  return {{"layouts", 1}, {"fences", 2},    {"portals", 0},     {"items", 1},
          {"rules", 1},   {"snapshots", 1}, {"errors", errors}, {"warnings", warnings}};
}

json report(const std::string& path, json problems, json summary_counts, json schema) {
  const bool ok = summary_counts["errors"] == 0;
  return {{"ok", ok},
          {"path", path},
          {"problems", std::move(problems)},
          {"schema", std::move(schema)},
          {"schemaVersion", 1},
          {"summary", std::move(summary_counts)}};
}

json problem(const std::string& level, const std::string& subject, const std::string& message) {
  return {{"level", level}, {"message", message}, {"subject", subject}};
}

const std::string kNotAFileHint =
    "Pass a config.json or a `config export` file; `rared-avi paths` shows where the app keeps its own";

json not_a_file(const std::string& path) {
  return {{"error", {{"code", "invalid_value"}, {"message", path + " is not a file"}, {"hint", kNotAFileHint}}}};
}

json rejected(const std::string& path, const std::string& reason) {
  return {{"error",
           {{"code", "validation_failed"},
            {"message", path + " would be rejected by Rariverid: " + reason},
            {"details", {{"expected", "a config.json as written by Rariverid (describe --schema Config)"}}}}}};
}

// Runs the tool offline: an instance nobody serves, the standard folders in `tmp`.
ProcessResult check(const TempDir& tmp, std::vector<std::string> args) {
  ToolOptions options;
  options.env = {{"APPDATA", tmp.path("roaming")}, {"LOCALAPPDATA", tmp.path("local")}};
  std::vector<std::string> all = {"--instance", unique_instance(), "config", "check"};
  all.insert(all.end(), args.begin(), args.end());
  return run_tool(all, options);
}

json parse_or_text(const std::string& text) {
  json parsed = json::parse(text, nullptr, false);
  return parsed.is_discarded() ? json(text) : parsed;
}

TEST(ConfigCheck, ValidFileReportsNothingAndExitsWithZero) {
  TempDir tmp;
  const std::string file = tmp.write_file("my config.json", kValid.dump(2));
  const ProcessResult r = check(tmp, {file});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(parse_or_text(r.out),
            report(file, json::array(), summary(0, 0), "https://www.rariverid.test/schema/config.json"));
}

TEST(ConfigCheck, WarningsOnlyStillExitWithZero) {
  TempDir tmp;
  json config = kValid;
  config.erase("$schema");
  config["rules"]["list"][0]["allOf"] = json::array();
  const std::string file = tmp.write_file("warn.json", config.dump());
  const ProcessResult r = check(tmp, {file});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  const json problems = {
      problem("warning", "file",
              "no \"$schema\" field; add \"https://www.rariverid.test/schema/config.json\" for editor validation"),
      problem("warning", "rule:Text files", "no conditions: the rule never matches"),
  };
  EXPECT_EQ(parse_or_text(r.out), report(file, problems, summary(0, 2), nullptr));
}

TEST(ConfigCheck, ErrorFindingsGoToStandardOutputAndExitWithOne) {
  TempDir tmp;
  json config = kValid;
  config["$schema"] = "https://www.rariverid.test/schema/config.json/";
  json& fences = config["layouts"][0]["fences"];
  fences.push_back(fences[1]);  // the same fence id twice in one layout
  config["rules"]["list"][0]["allOf"] = json::array();
  const std::string file = tmp.write_file("bad.json", config.dump());
  const ProcessResult r = check(tmp, {file});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "");
  const json problems = {
      problem("warning", "file",
              "\"$schema\" is \"https://www.rariverid.test/schema/config.json/\"; Rariverid publishes "
              "\"https://www.rariverid.test/schema/config.json\""),
      problem("error", "fence:Notes",
              "fence id " + std::string(rared::testing::kNotesId) + " appears twice in layout 0"),
      problem("warning", "rule:Text files", "no conditions: the rule never matches"),
  };
  json counts = summary(1, 2);
  counts["fences"] = 3;
  EXPECT_EQ(parse_or_text(r.out), report(file, problems, counts, "https://www.rariverid.test/schema/config.json/"));
}

// Files the application would refuse, and paths that are no file: the error
// document on standard error, nothing on standard output.
TEST(ConfigCheck, RefusedFilesAndNonFiles) {
  TempDir tmp;
  json version_two = kValid;
  version_two["schemaVersion"] = 2;
  json no_settings = kValid;
  no_settings.erase("settings");
  json narrow = kValid;
  narrow["layouts"][0]["fences"][1]["geometry"]["w"] = 0.5;

  struct Case {
    const char* name;
    std::string bytes;  // written to the file; empty name below means no file
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"version.json", version_two.dump(), "unsupported schemaVersion 2"},
      {"narrow.json", narrow.dump(), "fence Notes has out-of-range size 0.5x200"},
      {"latin1.json", "{\"schemaVersion\": 1, \"x\": \"caf\xE9\"}", "stream did not contain valid UTF-8"},
      {"empty.json", "", "EOF while parsing a value at line 1 column 0"},
      {"bom.json", "\xEF\xBB\xBF" + kValid.dump(), "expected value at line 1 column 1"},
      {"two.json", kValid.dump() + "\n{}", "trailing characters at line 2 column 1"},
      {"settings.json", "{\"schemaVersion\": 1}", "missing field `settings` at line 1 column 20"},
  };
  for (const Case& c : cases) {
    const std::string file = tmp.write_file(c.name, c.bytes);
    const ProcessResult r = check(tmp, {file});
    EXPECT_EQ(r.exit_code, 1) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_EQ(parse_or_text(r.err), rejected(file, c.reason)) << c.name;
  }

  // A separator after a file's name names no file, on every platform.
  const std::string valid = tmp.write_file("valid.json", kValid.dump());
  std::vector<std::string> not_files = {tmp.make_dir("a folder"), tmp.path("missing.json")};
  not_files.push_back(valid + "/");
  if (platform::kIsWindows) not_files.push_back(valid + "\\");
  for (const std::string& path : not_files) {
    const ProcessResult r = check(tmp, {path});
    EXPECT_EQ(r.exit_code, 1) << path;
    EXPECT_EQ(r.out, "") << path;
    EXPECT_EQ(parse_or_text(r.err), not_a_file(path)) << path;
  }

  // A file larger than memory (sparse: 64 GiB that take no room on the disk),
  // or a device that never ends: the internal error naming it, not an abort.
  if (platform::kIsWindows) return;
  const std::string huge = tmp.write_file("huge.json", "");
  std::filesystem::resize_file(platform::path_from_utf8(huge), std::uintmax_t{64} << 30);
  for (const std::string& path : {huge, std::string("/dev/zero")}) {
    auto r = run_tool_with_little_memory({"config", "check", path}, "/dev/null", 128);
    if (!r) return;  // no address-space limit in this build
    EXPECT_EQ(r->exit_code, 1) << path;
    EXPECT_EQ(r->out, "") << path;
    EXPECT_EQ(parse_or_text(r->err),
              json::parse(R"({"error":{"code":"internal","message":"cannot read )" + path + R"(: out of memory"}})"));
  }
}

// What is not a folder is read to its end, whatever it is: a device (here
// one that is always empty), the standard input's /dev/stdin, or a FIFO that
// another program writes into (as a shell's <(...) hands over). POSIX only.
TEST(ConfigCheck, StreamsAreReadToTheirEnd) {
  if (platform::kIsWindows) GTEST_SKIP() << "no /dev/stdin or FIFOs";
  TempDir tmp;
  const ProcessResult empty = check(tmp, {"/dev/null"});
  EXPECT_EQ(empty.exit_code, 1);
  EXPECT_EQ(empty.out, "");
  EXPECT_EQ(parse_or_text(empty.err), rejected("/dev/null", "EOF while parsing a value at line 1 column 0"));

  ToolOptions options;
  options.stdin_data = kValid.dump();
  options.env = {{"APPDATA", tmp.path("roaming")}, {"LOCALAPPDATA", tmp.path("local")}};
  const ProcessResult piped = run_tool({"--instance", unique_instance(), "config", "check", "/dev/stdin"}, options);
  EXPECT_EQ(piped.exit_code, 0) << piped.err;
  EXPECT_EQ(parse_or_text(piped.out),
            report("/dev/stdin", json::array(), summary(0, 0), "https://www.rariverid.test/schema/config.json"));

  auto writer = tmp.make_fifo("fifo.json", kValid.dump());
  ASSERT_TRUE(writer.ok()) << writer.error();
  const std::string fifo = tmp.path("fifo.json");
  const ProcessResult r = check(tmp, {fifo});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(parse_or_text(r.out),
            report(fifo, json::array(), summary(0, 0), "https://www.rariverid.test/schema/config.json"));
  EXPECT_EQ(writer->wait(10000).exit_code, 0);
}

// A verbatim path names the file as any other path does.
TEST(ConfigCheck, VerbatimPathOnWindows) {
  if (!platform::kIsWindows) GTEST_SKIP() << "Windows paths only";
  TempDir tmp;
  const std::string typed = "\\\\?\\" + tmp.write_file("config.json", kValid.dump());
  const ProcessResult r = check(tmp, {typed});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(parse_or_text(r.out)["path"], typed);
}

TEST(ConfigCheck, FileIsReportedAsTyped) {
  TempDir tmp;
  tmp.write_file("config.json", kValid.dump());
  // Not normalised, not made canonical: the text itself.
  const std::string typed = tmp.make_dir("sub") + "/../config.json";
  const ProcessResult r = check(tmp, {typed});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(parse_or_text(r.out)["path"], typed);
}

// Without FILE and without a running instance: the standard folder's file.
TEST(ConfigCheck, NoFileOfflineUsesTheStandardFolder) {
  TempDir tmp;
  tmp.make_dir("roaming");
  const std::string config = join(join(tmp.path("roaming"), "Rariverid"), "config.json");

  ProcessResult r = check(tmp, {});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(parse_or_text(r.err), not_a_file(config));

  tmp.write_file("roaming/Rariverid/config.json", kValid.dump());
  r = check(tmp, {});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(parse_or_text(r.out)["path"], config);
}

// Without FILE, a running instance names its file; an instance that answers
// with an error, or without a text configPath, leaves the standard folder.
TEST(ConfigCheck, NoFileAsksTheRunningInstance) {
  TempDir tmp;
  const std::string theirs = tmp.write_file("elsewhere/theirs.json", kValid.dump());
  json standard = kValid;
  standard.erase("$schema");
  tmp.write_file("roaming/Rariverid/config.json", standard.dump());
  const json error = {{"ok", false}, {"error", {{"code", "internal"}, {"message", "no"}}}};

  // The text before a NUL names an existing file; the whole path names none.
  const std::string behind_nul = theirs + std::string(1, '\0') + "/../nothing.json";

  struct Case {
    const char* name;
    json reply;
    std::string path;
    bool exists = true;
  };
  const std::vector<Case> cases = {
      {"status", ok({{"configPath", theirs}, {"pid", 5}}), theirs},
      {"error", error, join(join(tmp.path("roaming"), "Rariverid"), "config.json")},
      {"number", ok({{"configPath", 7}}), join(join(tmp.path("roaming"), "Rariverid"), "config.json")},
      {"nul", ok({{"configPath", behind_nul}}), behind_nul, false},
  };
  for (const Case& c : cases) {
    auto app = FakeApp::start(unique_instance(), script({reply_json(c.reply)}));
    ASSERT_TRUE(app.ok()) << app.error();
    ToolOptions options;
    options.env = {{"APPDATA", tmp.path("roaming")}, {"LOCALAPPDATA", tmp.path("local")}};
    const ProcessResult r = run_tool({"--instance", (*app)->instance(), "config", "check"}, options);
    if (c.exists) {
      EXPECT_EQ(r.exit_code, 0) << c.name << r.err;
      EXPECT_EQ(parse_or_text(r.out)["path"], c.path) << c.name;
    } else {
      EXPECT_EQ(r.exit_code, 1) << c.name;
      EXPECT_EQ(r.out, "") << c.name;
      EXPECT_EQ(parse_or_text(r.err), not_a_file(c.path)) << c.name;
    }
    EXPECT_EQ((*app)->finish(), 0) << (*app)->error_output();
    EXPECT_EQ((*app)->requests(), request("status.get") + "\n") << c.name;
  }
}

}  // namespace
}  // namespace rared::e2e
