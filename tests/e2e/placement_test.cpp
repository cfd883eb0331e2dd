// fence create (absolute and beside another fence), fence move by coordinate
// and fence resize: every request in its order, against the fake application.

#include <filesystem>

#include "e2e_cases.h"

namespace rared::e2e {
namespace {

// Builds the failure reply the fake application sends: ok false with an error object of code and
// message. In the rows, such a reply to fences.get or fences.list ends the command with that code
// and message as the error document and exit code 1. A failed settings.get is the exception: it
// only means the default gap of 8 and the command goes on.
json fail_reply(const std::string& code, const std::string& message) {
  return {{"ok", false}, {"error", {{"code", code}, {"message", message}}}};
}

// The reference fence: Work at (100, 100, 400, 300) on monitor M1.
json work_fence(json rect = {{"x", 100}, {"y", 100}, {"w", 400}, {"h", 300}}) {
  // Reply to fences.get for the reference fence. Later requests address the fence by the id f1d2.
  // Rows pass another rect to put the fence near an edge or near the 32-bit limit. For example, y
  // 800 gives a new top of 800 + 300 + 12 = 1112, and adding the height 300 passes the work area's
  // bottom at 1040.
  return ok({{"id", "f1d2"}, {"title", "Work"}, {"rect", std::move(rect)}, {"monitor", "M1"}});
}
// Reply to monitors.list with two monitors. M0 has its work area left of the origin at DPI 96. M1
// is the reference fence's monitor, with the DPI under test and a 1920 by 1040 work area at the
// origin unless a row gives another. The gap in pixels is the setting scaled by DPI over 96: 8 at
// DPI 144 gives 12, and 5 at 120 gives 6.25, rounded to 6.
json monitors(json dpi, json work_area = {{"x", 0}, {"y", 0}, {"w", 1920}, {"h", 1040}}) {
  // The rows expect a DPI below 96, such as 72, to count as 96. So in low_dpi_negative_gap, a gap
  // of -5 (held at 0) puts the new fence at y 100 + 300 + 0 = 400.
  return ok(json::array({{{"id", "M0"}, {"workArea", {{"x", -1920}, {"y", 0}, {"w", 1920}, {"h", 1040}}}, {"dpi", 96}},
                         {{"id", "M1"}, {"workArea", std::move(work_area)}, {"dpi", std::move(dpi)}}}));
}
// One entry of a fences.list reply, holding only the title and rect that the overlap check reads.
// Worked from the rows: a new fence spanning x 100 to 500 and y 412 to 712 overlaps Notes at
// 450,700 and Tools at 499,711 by one pixel each way. Touching starts at x 500 and only meets the
// right edge, so it is not reported.
json fence_at(const std::string& title, int x, int y, int w, int h) {
  return {{"title", title}, {"rect", {{"x", x}, {"y", y}, {"w", w}, {"h", h}}}};
}
// A list entry marked with tabHost set to the reference fence's id. The overlap rows expect such
// hosted tabs to be skipped, even when their rect matches the new fence exactly.
json tab_at(const std::string& title, int x, int y, int w, int h) {
  json tab = fence_at(title, x, y, w, h);
  tab["tabHost"] = "f1d2";
  return tab;
}
// Reply of fences.create. The tool prints its result, so created_out is that result as one JSON
// line, and the rows add the line feed.
json created() { return ok({{"changed", true}, {"fence", {{"id", "n3w"}}}}); }
const std::string created_out = R"({"changed":true,"fence":{"id":"n3w"}})";

// Every Beside row that gets past the lookups sends these requests in this order. First comes the
// selector as typed, then the fence again by the id from the first reply, the monitors, the gap
// setting, and the fence list for the overlap check.
const std::string get_work = request("fences.get", R"({"fence":"Work"})");
// The rows take the rect from the first reply and the title and monitor from this second one. A
// second reply naming M9 leaves no matching monitor, so there is no work area and DPI 96 is used.
// One without a title makes the error message fall back to the selector as typed.
const std::string get_by_id = request("fences.get", R"({"fence":"f1d2"})");
const std::string list_monitors = request("monitors.list");
// Read for the spacing between fences. A failed read or a fractional value gives 8, a negative one
// 0, and one above 64 is held at 64. In unknown_monitor_no_work_area, 100 at DPI 96 gives x = 100
// - 64 - 400 = -364.
const std::string get_gap = request("settings.get", R"({"path":"snapping.gapPx"})");
// Read only once the new rect passes the range and work-area checks. Rows that fail those checks
// end their request list after get_gap, and nothing is created.
const std::string list_fences = request("fences.list");

// Expected fences.create request for the given params text. The rows spell the params in the order
// title, rect, then portal, and leave out title when none is given.
std::string create(const std::string& params) { return request("fences.create", params); }

// Parameterized over CommandCase. Each row gives the command line, the request lines expected in
// order, and the replies the fake application answers them with. It then gives standard output,
// the error document, and the exit code where it is not zero.
class Placement : public ::testing::TestWithParam<CommandCase> {};
// play carries out the whole row; the three suites below differ only in their rows.
TEST_P(Placement, SendsItsRequestsInOrder) { play(GetParam()); }

// Placement beside a reference fence. Below puts y at the reference's bottom plus the gap, and
// above at its top minus the gap and the height; right-of and left-of do the same on x. The size
// is the reference's unless --size is given. For example, above with 200,50 at a gap of 12 gives y
// 100 - 12 - 50 = 38. The overlap warning is appended after any warning of the create reply,
// joined by a semicolon.
INSTANTIATE_TEST_SUITE_P(
    Beside, Placement,
    ::testing::Values(
        // DPI 144 and a gap of 8 give 12 pixels.
        CommandCase{"below",
                    {"fence", "create", "--title", "Notes", "--below", "Work"},
                    {get_work, get_by_id, list_monitors, get_gap, list_fences,
                     create(R"({"title":"Notes","rect":{"x":100,"y":412,"w":400,"h":300}})")},
                    {work_fence(), work_fence(), monitors(144), ok(8), ok(json::array()), created()},
                    created_out + "\n"},
        // Above with its own size: 100 - 12 - 50 = 38.
        CommandCase{"above_with_size",
                    {"fence", "create", "--title", "Bar", "--above", "Work", "--size", "200,50"},
                    {get_work, get_by_id, list_monitors, get_gap, list_fences,
                     create(R"({"title":"Bar","rect":{"x":100,"y":38,"w":200,"h":50}})")},
                    {work_fence(), work_fence(), monitors(144), ok(8), ok(json::array()), created()},
                    created_out + "\n"},
        // DPI 120 and a gap of 5: 6.25 rounds to 6.
        CommandCase{"right_of",
                    {"fence", "create", "--title", "R", "--right-of", "Work"},
                    {get_work, get_by_id, list_monitors, get_gap, list_fences,
                     create(R"({"title":"R","rect":{"x":506,"y":100,"w":400,"h":300}})")},
                    {work_fence(), work_fence(), monitors(120), ok(5), ok(json::array()), created()},
                    created_out + "\n"},
        // DPI 144 and a gap of 3: 4.5 rounds away from zero to 5.
        CommandCase{"left_of_half_rounds_up",
                    {"fence", "create", "--title", "L", "--left-of", "Work", "--size", "90,300"},
                    {get_work, get_by_id, list_monitors, get_gap, list_fences,
                     create(R"({"title":"L","rect":{"x":5,"y":100,"w":90,"h":300}})")},
                    {work_fence(), work_fence(), monitors(144), ok(3), ok(json::array()), created()},
                    created_out + "\n"},
        // Without a matching monitor there is no work area to test and the
        // DPI is 96; a gap of 100 counts as 64. The fence goes off-screen.
        CommandCase{"unknown_monitor_no_work_area",
                    {"fence", "create", "--title", "L", "--left-of", "Work"},
                    {get_work, get_by_id, list_monitors, get_gap, list_fences,
                     create(R"({"title":"L","rect":{"x":-364,"y":100,"w":400,"h":300}})")},
                    {work_fence(), ok({{"id", "f1d2"}, {"title", "Work"}, {"monitor", "M9"}}), monitors(144), ok(100),
                     ok(json::array()), created()},
                    created_out + "\n"},
        // A DPI of 72 counts as 96; a gap of -5 as 0; no title is sent when none is given.
        CommandCase{"low_dpi_negative_gap",
                    {"fence", "create", "--portal", "", "--below", "Work"},
                    {get_work, get_by_id, list_monitors, get_gap, list_fences,
                     create(R"({"rect":{"x":100,"y":400,"w":400,"h":300},"portal":""})")},
                    {work_fence(), work_fence(), monitors(72), ok(-5), ok(json::array()), created()},
                    created_out + "\n"},
        // A failing settings.get (or a fractional gap) means 8.
        CommandCase{"gap_request_fails",
                    {"fence", "create", "--title", "N", "--below", "Work"},
                    {get_work, get_by_id, list_monitors, get_gap, list_fences,
                     create(R"({"title":"N","rect":{"x":100,"y":412,"w":400,"h":300}})")},
                    {work_fence(), work_fence(), monitors(144), fail_reply("invalid_path", "no such setting"),
                     ok(json::array()), created()},
                    created_out + "\n"},
        CommandCase{"gap_fractional",
                    {"fence", "create", "--title", "N", "--below", "Work"},
                    {get_work, get_by_id, list_monitors, get_gap, list_fences,
                     create(R"({"title":"N","rect":{"x":100,"y":412,"w":400,"h":300}})")},
                    {work_fence(), work_fence(), monitors(144), ok(8.5), ok(json::array()), created()},
                    created_out + "\n"},
        // Overlaps are listed in list order; touching fences and hosted
        // tabs are not; the reply's own warning comes first.
        CommandCase{"overlap_warning_after_reply_warning",
                    {"fence", "create", "--title", "N", "--below", "Work"},
                    {get_work, get_by_id, list_monitors, get_gap, list_fences,
                     create(R"({"title":"N","rect":{"x":100,"y":412,"w":400,"h":300}})")},
                    {work_fence(),
                     work_fence(),
                     monitors(144),
                     ok(8),
                     ok(json::array({fence_at("Work", 100, 100, 400, 300), fence_at("Notes", 450, 700, 100, 100),
                                     fence_at("Touching", 500, 412, 100, 100), tab_at("Tab", 100, 412, 400, 300),
                                     fence_at("Tools", 499, 711, 10, 10)})),
                     {{"ok", true}, {"result", {{"changed", true}}}, {"warning", "config not saved"}}},
                    R"({"changed":true,"warning":"config not saved; the new fence overlaps Notes, Tools"})"
                    "\n"},
        CommandCase{"overlap_warning_alone",
                    {"fence", "create", "--title", "N", "--below", "Work"},
                    {get_work, get_by_id, list_monitors, get_gap, list_fences,
                     create(R"({"title":"N","rect":{"x":100,"y":412,"w":400,"h":300}})")},
                    {work_fence(), work_fence(), monitors(144), ok(8),
                     ok(json::array({fence_at("Notes", 120, 420, 10, 10)})), created()},
                    R"({"changed":true,"fence":{"id":"n3w"},"warning":"the new fence overlaps Notes"})"
                    "\n"},
        // Titles outside ASCII travel whole: argument, request, reply and warning.
        CommandCase{"titles_outside_ascii",
                    {"fence", "create", "--title", "Z\u00FCrich \u6771\u4EAC \U0001F389", "--below", "Caf\u00E9"},
                    {request("fences.get", "{\"fence\":\"Caf\u00E9\"}"), get_by_id, list_monitors, get_gap, list_fences,
                     create("{\"title\":\"Z\u00FCrich \u6771\u4EAC "
                            "\U0001F389\",\"rect\":{\"x\":100,\"y\":412,\"w\":400,\"h\":300}}")},
                    {work_fence(), work_fence(), monitors(144), ok(8),
                     ok(json::array({fence_at("B\u00FCro \u2014 \u6771", 120, 420, 10, 10)})), created()},
                    "{\"changed\":true,\"fence\":{\"id\":\"n3w\"},\"warning\":\"the new fence overlaps B\u00FCro "
                    "\u2014 \u6771\"}\n"},
        // Leaving the work area: nothing is created, fences.list is not read.
        CommandCase{"leaves_work_area",
                    {"fence", "create", "--title", "N", "--below", "Work"},
                    {get_work, get_by_id, list_monitors, get_gap},
                    {work_fence({{"x", 100}, {"y", 800}, {"w", 400}, {"h", 300}}),
                     work_fence({{"x", 100}, {"y", 800}, {"w", 400}, {"h", 300}}), monitors(144), ok(8)},
                    "",
                    R"({"error":{"code":"invalid_value","details":{"rect":{"h":300,"w":400,"x":100,"y":1112},)"
                    R"("workArea":{"h":1040,"w":1920,"x":0,"y":0}},"hint":"Pass a smaller --size, pick another side, )"
                    R"(or give an explicit --rect","message":"a 400x300 fence --below Work would leave the work area )"
                    R"(of its monitor"}})"
                    "\n",
                    1},
        // The title in the message falls back to the selector as typed.
        CommandCase{"leaves_work_area_untitled",
                    {"fence", "create", "--title", "N", "--right-of", "f1"},
                    {request("fences.get", R"({"fence":"f1"})"), get_by_id, list_monitors, get_gap},
                    {work_fence({{"x", 1600}, {"y", 0}, {"w", 400}, {"h", 300}}),
                     ok({{"id", "f1d2"}, {"monitor", "M1"}}), monitors(96), ok(8)},
                    "",
                    R"({"error":{"code":"invalid_value","details":{"rect":{"h":300,"w":400,"x":2008,"y":0},)"
                    R"("workArea":{"h":1040,"w":1920,"x":0,"y":0}},"hint":"Pass a smaller --size, pick another side, )"
                    R"(or give an explicit --rect","message":"a 400x300 fence --right-of f1 would leave the work area )"
                    R"(of its monitor"}})"
                    "\n",
                    1},
        // The far edge is compared as a true value: 100 + 2147483647 does not
        // wrap around into the work area.
        CommandCase{
            "huge_size_leaves_work_area",
            {"fence", "create", "--title", "T", "--below", "Work", "--size", "2147483647,100"},
            {get_work, get_by_id, list_monitors, get_gap},
            {work_fence(), work_fence(), monitors(144), ok(8)},
            "",
            R"({"error":{"code":"invalid_value","details":{"rect":{"h":100,"w":2147483647,"x":100,"y":412},)"
            R"("workArea":{"h":1040,"w":1920,"x":0,"y":0}},"hint":"Pass a smaller --size, pick another side, )"
            R"(or give an explicit --rect","message":"a 2147483647x100 fence --below Work would leave the work )"
            R"(area of its monitor"}})"
            "\n",
            1},
        // Without a work area the overlap test still sees the true far edge.
        CommandCase{"huge_size_overlap_without_work_area",
                    {"fence", "create", "--title", "T", "--right-of", "Work", "--size", "2147483647,300"},
                    {get_work, get_by_id, list_monitors, get_gap, list_fences,
                     create(R"({"title":"T","rect":{"x":508,"y":100,"w":2147483647,"h":300}})")},
                    {work_fence(), ok({{"id", "f1d2"}, {"title", "Work"}, {"monitor", "M9"}}), monitors(144), ok(8),
                     ok(json::array({fence_at("Notes", 600, 100, 10, 10)})), created()},
                    R"({"changed":true,"fence":{"id":"n3w"},"warning":"the new fence overlaps Notes"})"
                    "\n"},
        // A corner beyond the 32-bit range is refused even without a work area;
        // the details then hold the rectangle alone.
        CommandCase{"corner_beyond_32_bits",
                    {"fence", "create", "--title", "T", "--right-of", "Work"},
                    {get_work, get_by_id, list_monitors, get_gap},
                    {work_fence({{"x", 2147483400}, {"y", 100}, {"w", 400}, {"h", 300}}),
                     ok({{"id", "f1d2"}, {"title", "Work"}, {"monitor", "M9"}}), monitors(144), ok(8)},
                    "",
                    R"({"error":{"code":"invalid_value","details":{"rect":{"h":300,"w":400,"x":2147483808,"y":100}},)"
                    R"("hint":"Pass a smaller --size, pick another side, or give an explicit --rect","message":)"
                    R"("a 400x300 fence --right-of Work would be placed at a position out of range"}})"
                    "\n",
                    1},
        CommandCase{"corner_below_32_bits",
                    {"fence", "create", "--title", "T", "--above", "Work"},
                    {get_work, get_by_id, list_monitors, get_gap},
                    {work_fence({{"x", 100}, {"y", -2147483600}, {"w", 400}, {"h", 300}}),
                     ok({{"id", "f1d2"}, {"title", "Work"}, {"monitor", "M9"}}), monitors(144), ok(8)},
                    "",
                    R"({"error":{"code":"invalid_value","details":{"rect":{"h":300,"w":400,"x":100,"y":-2147483908}},)"
                    R"("hint":"Pass a smaller --size, pick another side, or give an explicit --rect","message":)"
                    R"("a 400x300 fence --above Work would be placed at a position out of range"}})"
                    "\n",
                    1},
        // With a work area that such a corner leaves, leaving it is what is said.
        CommandCase{
            "corner_beyond_32_bits_leaves_work_area",
            {"fence", "create", "--title", "T", "--right-of", "Work"},
            {get_work, get_by_id, list_monitors, get_gap},
            {work_fence({{"x", 2147483400}, {"y", 100}, {"w", 400}, {"h", 300}}),
             work_fence({{"x", 2147483400}, {"y", 100}, {"w", 400}, {"h", 300}}), monitors(144), ok(8)},
            "",
            R"({"error":{"code":"invalid_value","details":{"rect":{"h":300,"w":400,"x":2147483812,"y":100},)"
            R"("workArea":{"h":1040,"w":1920,"x":0,"y":0}},"hint":"Pass a smaller --size, pick another side, )"
            R"(or give an explicit --rect","message":"a 400x300 fence --right-of Work would leave the work area )"
            R"(of its monitor"}})"
            "\n",
            1},
        // A work area whose far edge lies beyond 32 bits holds the corner, which
        // is still out of range.
        CommandCase{"corner_beyond_32_bits_inside_work_area",
                    {"fence", "create", "--title", "T", "--right-of", "Work"},
                    {get_work, get_by_id, list_monitors, get_gap},
                    {work_fence({{"x", 2147483400}, {"y", 100}, {"w", 400}, {"h", 300}}),
                     work_fence({{"x", 2147483400}, {"y", 100}, {"w", 400}, {"h", 300}}),
                     monitors(144, {{"x", 2147483000}, {"y", 0}, {"w", 2000}, {"h", 1040}}), ok(8)},
                    "",
                    R"({"error":{"code":"invalid_value","details":{"rect":{"h":300,"w":400,"x":2147483812,"y":100},)"
                    R"("workArea":{"h":1040,"w":2000,"x":2147483000,"y":0}},"hint":"Pass a smaller --size, pick )"
                    R"(another side, or give an explicit --rect","message":"a 400x300 fence --right-of Work would be )"
                    R"(placed at a position out of range"}})"
                    "\n",
                    1},
        // A reference on a disconnected monitor.
        CommandCase{
            "reference_without_geometry",
            {"fence", "create", "--title", "N", "--below", "Work"},
            {get_work},
            {ok({{"id", "f1d2"}, {"title", "Work"}, {"rect", nullptr}, {"monitor", "DELL-2"}})},
            "",
            R"({"error":{"code":"unsupported","hint":"Reconnect that monitor, or `fence move <FENCE> --monitor )"
            R"(<ID>` (see `monitor list`) to bring the fence to a connected one","message":"fence Work has no )"
            R"(on-screen geometry: its monitor DELL-2 is disconnected"}})"
            "\n",
            1},
        CommandCase{"reference_not_found",
                    {"fence", "create", "--title", "N", "--below", "Work"},
                    {get_work},
                    {fail_reply("fence_not_found", "no fence matches Work")},
                    "",
                    R"({"error":{"code":"fence_not_found","message":"no fence matches Work"}})"
                    "\n",
                    1},
        // An error of fences.list ends the command before the create.
        CommandCase{"fence_list_fails",
                    {"fence", "create", "--title", "N", "--below", "Work"},
                    {get_work, get_by_id, list_monitors, get_gap, list_fences},
                    {work_fence(), work_fence(), monitors(144), ok(8), fail_reply("internal", "boom")},
                    "",
                    R"({"error":{"code":"internal","message":"boom"}})"
                    "\n",
                    1}),
    case_name);

// Absolute placement sends fences.create at once with only the fields given: the title, the rect
// as typed, the monitor, or an empty portal kept as an empty string. --size without a side is
// refused as usage with exit code 2 before any request, so both the request and reply lists are
// empty.
INSTANTIATE_TEST_SUITE_P(
    Absolute, Placement,
    ::testing::Values(
        CommandCase{"title_only",
                    {"fence", "create", "--title", "Work"},
                    {create(R"({"title":"Work"})")},
                    {created()},
                    created_out + "\n"},
        CommandCase{"rect",
                    {"fence", "create", "--title", "Work", "--rect", "-1800,20,300,200"},
                    {create(R"({"title":"Work","rect":{"x":-1800,"y":20,"w":300,"h":200}})")},
                    {created()},
                    created_out + "\n"},
        CommandCase{"monitor",
                    {"fence", "create", "--title", "Work", "--monitor", "M1"},
                    {create(R"({"title":"Work","monitor":"M1"})")},
                    {created()},
                    created_out + "\n"},
        CommandCase{"empty_portal",
                    {"fence", "create", "--portal", ""},
                    {create(R"({"portal":""})")},
                    {created()},
                    created_out + "\n"},
        CommandCase{"size_without_side",
                    {"fence", "create", "--title", "X", "--rect", "0,0,300,200", "--size", "300,200"},
                    {},
                    {},
                    "",
                    R"({"error":{"code":"usage","hint":"Use --rect X,Y,W,H for an absolute position and size",)"
                    R"("message":"--size goes with --below, --above, --right-of or --left-of"}})"
                    "\n",
                    2},
        CommandCase{"size_alone",
                    {"fence", "create", "--title", "X", "--size", "300,200"},
                    {},
                    {},
                    "",
                    R"({"error":{"code":"usage","hint":"Use --rect X,Y,W,H for an absolute position and size",)"
                    R"("message":"--size goes with --below, --above, --right-of or --left-of"}})"
                    "\n",
                    2}),
    case_name);

// Move and resize read the fence once, then send fences.setBounds with the whole rect. The given
// coordinates or sizes replace those of the current rect and the rest are kept, so --y 7 --x 8 on
// Work gives 8,7,400,300.
INSTANTIATE_TEST_SUITE_P(
    MoveResize, Placement,
    ::testing::Values(
        CommandCase{
            "move_x",
            {"fence", "move", "Work", "--x", "-50"},
            {get_work, request("fences.setBounds", R"({"fence":"f1d2","rect":{"x":-50,"y":100,"w":400,"h":300}})")},
            {work_fence(), ok({{"changed", true}})},
            R"({"changed":true})"
            "\n"},
        CommandCase{"move_x_y",
                    {"fence", "move", "Work", "--y", "7", "--x", "8"},
                    {get_work, request("fences.setBounds", R"({"fence":"f1d2","rect":{"x":8,"y":7,"w":400,"h":300}})")},
                    {work_fence(), ok({{"changed", true}})},
                    R"({"changed":true})"
                    "\n"},
        // Without an id in the reply the selector addresses the fence.
        CommandCase{
            "move_y_without_id",
            {"fence", "move", "Work", "--y", "0"},
            {get_work, request("fences.setBounds", R"({"fence":"Work","rect":{"x":100,"y":0,"w":400,"h":300}})")},
            {ok({{"rect", json::array({100, 100, 400, 300})}}), ok(nullptr)},
            "null\n"},
        CommandCase{
            "move_disconnected",
            {"fence", "move", "Work", "--x", "0"},
            {get_work},
            {ok({{"id", "f1d2"}})},
            "",
            R"({"error":{"code":"unsupported","hint":"Reconnect that monitor, or `fence move <FENCE> --monitor )"
            R"(<ID>` (see `monitor list`) to bring the fence to a connected one","message":"fence Work has no )"
            R"(on-screen geometry: its monitor ? is disconnected"}})"
            "\n",
            1},
        CommandCase{
            "resize_h",
            {"fence", "resize", "Work", "--h", "500"},
            {get_work, request("fences.setBounds", R"({"fence":"f1d2","rect":{"x":100,"y":100,"w":400,"h":500}})")},
            {work_fence(), {{"ok", true}, {"result", {{"changed", true}}}, {"warning", "W"}}},
            R"({"changed":true,"warning":"W"})"
            "\n"},
        CommandCase{"resize_w_zero",
                    {"fence", "resize", "Work", "--w", "0"},
                    {get_work},
                    {work_fence()},
                    "",
                    R"({"error":{"code":"invalid_value","message":"width and height must be positive"}})"
                    "\n",
                    1},
        CommandCase{"resize_negative",
                    {"fence", "resize", "Work", "--h=-3", "--w", "10"},
                    {get_work},
                    {work_fence()},
                    "",
                    R"({"error":{"code":"invalid_value","message":"width and height must be positive"}})"
                    "\n",
                    1},
        CommandCase{
            "resize_set_bounds_fails",
            {"fence", "resize", "Work", "--w", "10"},
            {get_work, request("fences.setBounds", R"({"fence":"f1d2","rect":{"x":100,"y":100,"w":10,"h":300}})")},
            {work_fence(), fail_reply("unsupported", "a tab has no geometry")},
            "",
            R"({"error":{"code":"unsupported","message":"a tab has no geometry"}})"
            "\n",
            1}),
    case_name);

// --portal . goes out as the absolute path of the current folder.
TEST(PlacementPortal, RelativePathBecomesAbsolute) {
  // The script holds a single connection, answered with the create reply.
  auto app = FakeApp::start(unique_instance(), script({reply_json(created())}));
  ASSERT_TRUE(app.ok()) << app.error();
  // The portal is given as the relative path ".", with no title.
  const ProcessResult r = run_tool({"--instance", (*app)->instance(), "fence", "create", "--portal", "."});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, created_out + "\n");
  EXPECT_EQ((*app)->finish(), 0);
  // Only the first request line is read. Its params must hold the portal alone, with no title key.
  const json params = json::parse((*app)->request_lines().at(0))["params"];
  // The expected path is the test process's own current folder. So the check holds only while the
  // tool resolves "." against that same folder.
  const std::string cwd = std::filesystem::current_path().string();
  EXPECT_EQ(params, json({{"portal", cwd}})) << "cwd " << cwd;
}

}  // namespace
}  // namespace rared::e2e
