// The stand-in's demo mode, as the README has a newcomer use it: started on
// the demo's sample desktop, it keeps answering the read-only requests of
// several tool runs until it is stopped.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness.h"
#include "platform/pipe.h"
#include "platform/system.h"
#include "platform/files.h"

namespace rared::e2e {
namespace {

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
  const json replies = json::parse(bytes)["replies"];
  TempDir dir;
  const std::string instance = unique_instance();
  auto app = Process::start({fake_app_path(), {"--demo", instance, dir.write_file("desktop.json", bytes)}, {}, {}});
  ASSERT_TRUE(app.ok()) << app.error();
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
       R"({"error":{"code":"unsupported","message":"the demo application answers only fences.list, items.list, )"
       R"(monitors.list, rules.get, settings.get, status.get"}})"
       "\n",
       1},
      {{"monitor", "list", "--fields", "primary"}, "[{\"primary\":true}]\n", "", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args[0] + " " + row.args[1]);
    std::vector<std::string> args = {"--instance", instance};
    args.insert(args.end(), row.args.begin(), row.args.end());
    const ProcessResult r = run_tool(args);
    EXPECT_EQ(r.out, row.out);
    EXPECT_EQ(r.err, row.err);
    EXPECT_EQ(r.exit_code, row.exit_code);
  }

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
