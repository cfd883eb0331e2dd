#pragma once
// Send items of the fake application's script for the faults at the pipe:
// slow replies, replies that carry the request back, long event streams.

#include <string>

#include <nlohmann/json.hpp>

#include "pipe_server.h"

namespace rared::testing {

// Sends `item` when it is one of
//   {"trickle": "...", "interval_ms": N}  the text one byte at a time, N ms apart
//   {"echo_request": true}                {"ok":true,"result":{"request":R}} and a line feed, R the
//                                         request line read on this connection (as JSON, else as text)
//   {"events": N, "first_seq": S}         N event lines {"ok":true,"result":{"event":"item.added","seq":K}},
//                                         K from S (default 1), written in large chunks
// and returns true; false when it is none of them. A client that has gone
// ends the item (reported on standard error).
bool send_fault_item(ServerConnection& c, const nlohmann::json& item, const std::string& request_line);

}  // namespace rared::testing
