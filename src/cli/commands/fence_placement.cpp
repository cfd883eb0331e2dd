// fence create (absolute, or beside another fence), fence move by coordinate
// and fence resize: the forms that read something before they change it.

#include <string>
#include <utility>

#include "cli/commands/commands.h"
#include "cli/commands/placement.h"
#include "ipc/client.h"
#include "ipc/rect.h"
#include "platform/files.h"

namespace rared::cli {

namespace m = ipc::methods;

// Returns the member's text only when the member exists and is a JSON string. A missing, null or
// non-string member yields the fallback: {"title":7} with fallback "Work" gives "Work".
std::string string_member(const json::Value& value, std::string_view key, std::string_view fallback) {
  const json::Value* member = value.find(key);
  return std::string(member != nullptr && member->is_string() ? member->as_string() : fallback);
}

namespace {

// `--portal` made absolute the way the system resolves a full path; an
// empty or unresolvable text goes on as typed.
std::string resolve_portal_path(const std::string& dir) {
  if (dir.empty() || dir.starts_with("\\\\?\\")) return dir;
  auto absolute = platform::absolute_path(platform::path_from_utf8(dir));
  if (!absolute) return dir;
  return platform::path_to_utf8(*absolute);
}

}  // namespace

// Reads the fence once and returns its id as the app reports it, or the selector when the reply
// has none, together with its rect. Later requests then address that exact fence instead of
// resolving a title or prefix again. A rect that is absent or does not parse as ipc::Rect is
// reported as a disconnected monitor, with "?" when the reply names no monitor.
ipc::IpcResult<FenceGeometry> fetch_fence_geometry(const RunContext& ctx, const std::string& selector) {
  auto reply = ipc::ipc_request(ctx, m::FencesGet{.fence = selector});
  RARED_TRY(reply);
  const json::Value& fence = reply->value;
  if (const json::Value* rect_value = fence.find("rect")) {
    if (auto rect = json::from_json_value<ipc::Rect>(*rect_value))
      return FenceGeometry{string_member(fence, "id", selector), *rect};
  }
  return rared::fail(ipc::make_error(
      ipc::ErrorCode::unsupported,
      "fence " + string_member(fence, "title", selector) + " has no on-screen geometry: its monitor " +
          string_member(fence, "monitor", "?") + " is disconnected",
      "Reconnect that monitor, or `fence move <FENCE> --monitor <ID>` (see `monitor list`) to bring the fence to a "
      "connected one"));
}

namespace {

using Part = std::optional<std::int32_t>;

// Reads the fence's rectangle, overrides the parts given and sends it back. A
// resize refuses a width or height below 1 before anything is sent.
CommandResult change_fence_rect(const RunContext& ctx, const std::string& selector, Part x, Part y, Part w, Part h,
                                bool resizing) {
  auto geometry = fetch_fence_geometry(ctx, selector);
  RARED_TRY(geometry);
  const ipc::Rect& old = geometry->rect;
  // Given parts override the fence's own values: for old {100,200,300,400}, a move with --x 50
  // sends {50,200,300,400}. A resize with --w 0 sends nothing and fails. Moves skip the size check
  // because their w and h are the fence's own.
  const ipc::Rect rect{x.value_or(old.x), y.value_or(old.y), w.value_or(old.w), h.value_or(old.h)};
  if (resizing && (rect.w <= 0 || rect.h <= 0)) {
    return rared::fail(ipc::make_error(ipc::ErrorCode::invalid_value, "width and height must be positive"));
  }
  // The request goes to the resolved id rather than the typed selector, so it reaches the fence
  // whose rect was just read.
  return reply_output(ipc::ipc_request(ctx, m::FencesSetBounds{.fence = std::move(geometry->id), .rect = rect}));
}

}  // namespace

CommandResult run_fence_move_by_coordinates(const RunContext& ctx, FenceCmd::Move command) {
  // No width or height is passed, so the fence keeps its size, and with resizing false no size
  // check applies.
  return change_fence_rect(ctx, command.fence, command.x, command.y, std::nullopt, std::nullopt, false);
}

CommandResult run_fence_resize(const RunContext& ctx, FenceCmd::Resize command) {
  // The position is kept; only width and height change, and the positive-size check is on.
  return change_fence_rect(ctx, command.fence, std::nullopt, std::nullopt, command.w, command.h, true);
}

namespace {

// Like rect_to_json_value, with x and y as computed, even beyond 32 bits.
json::Value placed_rect_to_json_value(const PlacedRect& rect) {
  json::Value out = json::Value::object();
  // x and y are widened to long long so that an out-of-range corner shows in the error details
  // exactly as computed; w and h are set as they are.
  out.set("x", json::Value(static_cast<long long>(rect.x)));
  out.set("y", json::Value(static_cast<long long>(rect.y)));
  out.set("w", rect.w);
  out.set("h", rect.h);
  return out;
}

// Sends these requests in order: fence get for the geometry, fence get by id for title and
// monitor, monitor list, settings get for the gap, fence list, then fence create. A failure of any
// read except the gap ends the command before anything is created.
CommandResult create_beside(const RunContext& ctx, FenceCmd::Create& command, Side side, const std::string& selector,
                            std::optional<std::string> portal) {
  // The reference: its id and rectangle, then its title and monitor.
  auto geometry = fetch_fence_geometry(ctx, selector);
  RARED_TRY(geometry);
  const ipc::Rect reference = geometry->rect;
  auto second = ipc::ipc_request(ctx, m::FencesGet{.fence = geometry->id});
  RARED_TRY(second);
  const json::Value& reference_fence = second->value;
  const std::string reference_title = string_member(reference_fence, "title", selector);
  const json::Value* monitor_member = reference_fence.find("monitor");
  const json::Value reference_monitor = monitor_member ? *monitor_member : json::Value();

  auto monitors = ipc::ipc_request(ctx, m::MonitorsList{});
  RARED_TRY(monitors);
  const json::Value* monitor = nullptr;
  if (monitors->value.is_array()) {
    for (const json::Value& candidate : monitors->value.as_array()) {
      const json::Value* id = candidate.find("id");
      // Monitor ids are compared as whole JSON values, so a numeric id and a string id do not
      // match. With no match, the work area stays unknown and the base DPI is used.
      if ((id ? *id : json::Value()) == reference_monitor) {
        monitor = &candidate;
        break;
      }
    }
  }
  std::optional<ipc::Rect> work_area;
  float dpi = kBaseDpi;
  if (monitor != nullptr) {
    if (const json::Value* area = monitor->find("workArea")) {
      if (auto rect = json::from_json_value<ipc::Rect>(*area)) work_area = *rect;
    }
    dpi = monitor_dpi(monitor->find("dpi"));
  }

  // The gap: any failure here only means the default gap.
  std::optional<std::int64_t> gap_reply;
  if (auto gap = ipc::ipc_request(ctx, m::SettingsGet{.path = std::string("snapping.gapPx")})) {
    gap_reply = json_value_as_i64(gap->value);
  }
  // The gap setting is taken as DIPs and scaled with the reference monitor's DPI, because the
  // rects here are in physical pixels.
  const std::int32_t gap = gap_in_physical_pixels(dpi, snapping_gap_dip(gap_reply));

  // Without --size, the new fence copies the reference fence's width and height.
  const std::int32_t w = command.size ? command.size->w : reference.w;
  const std::int32_t h = command.size ? command.size->h : reference.h;
  const PlacedRect placed = place_beside(reference, side, gap, w, h);
  const std::optional<ipc::Rect> fitting = as_rect(placed);

  // A corner beyond the 32-bit range is on no monitor: refused like one that
  // leaves the work area, also when the work area is not known, and said as
  // what it is unless the work area was left too.
  const bool leaves_work_area = work_area && !fits_work_area(placed, *work_area);
  // When no work area is known, only the 32-bit range check can refuse the placement.
  if (leaves_work_area || !fitting) {
    const std::string what =
        leaves_work_area ? " would leave the work area of its monitor" : " would be placed at a position out of range";
    ipc::IpcError error = ipc::make_error(ipc::ErrorCode::invalid_value,
                                          "a " + std::to_string(w) + "x" + std::to_string(h) + " fence " +
                                              std::string(side_option_word(side)) + " " + reference_title + what,
                                          "Pass a smaller --size, pick another side, or give an explicit --rect");
    json::Value details = json::Value::object();
    details.set("rect", placed_rect_to_json_value(placed));
    // workArea is added to the details only when the monitor provided one.
    if (work_area) details.set("workArea", json::to_json_value(*work_area));
    error.details = std::move(details);
    return rared::fail(std::move(error));
  }
  const ipc::Rect rect = *fitting;

  // Overlaps are collected before the create, so the new fence itself can never be among them. A
  // failure to list fences stops the command before anything is created.
  auto fences = ipc::ipc_request(ctx, m::FencesList{});
  RARED_TRY(fences);
  std::vector<std::string> overlaps;
  if (fences->value.is_array()) overlaps = collect_overlapping_fence_titles(rect, fences->value.as_array());

  auto created = reply_output(ipc::ipc_request(
      ctx, m::FencesCreate{
               .title = std::move(command.title), .rect = rect, .monitor = std::nullopt, .portal = std::move(portal)}));
  // A failed create is returned unchanged, and so is a success with no overlaps; only a success
  // with overlaps gets the extra warning.
  if (!created || overlaps.empty()) return created;
  std::string warning = "the new fence overlaps ";
  for (std::size_t i = 0; i < overlaps.size(); ++i) {
    if (i > 0) warning += ", ";
    warning += overlaps[i];
  }
  CommandOutput output = std::move(created).value();
  // Any warning already in the app's reply is kept, and the overlap text is appended after "; ".
  output.warning = output.warning ? *output.warning + "; " + warning : warning;
  return output;
}

}  // namespace

CommandResult run_fence_create(const RunContext& ctx, FenceCmd::Create command) {
  std::optional<std::string> portal;
  // The portal is resolved once, before either form is chosen.
  if (command.portal) portal = resolve_portal_path(*command.portal);

  // Sides are tried in this order and the first one given wins; any others are not looked at here.
  // The portal is moved only into the call that returns.
  const std::pair<const std::optional<std::string>*, Side> sides[] = {
      {&command.below, Side::Below},
      {&command.above, Side::Above},
      {&command.right_of, Side::RightOf},
      {&command.left_of, Side::LeftOf},
  };
  for (const auto& [selector, side] : sides) {
    if (*selector) return create_beside(ctx, command, side, **selector, std::move(portal));
  }
  // --size only has meaning beside a reference fence, so without a side it is a usage error rather
  // than being ignored.
  if (command.size) {
    return rared::fail(ipc::make_error(ipc::ErrorCode::usage,
                                       "--size goes with --below, --above, --right-of or --left-of",
                                       "Use --rect X,Y,W,H for an absolute position and size"));
  }
  // In the absolute form, rect and monitor go to the app exactly as parsed, with no read or range
  // check beforehand.
  return reply_output(ipc::ipc_request(ctx, m::FencesCreate{.title = std::move(command.title),
                                                            .rect = command.rect,
                                                            .monitor = std::move(command.monitor),
                                                            .portal = std::move(portal)}));
}

}  // namespace rared::cli
