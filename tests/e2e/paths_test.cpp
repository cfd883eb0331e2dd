// paths: the application's folders with and without a running instance, the
// legacy configuration folder and the crash dumps.

#include <gtest/gtest.h>

#include "e2e_cases.h"
#include "harness.h"
#include "platform/files.h"

namespace rared::e2e {
namespace {

// Checks the JSON report of the paths command, both offline and with a fake running instance.
// Folders gives each test fresh roaming and local folders, passed to the tool as APPDATA and
// LOCALAPPDATA. run_paths puts "paths" after any global options, expects exit 0 and an empty
// stderr, and parses stdout. join builds expected paths with the platform's separator, so
// comparisons hold on Windows and POSIX alike. Online tests start a FakeApp whose status.get reply
// decides the config path, and with it configDir, backupsDir and configExists.
std::string join(const std::string& a, const std::string& b) {
  return platform::path_to_utf8(platform::path_from_utf8(a) / platform::path_from_utf8(b));
}

// Members are initialized in declaration order, so tmp exists before roaming and local are created
// inside it.
struct Folders {
  TempDir tmp;
  std::string roaming = tmp.make_dir("roaming");
  std::string local = tmp.make_dir("local");
  std::vector<EnvChange> env() const { return {{"APPDATA", roaming}, {"LOCALAPPDATA", local}}; }
};

json run_paths(const std::vector<std::string>& args, std::vector<EnvChange> env) {
  ToolOptions options;
  options.env = std::move(env);
  std::vector<std::string> all = args;
  all.push_back("paths");
  const ProcessResult r = run_tool(all, options);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  return json::parse(r.out);
}

TEST(Paths, OfflineUsesTheStandardFolders) {
  Folders f;
  const std::string instance = unique_instance();
  // The log file is written before the run, which makes logExists true. No config.json is written,
  // which keeps configExists false.
  const std::string log_dir = join(f.local, "Rariverid");
  f.tmp.write_file("local/Rariverid/rariverid." + instance + ".log", "x\n");
  const std::string config_dir = join(f.roaming, "Rariverid");
  // With no application answering, source is "default" and running is false. The log, previousLog
  // and shareLog names all carry the instance between "rariverid." and their suffix. crashDumps is
  // empty because the log folder holds only the log.
  const json want = {
      {"backupsDir", join(config_dir, "backups")},
      {"config", join(config_dir, "config.json")},
      {"configDir", config_dir},
      {"configExists", false},
      {"crashDumps", json::array()},
      {"instance", instance},
      {"log", join(log_dir, "rariverid." + instance + ".log")},
      {"logDir", log_dir},
      {"logExists", true},
      {"previousLog", join(log_dir, "rariverid." + instance + ".prev.log")},
      {"running", false},
      {"shareLog", join(log_dir, "rariverid." + instance + ".share.log")},
      {"source", "default"},
  };
  EXPECT_EQ(run_paths({"--instance", instance}, f.env()), want);
}

TEST(Paths, MainInstanceNamesAndMissingLocalAppData) {
  // No instance is addressed here; a running main application would only
  // change `config`, which this test does not look at.
  Folders f;
  // A nullopt value unsets LOCALAPPDATA, so the log folder falls back to "Rariverid" under ".".
  // With no --instance, the file names carry no instance part and instance is null.
  std::vector<EnvChange> env = {{"APPDATA", f.roaming}, {"LOCALAPPDATA", std::nullopt}};
  const json out = run_paths({"--timeout", "100"}, env);
  const std::string log_dir = join(".", "Rariverid");
  EXPECT_EQ(out["logDir"], log_dir);
  EXPECT_EQ(out["log"], join(log_dir, "rariverid.log"));
  EXPECT_EQ(out["previousLog"], join(log_dir, "rariverid.prev.log"));
  EXPECT_EQ(out["shareLog"], join(log_dir, "rariverid.share.log"));
  EXPECT_EQ(out["instance"], nullptr);
}

TEST(Paths, RunningInstanceNamesTheConfigurationFile) {
  Folders f;
  const std::string reported = join(f.tmp.path(), "elsewhere.json");
  f.tmp.write_file("elsewhere.json", "{}");
  // The reported config lies outside the roaming folder, so configDir follows it to tmp's root and
  // configExists sees the file written just before.
  auto app = FakeApp::start(unique_instance(), script({reply_json(ok({{"configPath", reported}, {"pid", 5}}))}));
  ASSERT_TRUE(app.ok()) << app.error();
  const json out = run_paths({"--instance", (*app)->instance()}, f.env());
  EXPECT_EQ((*app)->finish(), 0);
  // Exactly one status.get request is sent.
  EXPECT_EQ((*app)->requests(), request("status.get") + "\n");
  EXPECT_EQ(out["config"], reported);
  EXPECT_EQ(out["configDir"], f.tmp.path());
  EXPECT_EQ(out["configExists"], true);
  EXPECT_EQ(out["running"], true);
  EXPECT_EQ(out["source"], "status");
  // The log folder never comes from the application.
  EXPECT_EQ(out["logDir"], join(f.local, "Rariverid"));
}

// The folder of the reported file, whatever separators end its text; a root
// stands for itself.
TEST(Paths, ConfigDirOfAReportedPath) {
  struct Case {
    std::string reported;
    std::string dir;
  };
  // Trailing separators are dropped before the parent is taken. So "/srv/rv/" and "/srv/rv//" both
  // give "/srv", "/srv/" gives "/", and "/" stays itself.
  std::vector<Case> cases = {
      {"/srv/rv/config.json", "/srv/rv"}, {"/srv/rv/", "/srv"}, {"/srv/rv//", "/srv"}, {"/srv/", "/"}, {"/", "/"},
  };
  // On Windows, backslashes and a mixed backslash-slash ending behave the same way, and a drive
  // root such as "C:\" stays itself.
  if (platform::kIsWindows) {
    cases.push_back({"C:\\srv\\rv\\config.json", "C:\\srv\\rv"});
    cases.push_back({"C:\\srv\\rv\\", "C:\\srv"});
    cases.push_back({"C:\\srv\\rv\\/", "C:\\srv"});
    cases.push_back({"C:\\srv\\", "C:\\"});
    cases.push_back({"C:\\", "C:\\"});
  }
  for (const Case& c : cases) {
    Folders f;
    auto app = FakeApp::start(unique_instance(), script({reply_json(ok({{"configPath", c.reported}}))}));
    ASSERT_TRUE(app.ok()) << app.error();
    const json out = run_paths({"--instance", (*app)->instance()}, f.env());
    EXPECT_EQ((*app)->finish(), 0);
    EXPECT_EQ(out["config"], c.reported);
    EXPECT_EQ(out["configDir"], c.dir) << c.reported;
    // backupsDir is always "backups" inside the derived configDir, root cases included.
    EXPECT_EQ(out["backupsDir"], join(c.dir, "backups")) << c.reported;
  }
}

// The text before the NUL names an existing file; the whole path names none.
TEST(Paths, ConfigPathWithANulDoesNotExist) {
  Folders f;
  // write_file returns the file's full path. Appending a NUL and "/../nothing.json" leaves a
  // prefix that names that file, while config must echo the whole string unchanged.
  const std::string reported = f.tmp.write_file("elsewhere.json", "{}") + std::string(1, '\0') + "/../nothing.json";
  auto app = FakeApp::start(unique_instance(), script({reply_json(ok({{"configPath", reported}}))}));
  ASSERT_TRUE(app.ok()) << app.error();
  const json out = run_paths({"--instance", (*app)->instance()}, f.env());
  EXPECT_EQ((*app)->finish(), 0);
  EXPECT_EQ(out["config"], reported);
  EXPECT_EQ(out["configExists"], false);
}

TEST(Paths, AnswersWithoutATextConfigPathFallBack) {
  // None of these replies holds a text configPath. The first has none, the second has a number,
  // the third has a non-object result, and the last is an error reply. Each must give running
  // false, source "default" and the config under roaming.
  const std::vector<json> replies = {ok({{"pid", 5}}),
                                     ok({{"configPath", 7}}),
                                     ok("x"),
                                     {{"ok", false}, {"error", {{"code", "internal"}, {"message", "m"}}}}};
  for (const json& reply : replies) {
    Folders f;
    auto app = FakeApp::start(unique_instance(), script({reply_json(reply)}));
    ASSERT_TRUE(app.ok()) << app.error();
    const json out = run_paths({"--instance", (*app)->instance()}, f.env());
    EXPECT_EQ((*app)->finish(), 0);
    EXPECT_EQ(out["running"], false) << reply;
    EXPECT_EQ(out["source"], "default") << reply;
    EXPECT_EQ(out["config"], join(join(f.roaming, "Rariverid"), "config.json")) << reply;
  }
}

TEST(Paths, LegacyFolderOnlyWhenTheCurrentOneHoldsNoData) {
  struct Case {
    std::string name;
    std::vector<std::string> files;  // below APPDATA; a trailing "/" makes a folder
    std::string chosen;
  };
  // The legacy folder wins only when the current folder holds neither config.json nor backups, and
  // the legacy folder holds config.json, config.bak or a backups folder. An empty current folder
  // does not count as data.
  const std::vector<Case> cases = {
      {"only_legacy_bak", {"Rariverid/", "Rezoruriz/config.bak"}, "Rezoruriz"},
      {"only_legacy_config", {"Rezoruriz/config.json"}, "Rezoruriz"},
      {"only_legacy_backups", {"Rezoruriz/backups/"}, "Rezoruriz"},
      {"current_backups_wins", {"Rariverid/backups/", "Rezoruriz/config.json"}, "Rariverid"},
      {"current_config_wins", {"Rariverid/config.json", "Rezoruriz/config.json"}, "Rariverid"},
      {"neither", {"Rariverid/", "Rezoruriz/"}, "Rariverid"},
      // A config.json that is a folder holds no data.
      {"config_json_folder", {"Rezoruriz/config.json/"}, "Rariverid"},
  };
  for (const Case& c : cases) {
    Folders f;
    for (const std::string& file : c.files) {
      if (file.ends_with("/")) {
        f.tmp.make_dir("roaming/" + file.substr(0, file.size() - 1));
      } else {
        f.tmp.write_file("roaming/" + file, "{}");
      }
    }
    const json out = run_paths({"--instance", unique_instance()}, f.env());
    const std::string dir = join(f.roaming, c.chosen);
    EXPECT_EQ(out["config"], join(dir, "config.json")) << c.name;
    EXPECT_EQ(out["configDir"], dir) << c.name;
    // configExists is compared with the filesystem. It is true where the chosen folder holds
    // config.json, and false for "neither" and for the folder named config.json.
    EXPECT_EQ(out["configExists"], platform::is_file(platform::path_from_utf8(join(dir, "config.json")))) << c.name;
  }
}

TEST(Paths, CrashDumpsSortedByName) {
  Folders f;
  // Only "crash-" names ending in .dmp in any letter case are expected. "Crash-3.dmp", the .txt
  // files and the name without an extension are left out.
  for (const char* name : {"crash-2.dmp", "crash-10.DMP", "Crash-3.dmp", "crash-4.txt", "crash-6.dmp.txt", "crash-7"}) {
    f.tmp.write_file(std::string("local/Rariverid/") + name, "");
  }
  // This folder carries a dump's name and still appears in the list.
  f.tmp.make_dir("local/Rariverid/crash-5.dmp");
  const json out = run_paths({"--instance", unique_instance()}, f.env());
  const std::string dir = join(f.local, "Rariverid");
  // Names sort as text, so "crash-10.DMP" comes before "crash-2.dmp".
  EXPECT_EQ(out["crashDumps"],
            json::array({join(dir, "crash-10.DMP"), join(dir, "crash-2.dmp"), join(dir, "crash-5.dmp")}));
}

}  // namespace
}  // namespace rared::e2e
