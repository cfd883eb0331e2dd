// The stand-in's demo mode, as the README has a newcomer use it: started on
// the demo's sample desktop, it keeps answering the read-only requests of
// several tool runs until it is stopped.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "harness.h"
#include "platform/pipe.h"
#include "platform/system.h"
#include "platform/files.h"

namespace rared::e2e {
namespace {

// The file is read in binary mode so its bytes reach the fake application unchanged. If the file
// cannot be opened, this returns an empty string, which the test's first assertion catches.
std::string sample_desktop() {
  std::ifstream in(platform::path_from_utf8(std::string(RARED_SOURCE_DIR) + "/scripts/demo/desktop.json"),
                   std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(DemoMode, AnswersReadOnlyRequestsFromTheSampleDesktopUntilStopped) {
  const std::string bytes = sample_desktop();
  ASSERT_FALSE(bytes.empty());
  // Canned replies are keyed by method name. The fences.list reply's result is later used to build
  // the expected titles, so that row follows the sample file.
  const json replies = json::parse(bytes)["replies"];
  TempDir dir;
  const std::string instance = unique_instance();
  // The demo gets the instance name and a copy of the desktop written into a temporary folder.
  // Nothing is passed on stdin and no environment is added.
  auto app = Process::start({fake_app_path(), {"--demo", instance, dir.write_file("desktop.json", bytes)}, {}, {}});
  ASSERT_TRUE(app.ok()) << app.error();
  // No tool run may start before the "ready" line, or it could find no pipe to connect to. If the
  // line is not seen within 30 seconds, the message shows what the process wrote to stderr.
  ASSERT_TRUE(app->wait_for_output_line("ready", 30000)) << app->wait(1000).err;

  json titles = json::array();
  for (const json& fence : replies["fences.list"]["json"]["result"]) titles.push_back({{"title", fence["title"]}});
  struct Row {
    std::vector<std::string> args;
    std::string out;
    std::string err;
    int exit_code;
  };
  const std::vector<Row> rows = {
      // The status names the instance actually served.
      {{"status", "--fields", "instance,fenceCount"},
       json{{"fenceCount", 3}, {"instance", instance}}.dump() + "\n",
       "",
       0},
      {{"fence", "list", "--fields", "title"}, titles.dump() + "\n", "", 0},
      {{"settings", "get", "snapping.gapPx"}, "8\n", "", 0},
      {{"settings", "get", "snapping.nothing"},
       "",
       R"({"error":{"code":"invalid_path","message":"no setting at snapping.nothing"}})"
       "\n",
       1},
      {{"peek", "start"},
       "",
       R"({"error":{"code":"unsupported","message":"the demo application answers only backups.list, fences.get, )"
       R"(fences.list, items.list, monitors.list, rules.get, settings.get, snapshots.list, status.get"}})"
       "\n",
       1},
      {{"monitor", "list", "--fields", "primary"}, "[{\"primary\":true}]\n", "", 0},
      // One fence, by title, by id, and `inbox` for the desktop fence whatever its title.
      {{"fence", "get", "Work", "--fields", "id,kind"},
       R"({"id":"5d2e8a41-77c0-4b3f-8e15-90a6c3f2d4e8","kind":"virtual"})"
       "\n",
       "",
       0},
      {{"fence", "get", "a93f0c6b-1e84-4d27-b5c9-6e0d2f8a1b34", "--fields", "title"},
       "{\"title\":\"Downloads\"}\n",
       "",
       0},
      {{"fence", "get", "inbox", "--fields", "title"}, "{\"title\":\"Desktop\"}\n", "", 0},
      {{"fence", "get", "Nowhere"},
       "",
       R"({"error":{"code":"fence_not_found","message":"No fence matches the selector"}})"
       "\n",
       1},
      // The items of one fence only; the tool's own filters apply on top.
      {{"item", "list", "--fence", "Work", "--fields", "name"},
       R"([{"name":"Budget 2026"},{"name":"Projects"}])"
       "\n",
       "",
       0},
      {{"item", "list", "--fence", "inbox", "--kind", "documents", "--fields", "name,assignedBy"},
       R"([{"assignedBy":"user","name":"notes"}])"
       "\n",
       "",
       0},
      {{"item", "list", "--fence", "Nowhere"},
       "",
       R"({"error":{"code":"fence_not_found","message":"No fence matches the selector"}})"
       "\n",
       1},
      {{"snapshot", "list", "--fields", "name"}, "[{\"name\":\"before-cleanup\"}]\n", "", 0},
      {{"backup", "list", "--fields", "name"},
       R"([{"name":"2025-12-16"},{"name":"2025-12-15"}])"
       "\n",
       "",
       0},
  };
  for (const Row& row : rows) {
    // The first two words of the command label any failure inside this row.
    SCOPED_TRACE(row.args[0] + " " + row.args[1]);
    // Every run names the demo's instance first, so no row reaches some other running instance.
    std::vector<std::string> args = {"--instance", instance};
    args.insert(args.end(), row.args.begin(), row.args.end());
    const ProcessResult r = run_tool(args);
    EXPECT_EQ(r.out, row.out);
    EXPECT_EQ(r.err, row.err);
    EXPECT_EQ(r.exit_code, row.exit_code);
  }

  // The example of every command that only reads, as `describe` lists it, works here.
  const std::set<std::string> reads = {"status.get",   "monitors.list", "fences.list",    "fences.get",  "items.list",
                                       "settings.get", "rules.get",     "snapshots.list", "backups.list"};
  // The catalog comes from the tool alone; no request goes to the demo for it.
  const ProcessResult catalog = run_tool({"describe", "--compact"});
  ASSERT_EQ(catalog.exit_code, 0) << catalog.err;
  const json commands = json::parse(catalog.out)["commands"];
  int examples = 0;
  for (const json& command : commands) {
    // Commands without a string method, or whose method is not one of the nine reads, are skipped.
    if (!command["method"].is_string() || !reads.contains(command["method"].get<std::string>())) continue;
    std::istringstream words(command["example"].get<std::string>());
    std::vector<std::string> args = {"--instance", instance};
    std::string word;
    // The example is split at whitespace with no quote handling; its first word, the program name,
    // is dropped.
    words >> word;  // rared-avi
    while (words >> word) args.push_back(word);
    SCOPED_TRACE(command["example"].get<std::string>());
    const ProcessResult r = run_tool(args);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_code, 0);
    ++examples;
  }
  // The count must equal the nine read methods in reads, so a read command whose example was
  // skipped makes the test fail.
  EXPECT_EQ(examples, static_cast<int>(reads.size()));

  // The demo runs until it is killed and is then given up to 5 seconds to exit. Off Windows the
  // pipe name maps to a socket file that the kill leaves behind. Removal uses an error_code, so a
  // socket that is already gone is not an error.
  app->kill();
  app->wait(5000);
  if (!platform::kIsWindows) {
    std::error_code ec;
    std::filesystem::remove(
        platform::path_from_utf8(platform::socket_path_for_pipe(R"(\\.\pipe\Rariverid.)" + instance)), ec);
  }
}

}  // namespace
}  // namespace rared::e2e
