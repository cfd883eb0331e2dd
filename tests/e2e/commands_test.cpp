// Every one-request command and every fence subcommand that is one request:
// command line -> request line -> canned reply -> printed result.

#include "e2e_cases.h"

namespace rared::e2e {
namespace {

// A reply whose result names the command, so that a mixed-up reply shows.
json tag(const std::string& name) { return ok({{"changed", true}, {"cmd", name}}); }
// The exact text the tool must print for the reply tag(name) builds: the result as one compact
// JSON line and a newline. For example, tag_out("status") is {"changed":true,"cmd":"status"}
// followed by "\n".
std::string tag_out(const std::string& name) { return R"({"changed":true,"cmd":")" + name + "\"}\n"; }

// Builds a case that expects one request line, request(method, params), and answers it with
// tag(name). The case expects stdout to be tag_out(name), stderr to be empty and the exit code to
// be 0. params is handed to request() as written, so "{}" and the empty default are different
// expectations.
CommandCase one(std::string name, std::vector<std::string> args, std::string method, std::string params = "") {
  return CommandCase{name, std::move(args), {request(method, params)}, {tag(name)}, tag_out(name), "", 0};
}

// One fixture serves both the Commands and the Fence instantiations. gtest prefixes each case's
// name with its instantiation's name, so cases with the same name in the two lists stay apart.
class SingleRequest : public ::testing::TestWithParam<CommandCase> {};
// All sending, replying and comparing happens in play; this body only hands it the case.
TEST_P(SingleRequest, SendsTheRequestAndPrintsTheResult) { play(GetParam()); }

// The settings cases show how a VALUE is typed. "false" becomes JSON false. "48" and " 48 " both
// become the number 48. "48 apples" stays a string. --string keeps "2024" a string. A JSON object
// is sent as an object, and the empty path "" still goes out as "path":"". The snapshot name "
// before cleanup " keeps its outer spaces, and restore sends its name as "id".
INSTANTIATE_TEST_SUITE_P(
    Commands, SingleRequest,
    ::testing::Values(
        one("status", {"status"}, "status.get"), one("monitor_list", {"monitor", "list"}, "monitors.list"),
        // Without PATH the parameters are sent empty.
        one("settings_get", {"settings", "get"}, "settings.get", "{}"),
        one("settings_get_path", {"settings", "get", "snapping.gapPx"}, "settings.get", R"({"path":"snapping.gapPx"})"),
        one("settings_set_bool", {"settings", "set", "peek.enabled", "false"}, "settings.patch",
            R"({"path":"peek.enabled","value":false})"),
        one("settings_set_word", {"settings", "set", "theme", "dark"}, "settings.patch",
            R"({"path":"theme","value":"dark"})"),
        one("settings_set_number", {"settings", "set", "iconSize", "48"}, "settings.patch",
            R"({"path":"iconSize","value":48})"),
        one("settings_set_spaced_number", {"settings", "set", "iconSize", " 48 "}, "settings.patch",
            R"({"path":"iconSize","value":48})"),
        one("settings_set_number_then_word", {"settings", "set", "title", "48 apples"}, "settings.patch",
            R"({"path":"title","value":"48 apples"})"),
        one("settings_set_forced_string", {"settings", "set", "title", "2024", "--string"}, "settings.patch",
            R"({"path":"title","value":"2024"})"),
        one("settings_set_object", {"settings", "set", "", "{\"theme\": \"dark\"}"}, "settings.patch",
            R"({"path":"","value":{"theme":"dark"}})"),
        one("settings_open_ui", {"settings", "open-ui"}, "settings.openUi"),
        one("snapshot_list", {"snapshot", "list"}, "snapshots.list"),
        one("snapshot_save", {"snapshot", "save", " before cleanup "}, "snapshots.save",
            R"({"name":" before cleanup "})"),
        one("snapshot_restore_by_name", {"snapshot", "restore", "before cleanup"}, "snapshots.restore",
            R"({"id":"before cleanup"})"),
        one("snapshot_delete", {"snapshot", "delete", "3f2a"}, "snapshots.delete", R"({"id":"3f2a"})"),
        one("backup_list", {"backup", "list"}, "backups.list"),
        one("backup_restore", {"backup", "restore", "C:\\Users\\me\\backups\\config-2026-12-01.json"},
            "backups.restore", R"({"path":"C:\\Users\\me\\backups\\config-2026-12-01.json"})"),
        one("peek_start", {"peek", "start"}, "peek.start"), one("peek_end", {"peek", "end"}, "peek.end"),
        // The path goes out as typed, relative or not.
        one("config_export", {"config", "export", "out/rariverid.json"}, "config.export",
            R"({"path":"out/rariverid.json"})"),
        one("config_import", {"config", "import", "D:\\saved.json"}, "config.import", R"({"path":"D:\\saved.json"})")),
    case_name);

// An instance name outside ASCII names the pipe whole, given as --instance or
// through the environment.
TEST(Instance, NameOutsideAsciiReachesItsPipe) {
  // The name adds a space, a Latin letter with a diaeresis and CJK characters to a unique prefix.
  // The script holds two replies because the tool runs twice against this one fake application.
  auto app = FakeApp::start(unique_instance() + "-Z\u00FCrich \u6771\u4EAC",
                            script({reply_json(tag("status")), reply_json(tag("status"))}));
  ASSERT_TRUE(app.ok()) << app.error();
  // Both runs use the name the fake application reports. The first passes it as --instance; the
  // second passes it only through RARIVERID_INSTANCE.
  const std::string& name = (*app)->instance();
  ToolOptions by_env;
  by_env.env = {{"RARIVERID_INSTANCE", name}};
  // Each of the two runs must print the same tagged result, write nothing to stderr and exit with
  // 0.
  for (const ProcessResult& r : {run_tool({"--instance", name, "status"}), run_tool({"status"}, by_env)}) {
    EXPECT_EQ(r.out, tag_out("status"));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_code, 0);
  }
  // Two status.get lines prove that both ways of naming the instance reached this same pipe, not
  // some other instance.
  EXPECT_EQ((*app)->finish(), 0) << (*app)->error_output();
  EXPECT_EQ((*app)->requests(), request("status.get") + "\n" + request("status.get") + "\n");
}

// In these cases --monitor maps to fences.moveToMonitor, and --rect maps to fences.setBounds. The
// rect "x,y,w,h" is split into an object, so "-1800,20,300,200" keeps x at -1800. In set, "null"
// becomes JSON null, and the quoted "\"#ff8800\"" and the bare #ff8800 both arrive as the same
// string. roll and unroll share fences.roll and differ only in "rolled". hide-all and show-all
// share fences.setVisible.
INSTANTIATE_TEST_SUITE_P(
    Fence, SingleRequest,
    ::testing::Values(
        one("fence_list", {"fence", "list"}, "fences.list"),
        one("fence_get", {"fence", "get", "Work"}, "fences.get", R"({"fence":"Work"})"),
        one("fence_delete", {"fence", "delete", "9c41e2"}, "fences.delete", R"({"fence":"9c41e2"})"),
        one("fence_rename", {"fence", "rename", "Work", "Work stuff"}, "fences.rename",
            R"({"fence":"Work","title":"Work stuff"})"),
        one("fence_move_monitor", {"fence", "move", "Work", "--monitor", "DISPLAY2"}, "fences.moveToMonitor",
            R"({"fence":"Work","monitor":"DISPLAY2"})"),
        one("fence_move_rect", {"fence", "move", "Work", "--rect", "0,0,800,600"}, "fences.setBounds",
            R"({"fence":"Work","rect":{"x":0,"y":0,"w":800,"h":600}})"),
        one("fence_move_rect_negative", {"fence", "move", "Work", "--rect", "-1800,20,300,200"}, "fences.setBounds",
            R"({"fence":"Work","rect":{"x":-1800,"y":20,"w":300,"h":200}})"),
        one("fence_fit", {"fence", "fit", "inbox"}, "fences.fit", R"({"fence":"inbox"})"),
        one("fence_set_word", {"fence", "set", "Work", "layout", "list"}, "fences.setOption",
            R"({"fence":"Work","prop":"layout","value":"list"})"),
        one("fence_set_number", {"fence", "set", "Work", "iconSize", "48"}, "fences.setOption",
            R"({"fence":"Work","prop":"iconSize","value":48})"),
        one("fence_set_bool", {"fence", "set", "Work", "locked", "true"}, "fences.setOption",
            R"({"fence":"Work","prop":"locked","value":true})"),
        one("fence_set_null", {"fence", "set", "Work", "tint", "null"}, "fences.setOption",
            R"({"fence":"Work","prop":"tint","value":null})"),
        one("fence_set_quoted_colour", {"fence", "set", "Work", "tint", "\"#ff8800\""}, "fences.setOption",
            R"({"fence":"Work","prop":"tint","value":"#ff8800"})"),
        one("fence_set_bare_colour", {"fence", "set", "Work", "tint", "#ff8800"}, "fences.setOption",
            R"({"fence":"Work","prop":"tint","value":"#ff8800"})"),
        one("fence_set_forced_string", {"fence", "set", "Work", "iconSize", "48", "--string"}, "fences.setOption",
            R"({"fence":"Work","prop":"iconSize","value":"48"})"),
        one("fence_roll", {"fence", "roll", "Work"}, "fences.roll", R"({"fence":"Work","rolled":true})"),
        one("fence_unroll", {"fence", "unroll", "Work"}, "fences.roll", R"({"fence":"Work","rolled":false})"),
        one("fence_dock_top", {"fence", "dock-top", "Work"}, "fences.dockTop", R"({"fence":"Work"})"),
        one("fence_merge", {"fence", "merge", "Tools", "--into", "Work"}, "fences.merge",
            R"({"fence":"Tools","into":"Work"})"),
        // The application calls this parameter `tab`.
        one("fence_detach", {"fence", "detach", "Games"}, "fences.detach", R"({"tab":"Games"})"),
        one("fence_hide_all", {"fence", "hide-all"}, "fences.setVisible", R"({"visible":false})"),
        one("fence_show_all", {"fence", "show-all"}, "fences.setVisible", R"({"visible":true})"),
        one("fence_open_options", {"fence", "open-options", "Work"}, "fences.openOptions", R"({"fence":"Work"})")),
    case_name);

// Input the tool refuses itself: a usage error on standard error, exit 2,
// and nothing reaches the application.
const char* const kFenceSetHint =
    R"("hint":"Usage: rared-avi fence set <FENCE> <PROP> <VALUE>  |  fence set --all <PROP> <VALUE>")";

// A refused case has no request and no reply, and expects empty stdout and exit code 2. stderr
// must be a usage error with keys in the order code, hint, message. message must already be a JSON
// string literal, quotes included, because it is pasted into the text unquoted.
CommandCase refused(std::string name, std::vector<std::string> args, std::string message) {
  return CommandCase{
      name, std::move(args),
      {},   {},
      "",   R"({"error":{"code":"usage",)" + std::string(kFenceSetHint) + R"(,"message":)" + message + "}}\n",
      2};
}

// A separate fixture, so that these cases report under Refused rather than SingleRequest.
class Refused : public ::testing::TestWithParam<CommandCase> {};
// Since the case lists no requests, play checks that the tool sends nothing.
TEST_P(Refused, SendsNothing) { play(GetParam()); }

// all_with_fence gives both --all and a selector. missing_fence gives only PROP and VALUE, and the
// message points out that a value starting with # or containing spaces must be quoted.
INSTANTIATE_TEST_SUITE_P(
    FenceSet, Refused,
    ::testing::Values(
        refused("all_with_fence", {"fence", "set", "--all", "Work", "layout", "list"},
                R"("--all cannot be combined with a FENCE")"),
        refused(
            "missing_fence", {"fence", "set", "layout", "list"},
            R"("missing FENCE: pass a fence selector or --all; values starting with # or containing spaces must be quoted, e.g. tint '\"#ff8800\"' or tint \"#ff8800\"")")),
    case_name);

}  // namespace
}  // namespace rared::e2e
