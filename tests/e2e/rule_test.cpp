// The rule group: the one-request subcommands, rule add with its conditions
// in their fixed order, rule import from a file or standard input.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "e2e_cases.h"
#include "platform/files.h"
#include "platform/system.h"

namespace rared::e2e {
namespace {

// The reply that every successful case scripts for the fake application. changed_out is the line
// the tool is expected to print for it: compact JSON followed by a newline.
json changed() { return ok({{"changed", true}}); }
const std::string changed_out = R"({"changed":true})"
                                "\n";

// Builds the rules.add request line that the Add cases expect, with its params given as JSON text.
std::string add(const std::string& params) { return request("rules.add", params); }

// Each CommandCase is played as it stands. Its fields are the tool arguments, the request lines
// expected, the scripted replies and the expected standard output. Error cases also give the
// expected standard error and exit status.
class Rules : public ::testing::TestWithParam<CommandCase> {};
TEST_P(Rules, SendsTheRequestAndPrints) { play(GetParam()); }

// Each subcommand here sends exactly one request. enable and disable share rules.enable and differ
// only in the enabled flag. A rule stays a string even when it looks like an index ("0"), while
// move's --to 3 becomes the number 3. In remove_not_found an ok:false reply leaves standard output
// empty, prints the error object on standard error and exits with 1.
INSTANTIATE_TEST_SUITE_P(
    OneRequest, Rules,
    ::testing::Values(
        CommandCase{"list", {"rule", "list"}, {request("rules.get")}, {changed()}, changed_out},
        CommandCase{"remove",
                    {"rule", "remove", "PDFs"},
                    {request("rules.remove", R"({"rule":"PDFs"})")},
                    {changed()},
                    changed_out},
        CommandCase{"enable",
                    {"rule", "enable", "0"},
                    {request("rules.enable", R"({"rule":"0","enabled":true})")},
                    {changed()},
                    changed_out},
        CommandCase{"disable",
                    {"rule", "disable", "PDFs"},
                    {request("rules.enable", R"({"rule":"PDFs","enabled":false})")},
                    {changed()},
                    changed_out},
        CommandCase{"move",
                    {"rule", "move", "PDFs", "--to", "3"},
                    {request("rules.move", R"({"rule":"PDFs","to":3})")},
                    {changed()},
                    changed_out},
        CommandCase{
            "apply", {"rule", "apply"}, {request("rules.apply", R"({"dryRun":false})")}, {changed()}, changed_out},
        CommandCase{"apply_dry_run",
                    {"rule", "apply", "--dry-run"},
                    {request("rules.apply", R"({"dryRun":true})")},
                    {changed()},
                    changed_out},
        CommandCase{"remove_not_found",
                    {"rule", "remove", "x"},
                    {request("rules.remove", R"({"rule":"x"})")},
                    {{{"ok", false}, {"error", {{"code", "rule_not_found"}, {"message", "no rule x"}}}}},
                    "",
                    R"({"error":{"code":"rule_not_found","message":"no rule x"}})"
                    "\n",
                    1}),
    case_name);

// --ext pieces are trimmed, lowered and given one leading dot, and empty pieces are dropped, so "
// PDF,.Docx," becomes [".pdf",".docx"]. --type pieces are trimmed and lowered, but an empty piece
// is not dropped: "music," fails as "unknown --type " with an empty name. An empty condition list
// is a usage error (exit 2), while a bad value is exit 1. Neither sends a request, because their
// request lists are empty.
INSTANTIATE_TEST_SUITE_P(
    Add, Rules,
    ::testing::Values(
        CommandCase{"ext_normalised",
                    {"rule", "add", "--name", "PDFs", "--ext", " PDF,.Docx,", "--to", "Docs"},
                    {add(R"({"name":"PDFs","target":"Docs","allOf":[{"cond":"ext","value":[".pdf",".docx"]}]})")},
                    {changed()},
                    changed_out},
        // Every letter is lowered in extensions, not only ASCII ones.
        CommandCase{
            "ext_unicode",
            {"rule", "add", "--name", "U", "--ext", "\xC3\x84X", "--to", "inbox"},
            {add("{\"name\":\"U\",\"target\":\"inbox\",\"allOf\":[{\"cond\":\"ext\",\"value\":[\".\xC3\xA4x\"]}]}")},
            {changed()},
            changed_out},
        // The options come in any order; the conditions always in the same one.
        CommandCase{"every_condition",
                    {"rule",
                     "add",
                     "--json",
                     R"([{"cond":"idleDays","value":{"min":30}}])",
                     "--files-only",
                     "--glob",
                     "*.tmp",
                     "--name-is",
                     "a",
                     "--ends-with",
                     "b",
                     "--starts-with",
                     "c",
                     "--name-not-contains",
                     "d",
                     "--name-contains",
                     "e",
                     "--type",
                     " Programs ,MUSIC",
                     "--ext",
                     "log",
                     "--name",
                     "All",
                     "--to",
                     "Work",
                     "--index",
                     "2"},
                    {add(R"({"name":"All","target":"Work","allOf":[{"cond":"ext","value":[".log"]},)"
                         R"({"cond":"type","value":["programs","music"]},)"
                         R"({"cond":"name","value":{"op":"contains","value":"e"}},)"
                         R"({"cond":"name","value":{"op":"notContains","value":"d"}},)"
                         R"({"cond":"name","value":{"op":"startsWith","value":"c"}},)"
                         R"({"cond":"name","value":{"op":"endsWith","value":"b"}},)"
                         R"({"cond":"name","value":{"op":"is","value":"a"}},)"
                         R"({"cond":"glob","value":"*.tmp"},{"cond":"filesOnly"},)"
                         R"({"cond":"idleDays","value":{"min":30}}],"index":2})")},
                    {changed()},
                    changed_out},
        CommandCase{"folders_only",
                    {"rule", "add", "--name", "F", "--folders-only", "--to", "inbox"},
                    {add(R"({"name":"F","target":"inbox","allOf":[{"cond":"foldersOnly"}]})")},
                    {changed()},
                    changed_out},
        CommandCase{
            "unknown_type",
            {"rule", "add", "--name", "T", "--type", "music,Pictures", "--to", "inbox"},
            {},
            {},
            "",
            R"({"error":{"code":"invalid_value","details":{"allowed":["programs","folders","documents","images",)"
            R"("music","video","archives","shortcuts","installers"]},"message":"unknown --type Pictures"}})"
            "\n",
            1},
        CommandCase{
            "empty_type",
            {"rule", "add", "--name", "T", "--type", "music,", "--to", "inbox"},
            {},
            {},
            "",
            R"({"error":{"code":"invalid_value","details":{"allowed":["programs","folders","documents","images",)"
            R"("music","video","archives","shortcuts","installers"]},"message":"unknown --type "}})"
            "\n",
            1},
        CommandCase{"only_empty_ext",
                    {"rule", "add", "--name", "E", "--ext", ",", "--to", "inbox"},
                    {},
                    {},
                    "",
                    R"({"error":{"code":"usage","message":"rule add needs at least one condition"}})"
                    "\n",
                    2},
        CommandCase{"empty_json",
                    {"rule", "add", "--name", "E", "--json", "[]", "--to", "inbox"},
                    {},
                    {},
                    "",
                    R"({"error":{"code":"usage","message":"rule add needs at least one condition"}})"
                    "\n",
                    2},
        CommandCase{"json_trailing",
                    {"rule", "add", "--name", "E", "--json", "[] []", "--to", "inbox"},
                    {},
                    {},
                    "",
                    R"({"error":{"code":"invalid_value","hint":"See `rared-avi describe --schema Cond`",)"
                    R"("message":"--json is not an array of Cond objects: trailing characters at line 1 column 4"}})"
                    "\n",
                    1}),
    case_name);

// rule import: what reaches rules.set, and the encodings refused.
constexpr const char* rule_list_output =
    R"({"defaultTarget":"inbox","keepUpdated":true,"list":[{"allOf":[{"cond":"ext","value":[".pdf"]}],)"
    R"("enabled":true,"id":"01122334-4556-6778-899a-abbccddeef00","index":0,"name":"PDFs",)"
    R"("priorityClass":"type","target":{"fence":"02132435-4657-6879-8a9b-acbdcedff001"},"targetTitle":"Docs"}]})";
// The same rule set as written into the request: declaration order, no index or targetTitle.
const std::string rule_set_sent = request(
    "rules.set",
    R"({"rules":{"defaultTarget":"inbox","keepUpdated":true,"list":[{"id":"01122334-4556-6778-899a-abbccddeef00",)"
    R"("name":"PDFs","enabled":true,"target":{"fence":"02132435-4657-6879-8a9b-acbdcedff001"},)"
    R"("allOf":[{"cond":"ext","value":[".pdf"]}],"priorityClass":"type"}]}})");

// A rule set of `count` rules as `rule list` prints it, or the request line
// that `rule import` sends for it (declaration order, no index or targetTitle).
std::string many_rules(int count, bool as_sent) {
  // These pieces are shared by both shapes. Only the id's last group and the name vary with i.
  const std::string target = R"("target":{"fence":"02132435-4657-6879-8a9b-acbdcedff001"})";
  const std::string all_of = R"("allOf":[{"cond":"ext","value":[".pdf"]}])";
  std::string list;
  for (int i = 0; i < count; ++i) {
    char id[40];
    // The id's last group is i as 12 hex digits, so i = 255 gives
    // 01122334-4556-6778-899a-0000000000ff. That is 36 characters plus the terminator, within the
    // 40-byte buffer, and every rule gets its own id.
    std::snprintf(id, sizeof id, "01122334-4556-6778-899a-%012x", static_cast<unsigned>(i));
    const std::string id_member = R"("id":")" + std::string(id) + "\"";
    const std::string name_member = R"("name":"PDFs )" + std::to_string(i) + "\"";
    if (i > 0) list += ",";
    // The sent form keeps declaration order (id, name, enabled, target, allOf, priorityClass). The
    // listed form has its keys in alphabetical order and adds index and targetTitle, as
    // rule_list_output shows.
    if (as_sent) {
      list += "{" + id_member + "," + name_member + R"(,"enabled":true,)" + target + "," + all_of +
              R"(,"priorityClass":"type"})";
    } else {
      list += "{" + all_of + R"(,"enabled":true,)" + id_member + R"(,"index":)" + std::to_string(i) + "," +
              name_member + R"(,"priorityClass":"type",)" + target + R"(,"targetTitle":"Docs"})";
    }
  }
  const std::string set = R"({"defaultTarget":"inbox","keepUpdated":true,"list":[)" + list + "]}";
  // Only the sent form is wrapped as a rules.set request under "rules". The listed form is the
  // bare rule set that is fed in as input.
  return as_sent ? request("rules.set", R"({"rules":)" + set + "}") : set;
}

// The raw string needs the x delimiter because the hint text contains a backtick, a closing
// parenthesis and a quote in a row, which would end a plain R"(...)" literal.
constexpr const char* utf8_hint = R"x("hint":"Save the file as UTF-8 (PowerShell: `| Set-Content -Encoding utf8`)")x";

// One rule import run: the input bytes, whether they come through standard input ("-") or a file,
// and what the run should produce.
struct ImportCase {
  std::string name;
  std::string bytes;
  bool from_stdin = false;
  bool sent = false;     // rules.set expected
  // FILE is replaced in the test by the file name as it appears inside a JSON string. A case that
  // reads standard input spells "-" out itself instead.
  std::string err = "";  // expected standard error; FILE stands for the display name
  int exit_code = 0;
  // The default is the single-rule request that matches rule_list_output. large_stdin overrides it
  // with the request for its 4000 rules.
  std::string request = rule_set_sent;  // the rules.set line, when sent
};

// The search resumes after the inserted text, so a replacement that itself contains `from` is not
// scanned again. Replacing "FILE" with "a/FILE" therefore happens once per original occurrence,
// not endlessly.
std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Lets googletest print a failing parameter by its case name instead of dumping the struct's
// bytes.
void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.name; }

class RuleImport : public ::testing::TestWithParam<ImportCase> {};

// The fake application is scripted with one changed() reply only when a request is expected.
// Otherwise its script is empty, and the test then checks that nothing reached it.
TEST_P(RuleImport, ReadsTheInput) {
  const ImportCase& c = GetParam();
  TempDir dir;
  // "-" is the tool's name for standard input. File cases replace it with the path of rules.json
  // written into the temporary folder.
  std::string file = "-";
  if (!c.from_stdin) file = dir.write_file("rules.json", c.bytes);
  std::vector<json> steps;
  if (c.sent) steps.push_back(reply_json(changed()));
  auto app = FakeApp::start(unique_instance(), script(steps));
  ASSERT_TRUE(app.ok()) << app.error();
  ToolOptions options;
  if (c.from_stdin) options.stdin_data = c.bytes;
  const ProcessResult r = run_tool({"--instance", (*app)->instance(), "rule", "import", file}, options);
  EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
  EXPECT_EQ(r.out, c.sent ? changed_out : "");
  // dump() quotes and escapes the name, and substr drops the two quotes. A Windows path such as
  // C:\t\rules.json therefore becomes C:\\t\\rules.json, as it appears in the error JSON, while
  // "-" stays "-".
  EXPECT_EQ(r.err, replace_all(c.err, "FILE", json(file).dump().substr(1, json(file).dump().size() - 2)));
  if (c.sent) {
    EXPECT_EQ((*app)->finish(), 0);
    const std::string got = (*app)->requests();
    const std::string want = c.request + "\n";
    // Short requests are compared directly, so a mismatch shows both texts. The 800 KB request of
    // large_stdin is instead reported by its sizes and the length of the common prefix.
    if (want.size() < 4096) {
      EXPECT_EQ(got, want);
    } else {  // a difference, not hundreds of kilobytes twice
      // mismatch returns the first position where the two differ. Its offset into got is the
      // number of leading bytes that agree.
      const auto diff = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
      EXPECT_TRUE(got == want) << got.size() << " bytes received, " << want.size() << " expected, the first "
                               << (diff.first - got.begin()) << " alike";
    }
  } else {
    EXPECT_EQ((*app)->requests(), "");
  }
}

// A UTF-8 byte order mark and surrounding whitespace are accepted. UTF-16 is recognised from FF FE
// alone, or from zero bytes after ASCII in "{\0}\0". The invalid byte C3 sits at index 6, after
// {"a":" (six bytes). In missing_member, column 35 is the closing brace of the 35-byte input,
// where keepUpdated is found missing.
INSTANTIATE_TEST_SUITE_P(
    Encodings, RuleImport,
    ::testing::Values(
        ImportCase{"file", rule_list_output, false, true},
        ImportCase{"file_with_bom", std::string("\xEF\xBB\xBF") + rule_list_output, false, true},
        ImportCase{"file_with_spaces", std::string("\r\n  ") + rule_list_output + "\n\n", false, true},
        // The output of `rule list` piped back in.
        ImportCase{"stdin", rule_list_output, true, true},
        // A request line of some 800 KB, which the application reads in pieces.
        ImportCase{"large_stdin", many_rules(4000, false), true, true, "", 0, many_rules(4000, true)},
        ImportCase{"utf16_mark_only", "\xFF\xFE", false, false,
                   std::string(R"({"error":{"code":"invalid_value",)") + utf8_hint +
                       R"(,"message":"FILE is UTF-16 encoded; the CLI reads UTF-8"}})"
                       "\n",
                   1},
        ImportCase{"utf16_without_mark", std::string("{\0}\0", 4), true, false,
                   std::string(R"({"error":{"code":"invalid_value",)") + utf8_hint +
                       R"(,"message":"- is UTF-16 encoded; the CLI reads UTF-8"}})"
                       "\n",
                   1},
        ImportCase{"invalid_utf8", "{\"a\":\"\xC3\x28\"}", false, false,
                   std::string(R"({"error":{"code":"invalid_value",)") + utf8_hint +
                       R"(,"message":"FILE is not valid UTF-8: invalid utf-8 sequence of 1 bytes from index 6"}})"
                       "\n",
                   1},
        // Three zero bytes are not taken for UTF-16: they fail as JSON.
        ImportCase{
            "three_zero_bytes", std::string(3, '\0'), false, false,
            R"({"error":{"code":"validation_failed","hint":"Expected the shape of `rared-avi rule list` / )"
            R"(`describe --schema RuleSet`","message":"FILE is not a RuleSet: expected value at line 1 column 1"}})"
            "\n",
            1},
        ImportCase{"empty_stdin", "", true, false,
                   R"({"error":{"code":"validation_failed","hint":"Expected the shape of `rared-avi rule list` / )"
                   R"(`describe --schema RuleSet`","message":"- is not a RuleSet: EOF while parsing a value at line 1 )"
                   R"(column 0"}})"
                   "\n",
                   1},
        ImportCase{"missing_member", R"({"defaultTarget":"inbox","list":[]})", false, false,
                   R"({"error":{"code":"validation_failed","hint":"Expected the shape of `rared-avi rule list` / )"
                   R"(`describe --schema RuleSet`","message":"FILE is not a RuleSet: missing field `keepUpdated` at )"
                   R"(line 1 column 35"}})"
                   "\n",
                   1}),
    [](const auto& info) { return info.param.name; });

// A missing file is an invalid_value error. Its message starts with "cannot read PATH: " and
// includes the system's "(os error N)". It has no UTF-8 or RuleSet hint, and nothing reaches the
// application.
TEST(RuleImportFile, Unreadable) {
  TempDir dir;
  const std::string missing = dir.path("nope.json");
  auto app = FakeApp::start(unique_instance(), script({}));
  ASSERT_TRUE(app.ok()) << app.error();
  const ProcessResult r = run_tool({"--instance", (*app)->instance(), "rule", "import", missing});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  const json err = json::parse(r.err);
  EXPECT_EQ(err["error"]["code"], "invalid_value");
  const std::string message = err["error"]["message"];
  EXPECT_TRUE(message.starts_with("cannot read " + missing + ": ")) << message;
  EXPECT_NE(message.find("(os error "), std::string::npos) << message;
  EXPECT_FALSE(err["error"].contains("hint"));
  EXPECT_EQ((*app)->requests(), "");

  // A folder fails as the system fails it: POSIX opens it and refuses the
  // read, Windows refuses the open; the message is the same either way.
  const std::string folder = dir.make_dir("a folder");
  // The same FakeApp is reused because no run in this test sends it a request. The requests()
  // checks confirm this after each part.
  const ProcessResult f = run_tool({"--instance", (*app)->instance(), "rule", "import", folder});
  EXPECT_EQ(f.exit_code, 1);
  EXPECT_EQ(f.out, "");
  const json folder_err = json::parse(f.err)["error"];
  EXPECT_EQ(folder_err["code"], "invalid_value");
  const std::string folder_message = folder_err["message"];
  EXPECT_TRUE(folder_message.starts_with("cannot read " + folder + ": ")) << folder_message;
  EXPECT_TRUE(folder_message.ends_with(platform::kIsWindows ? " (os error 5)" : " (os error 21)")) << folder_message;
  EXPECT_FALSE(folder_err.contains("hint"));
  EXPECT_EQ((*app)->requests(), "");

  // Input that outgrows memory: the internal error naming it, not an abort.
  // A sparse file claims 64 GiB without taking any room on the disk; a device
  // of zero bytes never ends.
  if (platform::kIsWindows) return;
  // The file is written empty and then extended to 64 << 30 = 68,719,476,736 bytes without writing
  // data.
  const std::string huge = dir.write_file("huge.json", "");
  std::filesystem::resize_file(platform::path_from_utf8(huge), std::uintmax_t{64} << 30);
  // named is how the error message names each input. Standard input appears as "stdin" here, not
  // "-". When reading a file or device, standard input is /dev/null.
  const struct {
    std::string file;
    std::string stdin_path;
    std::string named;
  } beyond_memory[] = {{"-", "/dev/zero", "stdin"}, {huge, "/dev/null", huge}, {"/dev/zero", "/dev/null", "/dev/zero"}};
  for (const auto& c : beyond_memory) {
    auto r =
        run_tool_with_little_memory({"--instance", (*app)->instance(), "rule", "import", c.file}, c.stdin_path, 128);
    // An empty result means the limit cannot be applied in this build. The remaining cases are
    // then skipped along with this one.
    if (!r) return;  // no address-space limit in this build
    EXPECT_EQ(r->exit_code, 1) << c.named;
    EXPECT_EQ(r->out, "") << c.named;
    EXPECT_EQ(json::parse(r->err),
              json::parse(R"({"error":{"code":"internal","message":"cannot read )" + c.named + R"(: out of memory"}})"))
        << r->err;
  }
  // None of the out-of-memory runs reached the application.
  EXPECT_EQ((*app)->requests(), "");
}

// What is not a folder is read to its end, whatever it is: a device (here
// one that is always empty), and on POSIX the standard input's /dev/stdin or
// a FIFO that another program writes into.
TEST(RuleImportFile, StreamsAreReadToTheirEnd) {
  // No FakeApp is started, because the empty read fails as JSON before any request would be sent.
  // The message names the device as given and reports column 0.
  const std::string device = platform::kIsWindows ? "NUL" : "/dev/null";
  const ProcessResult empty = run_tool({"--instance", unique_instance(), "rule", "import", device});
  EXPECT_EQ(empty.exit_code, 1);
  EXPECT_EQ(empty.out, "");
  EXPECT_EQ(json::parse(empty.err),
            json::parse(R"({"error":{"code":"validation_failed","hint":"Expected the shape of `rared-avi rule list` / )"
                        R"(`describe --schema RuleSet`","message":")" +
                        device + R"( is not a RuleSet: EOF while parsing a value at line 1 column 0"}})"));

  if (platform::kIsWindows) return;  // no /dev/stdin or FIFOs
  TempDir dir;
  // The FIFO's writer runs as its own process. It is waited for only after both reads, so it must
  // finish once the FIFO has been read.
  auto writer = dir.make_fifo("fifo", rule_list_output);
  ASSERT_TRUE(writer.ok()) << writer.error();
  // Each input gets a fresh application scripted for one request. stdin_data is set for both runs
  // but is only read through /dev/stdin. The FIFO run takes its bytes from the writer.
  for (const std::string& file : {std::string("/dev/stdin"), dir.path("fifo")}) {
    auto app = FakeApp::start(unique_instance(), script({reply_json(changed())}));
    ASSERT_TRUE(app.ok()) << app.error();
    ToolOptions options;
    options.stdin_data = rule_list_output;
    const ProcessResult r = run_tool({"--instance", (*app)->instance(), "rule", "import", file}, options);
    EXPECT_EQ(r.exit_code, 0) << file << ": " << r.err;
    EXPECT_EQ(r.out, changed_out) << file;
    EXPECT_EQ((*app)->finish(), 0) << file;
    EXPECT_EQ((*app)->requests(), rule_set_sent + "\n") << file;
  }
  EXPECT_EQ(writer->wait(10000).exit_code, 0);
}

}  // namespace
}  // namespace rared::e2e
