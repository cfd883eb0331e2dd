// `watch`: holds one connection open on the "pipe-stream" worker and prints
// every event as it arrives.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/commands/commands.h"
#include "ipc/client.h"
#include "ipc/response.h"
#include "platform/text.h"

namespace rared::cli {

namespace {

// The events.subscribe request of `watch`: the --events entries trimmed, the
// empty ones dropped, and left out when none remain.
ipc::methods::EventsSubscribe subscription_for(std::optional<std::string> fence,
                                               const std::vector<std::string>& events) {
  ipc::methods::EventsSubscribe subscribe;
  subscribe.fence = std::move(fence);
  std::vector<std::string> kinds;
  for (const std::string& entry : events) {
    std::string_view trimmed = platform::trim_white_space(entry);
    if (!trimmed.empty()) kinds.emplace_back(trimmed);
  }
  if (!kinds.empty()) subscribe.events = std::move(kinds);
  return subscribe;
}

bool is_heartbeat(const json::Value& value) {
  const json::Value* event = value.find("event");
  return event != nullptr && event->is_string() && event->as_string() == "heartbeat";
}

// An event, or an application error inside the stream, which is printed like
// an event (but whole: --fields would blank it) and does not end the stream.
CommandOutput stream_line_output(ipc::Response response) {
  auto result = ipc::response_to_result(std::move(response));
  if (!result) return CommandOutput{std::nullopt, error_envelope(result.error()), 0, true};
  return CommandOutput{std::move(result->warning), std::move(result->value), 0};
}

}  // namespace

CommandResult run_watch(const RunContext& ctx, CliCommand::Watch command) {
  auto stream = ipc::start_event_stream(ctx, subscription_for(std::move(command.fence), command.events));
  RARED_TRY(stream);

  // The subscription's answer, within T + 1.5 s.
  auto first = stream->first();
  RARED_TRY(first);
  if (!first->ok) {
    // The refusal is passed on exactly as the application sent it.
    if (first->error) return rared::fail(std::move(*first->error));
    return rared::fail(
        ipc::make_error(ipc::ErrorCode::internal, "Rariverid declined the subscription without details"));
  }

  // From here on without a deadline: a quiet stream carries heartbeats.
  for (;;) {
    auto message = stream->next();
    if (!message) {
      return rared::fail(ipc::make_error(ipc::ErrorCode::internal, "Rariverid closed the event stream",
                                         "The app exited or was restarted; run `rared-avi watch` again"));
    }
    RARED_TRY(*message);  // malformed line or read failure: give up
    CommandOutput output = stream_line_output(std::move(**message));
    if (!command.heartbeat && is_heartbeat(output.value)) continue;
    if (command.once) return output;
    print_stdout(value_to_json_text(shape_output(ctx.fields, std::move(output)), ctx.pretty, ctx.ascii), true);
  }
}

}  // namespace rared::cli
