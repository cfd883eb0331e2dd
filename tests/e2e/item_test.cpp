// item list (client-side filters), item rename, item move by selectors and
// by --glob (matched by the tool against the items.list reply).

#include "e2e_cases.h"

namespace rared::e2e {
namespace {

// An application error reply. In the rows below the tool prints its code and message as
// {"error":{...}} on standard error and exits with 1.
json fail_reply(const std::string& code, const std::string& message) {
  return {{"ok", false}, {"error", {{"code", code}, {"message", message}}}};
}

// `extra` is merged with update, so its keys override id, name or path when they repeat them.
json item(const std::string& id, const std::string& name, const std::string& path, json extra = json::object()) {
  json i = {{"id", id}, {"name", name}, {"path", path}};
  i.update(extra);
  return i;
}

// A desktop with a PDF, an upper-case PDF, a folder, a portal item, a
// German and a Greek name.
json desktop() {
  // i4 is marked as assigned by a portal. The last two entries are a non-object and an object
  // whose id is a number, and a glob never selects either.
  return ok(json::array({
      item("i1", "Report", "C:\\Users\\me\\Desktop\\Report.pdf", {{"kind", "file"}, {"ext", ".pdf"}}),
      item("i2", "SCAN", "C:\\Users\\me\\Desktop\\SCAN.PDF", {{"kind", "file"}, {"ext", ".PDF"}}),
      item("i3", "Games", "C:\\Users\\me\\Desktop\\Games\\", {{"kind", "folder"}, {"ext", ""}}),
      item("i4", "Notes.pdf", "D:\\Docs\\Notes.pdf", {{"kind", "file"}, {"ext", ".pdf"}, {"assignedBy", "portal"}}),
      item("i5", "\xC3\x84pfel", "/home/me/\xC3\x84pfel.txt", {{"kind", "file"}, {"ext", ".txt"}}),
      item("i6", "\xCE\xA3\xCE\x97\xCE\x9C\xCE\x95\xCE\x99\xCE\xA9\xCE\xA3\xCE\x95\xCE\x99\xCE\xA3",  // ΣΗΜΕΙΩΣΕΙΣ
           "C:\\x\\\xCE\xA3\xCE\x97\xCE\x9C\xCE\x95\xCE\x99\xCE\xA9\xCE\xA3\xCE\x95\xCE\x99\xCE\xA3.docx",
           {{"kind", "file"}, {"ext", ".docx"}}),
      json("not an object"),
      {{"id", 7}, {"name", "Report copy"}, {"path", "C:\\Report copy.pdf"}},  // no string id: passed over
  }));
}

// With no fence, items.list is sent with empty params. With --fence or --from, the rows send
// {"fence": name} instead.
const std::string list_all = request("items.list", "{}");
// `ids` is JSON array text spliced in as it is. For example, move(R"(["i1"])") gives params
// {"items":["i1"],"to":"Docs"}.
std::string move(const std::string& ids, const std::string& to = "Docs") {
  return request("items.move", R"({"items":)" + ids + R"(,"to":")" + to + "\"}");
}
// A dry run sends items.planMove with the same params that items.move would carry.
std::string plan(const std::string& ids, const std::string& to = "Docs") {
  return request("items.planMove", R"({"items":)" + ids + R"(,"to":")" + to + "\"}");
}
// moved_out shows the tool printing the result alone, as compact JSON followed by a line feed.
json moved() { return ok({{"changed", true}, {"moved", 1}}); }
const std::string moved_out = R"({"changed":true,"moved":1})"
                              "\n";

// In the expected errors this hint sits between code and message, because the printed keys come
// out in alphabetical order, just as {"id","kind","ext"} prints as ext, id, kind.
const std::string no_match_hint =
    R"("hint":"Run `rared-avi item list` to see names and paths; items inside a folder portal are only matched with )"
    R"(--from <that portal>")";

// One parameterized test plays every row; each INSTANTIATE_TEST_SUITE_P prefix groups a set of
// rows, named through case_name.
class Items : public ::testing::TestWithParam<CommandCase> {};
TEST_P(Items, SendsTheRequestsAndPrints) { play(GetParam()); }

// a and b differ only in ASCII case. c holds empty strings. d has a kind that is not a string and
// no ext. "e" is not an object. f holds the near misses "files" and ".pdfx", which must not match
// as prefixes.
json small_list() {
  return ok(json::array({{{"id", "a"}, {"kind", "file"}, {"ext", ".pdf"}},
                         {{"id", "b"}, {"kind", "FILE"}, {"ext", ".PDF"}},
                         {{"id", "c"}, {"kind", ""}, {"ext", ""}},
                         {{"id", "d"}, {"kind", 3}},
                         "e",
                         {{"id", "f"}, {"kind", "files"}, {"ext", ".pdfx"}}}));
}

// These filters work on the reply only: the request is the same unfiltered items.list, or the
// fence's list. --ext is trimmed, its dot is optional and ASCII case is folded, so " Pdf " and
// ".PDF" both keep a and b. An empty filter keeps only c, because d lacks ext and "e" is no
// object. A null result prints as null. With a warning, the output becomes
// {"result":...,"warning":...}.
INSTANTIATE_TEST_SUITE_P(
    List, Items,
    ::testing::Values(
        CommandCase{"unfiltered",
                    {"item", "list"},
                    {list_all},
                    {small_list()},
                    R"([{"ext":".pdf","id":"a","kind":"file"},{"ext":".PDF","id":"b","kind":"FILE"},)"
                    R"({"ext":"","id":"c","kind":""},{"id":"d","kind":3},"e",{"ext":".pdfx","id":"f","kind":"files"}])"
                    "\n"},
        CommandCase{"ext_any_case",
                    {"item", "list", "--ext", " Pdf "},
                    {list_all},
                    {small_list()},
                    R"([{"ext":".pdf","id":"a","kind":"file"},{"ext":".PDF","id":"b","kind":"FILE"}])"
                    "\n"},
        CommandCase{"ext_with_dot",
                    {"item", "list", "--ext", ".PDF"},
                    {list_all},
                    {small_list()},
                    R"([{"ext":".pdf","id":"a","kind":"file"},{"ext":".PDF","id":"b","kind":"FILE"}])"
                    "\n"},
        // An empty filter is still a filter.
        CommandCase{"ext_empty",
                    {"item", "list", "--ext", ""},
                    {list_all},
                    {small_list()},
                    R"([{"ext":"","id":"c","kind":""}])"
                    "\n"},
        CommandCase{"kind_empty",
                    {"item", "list", "--kind", ""},
                    {list_all},
                    {small_list()},
                    R"([{"ext":"","id":"c","kind":""}])"
                    "\n"},
        CommandCase{"kind_and_ext",
                    {"item", "list", "--kind", "File", "--ext", "pdf", "--fence", "Work"},
                    {request("items.list", R"({"fence":"Work"})")},
                    {small_list()},
                    R"([{"ext":".pdf","id":"a","kind":"file"},{"ext":".PDF","id":"b","kind":"FILE"}])"
                    "\n"},
        // Only ASCII letters fold in these filters.
        CommandCase{"ext_non_ascii",
                    {"item", "list", "--ext", "\xC3\x84"},
                    {list_all},
                    {ok(json::array({{{"ext", ".\xC3\xA4"}}, {{"ext", ".\xC3\x84"}}}))},
                    "[{\"ext\":\".\xC3\x84\"}]\n"},
        CommandCase{"null_result", {"item", "list", "--kind", "file"}, {list_all}, {ok(nullptr)}, "null\n"},
        CommandCase{"filter_keeps_warning",
                    {"item", "list", "--kind", "file"},
                    {list_all},
                    {{{"ok", true}, {"result", json::array({{{"kind", "file"}}, {{"kind", "x"}}})}, {"warning", "W"}}},
                    R"({"result":[{"kind":"file"}],"warning":"W"})"
                    "\n"}),
    case_name);

// rename always sends keepExt, which is true unless --keep-ext false is given. Selectors go into
// the move request unchanged, so a path with a backslash and a space stays one array entry,
// JSON-escaped. --dry-run switches items.move to items.planMove, and its reply's result is printed
// the same way.
INSTANTIATE_TEST_SUITE_P(
    RenameMove, Items,
    ::testing::Values(CommandCase{"rename",
                                  {"item", "rename", "Report", "Summary"},
                                  {request("items.rename", R"({"item":"Report","name":"Summary","keepExt":true})")},
                                  {moved()},
                                  moved_out},
                      CommandCase{
                          "rename_verbatim",
                          {"item", "rename", "Report", "Summary.txt", "--keep-ext", "false"},
                          {request("items.rename", R"({"item":"Report","name":"Summary.txt","keepExt":false})")},
                          {moved()},
                          moved_out},
                      CommandCase{"move_selectors",
                                  {"item", "move", "Report", "C:\\x\\a b.txt", "--to", "Docs"},
                                  {move(R"(["Report","C:\\x\\a b.txt"])")},
                                  {moved()},
                                  moved_out},
                      CommandCase{"move_selectors_dry_run",
                                  {"item", "move", "Report", "--to", "Docs", "--dry-run"},
                                  {plan(R"(["Report"])")},
                                  {moved()},
                                  moved_out}),
    case_name);

// A glob sends items.list first and then, only when something matches, one move or plan request
// listing the matches' ids in list order. An item matches by its path's last component or else by
// its display name. With no match, an empty pattern or a result that is not an array, the tool
// prints item_not_found with the hint and exits 1. For example, "a" matches both x entries of the
// duplicates row: one by the name "A" (empty path), the other by the file name of C:\a.
INSTANTIATE_TEST_SUITE_P(
    Glob, Items,
    ::testing::Values(
        // The file name matches regardless of ASCII case; the portal item is not considered.
        CommandCase{"pdf",
                    {"item", "move", "--glob", "*.PDF", "--to", "Docs"},
                    {list_all, move(R"(["i1","i2"])")},
                    {desktop(), moved()},
                    moved_out},
        CommandCase{"pdf_dry_run",
                    {"item", "move", "--glob", "*.pdf", "--to", "Docs", "--dry-run"},
                    {list_all, plan(R"(["i1","i2"])")},
                    {desktop(), moved()},
                    moved_out},
        // With --from the list is that fence's and nothing is skipped.
        CommandCase{"from_portal",
                    {"item", "move", "--glob", "*.pdf", "--from", "Papers", "--to", "Docs"},
                    {request("items.list", R"({"fence":"Papers"})"), move(R"(["i1","i2","i4"])")},
                    {desktop(), moved()},
                    moved_out},
        // * takes every item with a file name or a name, except the portal one.
        CommandCase{"star",
                    {"item", "move", "--glob", "*", "--to", "inbox"},
                    {list_all, move(R"(["i1","i2","i3","i5","i6"])", "inbox")},
                    {desktop(), moved()},
                    moved_out},
        // A path ending in a separator has an empty file name; the name still matches.
        CommandCase{"folder_by_name",
                    {"item", "move", "--glob", "gam?s", "--to", "Docs"},
                    {list_all, move(R"(["i3"])")},
                    {desktop(), moved()},
                    moved_out},
        // The display name is tried when the file name does not match.
        CommandCase{"by_display_name",
                    {"item", "move", "--glob", "report", "--to", "Docs"},
                    {list_all, move(R"(["i1"])")},
                    {desktop(), moved()},
                    moved_out},
        // Non-ASCII: ä matches Ä by the Unicode lower-case mapping; ? is one character.
        CommandCase{"umlaut",
                    {"item", "move", "--glob", "\xC3\xA4*", "--to", "Docs"},
                    {list_all, move(R"(["i5"])")},
                    {desktop(), moved()},
                    moved_out},
        CommandCase{"one_char_for_two_bytes",
                    {"item", "move", "--glob", "?pfel.TXT", "--to", "Docs"},
                    {list_all, move(R"(["i5"])")},
                    {desktop(), moved()},
                    moved_out},
        // Lower-case Greek with final sigma matches the capital name letter by letter? σ does, ς does not.
        CommandCase{
            "greek_sigma",
            {"item", "move", "--glob",
             "\xCF\x83\xCE\xB7\xCE\xBC\xCE\xB5\xCE\xB9\xCF\x89\xCF\x83\xCE\xB5\xCE\xB9\xCF\x83*", "--to", "Docs"},
            {list_all, move(R"(["i6"])")},
            {desktop(), moved()},
            moved_out},
        CommandCase{"greek_final_sigma_differs",
                    {"item", "move", "--glob", "*\xCF\x82", "--to", "Docs"},
                    {list_all},
                    {desktop()},
                    "",
                    "{\"error\":{\"code\":\"item_not_found\"," + no_match_hint +
                        ",\"message\":\"no item matches *\xCF\x82\"}}\n",
                    1},
        // Duplicates in the reply stay duplicates.
        CommandCase{"duplicates",
                    {"item", "move", "--glob", "a", "--to", "Docs"},
                    {list_all, move(R"(["x","x"])")},
                    {ok(json::array({item("x", "A", ""), item("x", "b", "C:\\a")})), moved()},
                    moved_out},
        CommandCase{
            "no_match",
            {"item", "move", "--glob", "*.exe", "--to", "Docs"},
            {list_all},
            {desktop()},
            "",
            "{\"error\":{\"code\":\"item_not_found\"," + no_match_hint + ",\"message\":\"no item matches *.exe\"}}\n",
            1},
        CommandCase{
            "empty_pattern",
            {"item", "move", "--glob", "", "--to", "Docs"},
            {list_all},
            {desktop()},
            "",
            "{\"error\":{\"code\":\"item_not_found\"," + no_match_hint + ",\"message\":\"no item matches \"}}\n",
            1},
        CommandCase{
            "list_not_array",
            {"item", "move", "--glob", "*", "--to", "Docs"},
            {list_all},
            {ok({{"a", 1}})},
            "",
            "{\"error\":{\"code\":\"item_not_found\"," + no_match_hint + ",\"message\":\"no item matches *\"}}\n",
            1},
        CommandCase{"unknown_from",
                    {"item", "move", "--glob", "*", "--from", "Nope", "--to", "Docs"},
                    {request("items.list", R"({"fence":"Nope"})")},
                    {fail_reply("fence_not_found", "no fence Nope")},
                    "",
                    R"({"error":{"code":"fence_not_found","message":"no fence Nope"}})"
                    "\n",
                    1},
        CommandCase{"move_fails",
                    {"item", "move", "--glob", "report.pdf", "--to", "Docs"},
                    {list_all, move(R"(["i1"])")},
                    {desktop(), fail_reply("fence_not_found", "no fence Docs")},
                    "",
                    R"({"error":{"code":"fence_not_found","message":"no fence Docs"}})"
                    "\n",
                    1}),
    case_name);

}  // namespace
}  // namespace rared::e2e
