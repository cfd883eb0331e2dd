#pragma once
// `watch`: the application's change events, one document per event.

#include <optional>
#include <string>
#include <vector>

#include "ipc/error.h"
#include "ipc/method.h"

namespace rared::cli {

// internal "Rariverid declined the subscription without details".
ipc::IpcError subscription_declined_error();

// internal "Rariverid closed the event stream" with the hint to run watch again.
ipc::IpcError event_stream_closed_error();

// The events.subscribe request of `watch`: the --events entries trimmed, the
// empty ones dropped, and left out when none remain.
ipc::methods::EventsSubscribe subscription_for(std::optional<std::string> fence,
                                               const std::vector<std::string>& events);

}  // namespace rared::cli
