// The fence subcommands that choose between forms: `fence set` (with the
// splitting of its words), `fence move`, `fence roll` / `fence unroll`;
// placement and --all batches have handlers of their own.

#include <utility>

#include "cli/commands/commands.h"
#include "cli/dispatch.h"

namespace rared::cli {

namespace m = ipc::methods;

namespace {

ipc::IpcError fence_set_usage(std::string message) {
  return ipc::make_error(ipc::ErrorCode::usage, std::move(message), std::string(kFenceSetUsageHint));
}

}  // namespace

rared::Result<FenceSetArgs, ipc::IpcError> split_fence_set_args(std::vector<std::string> args, bool all) {
  if (args.size() == 3 && all) return rared::fail(fence_set_usage("--all cannot be combined with a FENCE"));
  if (args.size() == 3) return FenceSetArgs{std::move(args[0]), std::move(args[1]), std::move(args[2])};
  if (args.size() == 2 && all) return FenceSetArgs{std::nullopt, std::move(args[0]), std::move(args[1])};
  if (args.size() == 2) {
    return rared::fail(fence_set_usage(
        "missing FENCE: pass a fence selector or --all; values starting with # or containing spaces must be "
        "quoted, e.g. tint '\"#ff8800\"' or tint \"#ff8800\""));
  }
  return rared::fail(fence_set_usage("expected FENCE PROP VALUE"));
}

CommandResult run_fence_roll(const RunContext& ctx, std::optional<std::string> fence, bool all, bool rolled) {
  if (all) return run_fence_roll_on_all_fences(ctx, rolled);
  // The parser guarantees a FENCE when --all is absent.
  return run_single_request(ctx, m::FencesRoll{.fence = std::move(fence).value_or(std::string()), .rolled = rolled});
}

CommandResult run_fence_set(const RunContext& ctx, FenceCmd::Set command) {
  auto split = split_fence_set_args(std::move(command.args), command.all);
  RARED_TRY(split);
  FenceSetArgs args = std::move(split).value();
  json::Value value = parse_value_argument(args.value, command.string);
  if (!args.fence) return run_set_option_on_all_fences(ctx, std::move(args.prop), std::move(value));
  return run_single_request(
      ctx,
      m::FencesSetOption{.fence = std::move(*args.fence), .prop = std::move(args.prop), .value = std::move(value)});
}

CommandResult run_fence_move(const RunContext& ctx, FenceCmd::Move command) {
  // --monitor first, then --rect; both go out without reading the fence.
  if (command.monitor) {
    return run_single_request(
        ctx, m::FencesMoveToMonitor{.fence = std::move(command.fence), .monitor = std::move(*command.monitor)});
  }
  if (command.rect) {
    return run_single_request(ctx, m::FencesSetBounds{.fence = std::move(command.fence), .rect = *command.rect});
  }
  return run_fence_move_by_coordinates(ctx, std::move(command));
}

}  // namespace rared::cli
