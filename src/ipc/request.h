#pragma once
// The envelope of one request line: protocol version, time-out and the method
// with its parameters flattened into the same object.

#include <cstdint>
#include <string>

#include "ipc/method.h"

namespace rared::ipc {

inline constexpr std::uint32_t kProtocolVersion = 1;

struct Request {
  std::uint32_t protocol = kProtocolVersion;
  std::uint32_t timeout_ms = 0;
  Method method;
};

// Compact JSON, members protocol, timeoutMs, method, params, without a line
// ending. Every value the records can hold has a written form.
std::string request_to_json_bytes(const Request& request);

// The bytes sent on the pipe: the JSON text and one line feed.
std::string request_line(const Request& request);

}  // namespace rared::ipc
