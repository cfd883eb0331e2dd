// fence set --all, fence roll --all, fence unroll --all: one pass over the
// fence list in order, tabs skipped, each fence's error kept, and the four
// codes that end the whole batch.

#include "e2e_cases.h"

namespace rared::e2e {
namespace {

json fail_reply(const std::string& code, const std::string& message) {
  return {{"ok", false}, {"error", {{"code", code}, {"message", message}}}};
}

// Work, Tools (a tab hosted in Work) and Games.
json three_fences() {
  return ok(json::array({{{"id", "a1"}, {"title", "Work"}, {"tabHost", nullptr}},
                         {{"id", "b2"}, {"title", "Tools"}, {"tabHost", "a1"}},
                         {{"id", "c3"}, {"title", "Games"}}}));
}

std::string roll(const std::string& id, bool rolled) {
  return request("fences.roll", R"({"fence":")" + id + R"(","rolled":)" + (rolled ? "true" : "false") + "}");
}
std::string set_opacity(const std::string& id) {
  return request("fences.setOption", R"({"fence":")" + id + R"(","prop":"opacity","value":"solid"})");
}

const std::string list = request("fences.list");
const std::string tools_entry = R"({"fence":"b2","skipped":"tab","title":"Tools"})";

class Batch : public ::testing::TestWithParam<CommandCase> {};
TEST_P(Batch, OnePassInListOrder) { play(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    All, Batch,
    ::testing::Values(
        CommandCase{"roll_all_skips_tabs",
                    {"fence", "roll", "--all"},
                    {list, roll("a1", true), roll("c3", true)},
                    {three_fences(), ok({{"changed", false}}), ok({{"changed", true}})},
                    R"({"changed":true,"results":[{"changed":false,"fence":"a1","title":"Work"},)" + tools_entry +
                        R"(,{"changed":true,"fence":"c3","title":"Games"}]})"
                        "\n"},
        CommandCase{"unroll_all",
                    {"fence", "unroll", "--all"},
                    {list, roll("a1", false), roll("c3", false)},
                    {three_fences(), ok({{"changed", false}}), ok({{"changed", false}})},
                    R"({"changed":false,"results":[{"changed":false,"fence":"a1","title":"Work"},)" + tools_entry +
                        R"(,{"changed":false,"fence":"c3","title":"Games"}]})"
                        "\n"},
        CommandCase{"empty_list",
                    {"fence", "roll", "--all"},
                    {list},
                    {ok(json::array())},
                    R"({"changed":false,"results":[]})"
                    "\n"},
        // A result that is not a list addresses no fence.
        CommandCase{"list_not_an_array",
                    {"fence", "roll", "--all"},
                    {list},
                    {ok({{"fences", 3}})},
                    R"({"changed":false,"results":[]})"
                    "\n"},
        // One fence refuses: its error stays in its entry, the rest go on, exit 1.
        CommandCase{"set_all_one_fails",
                    {"fence", "set", "--all", "opacity", "solid"},
                    {list, set_opacity("a1"), set_opacity("c3")},
                    {three_fences(),
                     {{"ok", false},
                      {"error",
                       {{"code", "invalid_value"},
                        {"message", "bad opacity"},
                        {"hint", "Use clear"},
                        {"details", {{"allowed", {"clear"}}}}}}},
                     ok({{"changed", true}, {"fence", {{"id", "c3"}}}})},
                    R"({"changed":true,"results":[{"error":{"code":"invalid_value","details":{"allowed":["clear"]},)"
                    R"("hint":"Use clear","message":"bad opacity"},"fence":"a1","title":"Work"},)" +
                        tools_entry +
                        R"(,{"changed":true,"fence":"c3","title":"Games"}]})"
                        "\n",
                    "",
                    1},
        // The value is read as JSON once and sent to every fence.
        CommandCase{"set_all_json_value",
                    {"fence", "set", "--all", "iconSize", "48"},
                    {list, request("fences.setOption", R"({"fence":"x","prop":"iconSize","value":48})")},
                    {ok(json::array({{{"id", "x"}, {"title", "X"}}})), ok({{"changed", true}})},
                    R"({"changed":true,"results":[{"changed":true,"fence":"x","title":"X"}]})"
                    "\n"},
        // No boolean `changed` counts as false; a fence without id or title
        // is addressed by the empty text.
        CommandCase{
            "odd_replies",
            {"fence", "roll", "--all"},
            {list, roll("", true), roll("z", true)},
            {ok(json::array({{{"id", 5}}, {{"id", "z"}, {"title", "Z"}}})), ok({{"changed", "yes"}}), ok(nullptr)},
            R"({"changed":false,"results":[{"changed":false,"fence":"","title":""},)"
            R"({"changed":false,"fence":"z","title":"Z"}]})"
            "\n"},
        // Warnings are gathered in fence order.
        CommandCase{"warnings",
                    {"fence", "roll", "--all"},
                    {list, roll("a1", true), roll("c3", true)},
                    {three_fences(),
                     {{"ok", true}, {"result", {{"changed", true}}}, {"warning", "A"}},
                     {{"ok", true}, {"result", {{"changed", true}}}, {"warning", "B"}}},
                    R"({"changed":true,"results":[{"changed":true,"fence":"a1","title":"Work"},)" + tools_entry +
                        R"(,{"changed":true,"fence":"c3","title":"Games"}],"warning":"Work: A; Games: B"})"
                        "\n"},
        // Other codes, internal included, are kept per fence.
        CommandCase{"internal_is_kept",
                    {"fence", "roll", "--all"},
                    {list, roll("a1", true), roll("c3", true)},
                    {three_fences(), fail_reply("internal", "oops"), fail_reply("unsupported", "docked")},
                    R"({"changed":false,"results":[{"error":{"code":"internal","message":"oops"},"fence":"a1",)"
                    R"("title":"Work"},)" +
                        tools_entry +
                        R"(,{"error":{"code":"unsupported","message":"docked"},"fence":"c3","title":"Games"}]})"
                        "\n",
                    "",
                    1},
        CommandCase{"list_fails",
                    {"fence", "set", "--all", "locked", "true"},
                    {list},
                    {fail_reply("version_mismatch", "protocol 2")},
                    "",
                    R"({"error":{"code":"version_mismatch","message":"protocol 2"}})"
                    "\n",
                    1},
        // Without --all: one request, the reply printed as it came.
        CommandCase{"unroll_one",
                    {"fence", "unroll", "Work"},
                    {roll("Work", false)},
                    {ok({{"changed", true}, {"fence", {{"id", "a1"}}}})},
                    R"({"changed":true,"fence":{"id":"a1"}})"
                    "\n"}),
    case_name);

// The four codes that end the batch: the error is printed instead of the
// result, and the fences after it are never addressed.
struct AbortCase {
  std::string code;
  int exit_code;
};

void PrintTo(const AbortCase& c, std::ostream* os) { *os << c.code; }

class BatchAbort : public ::testing::TestWithParam<AbortCase> {};

TEST_P(BatchAbort, EndsTheWholeBatch) {
  const AbortCase& c = GetParam();
  play(CommandCase{c.code,
                   {"fence", "roll", "--all"},
                   {list, roll("a1", true)},
                   {three_fences(), fail_reply(c.code, "stop")},
                   "",
                   R"({"error":{"code":")" + c.code +
                       R"(","message":"stop"}})"
                       "\n",
                   c.exit_code});
}

INSTANTIATE_TEST_SUITE_P(Codes, BatchAbort,
                         ::testing::Values(AbortCase{"not_running", 3}, AbortCase{"timeout", 4}, AbortCase{"busy", 1},
                                           AbortCase{"version_mismatch", 1}),
                         [](const auto& info) { return info.param.code; });

// The application stops answering in the middle: the tool's own time-out
// ends the batch with exit 4 and prints no result.
TEST(BatchTimeout, SilentApplicationEndsTheBatch) {
  auto app = FakeApp::start(unique_instance(),
                            script({reply_json(three_fences()), reply_json(ok({{"changed", true}})), never_reply()}));
  ASSERT_TRUE(app.ok()) << app.error();
  const ProcessResult r =
      run_tool({"--instance", (*app)->instance(), "--timeout", "100", "fence", "set", "--all", "opacity", "solid"});
  EXPECT_EQ(r.exit_code, 4);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, R"({"error":{"code":"timeout","hint":"Close any open Rariverid menu or dialog and retry, or raise )"
                   R"(--timeout","message":"no reply from Rariverid within 100 ms"}})"
                   "\n");
  (*app)->finish();
  const std::vector<std::string> lines = (*app)->request_lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(json::parse(lines[1])["params"]["fence"], "a1");
  EXPECT_EQ(json::parse(lines[2])["params"]["fence"], "c3");
}

}  // namespace
}  // namespace rared::e2e
