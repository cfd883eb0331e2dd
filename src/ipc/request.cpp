#include "ipc/request.h"

#include "json/writer.h"

namespace rared::ipc {

rared::Result<std::string, std::string> request_to_json_bytes(const Request& request) {
  std::string out;
  out.reserve(128);
  json::ObjectWriter w(out);
  json::append_u64(w.key("protocol"), request.protocol);
  json::append_u64(w.key("timeoutMs"), request.timeout_ms);
  serialize_method_params(request.method, w);
  w.end();
  return out;
}

rared::Result<std::string, std::string> request_line(const Request& request) {
  auto bytes = request_to_json_bytes(request);
  if (!bytes) return bytes;
  bytes->push_back('\n');
  return bytes;
}

}  // namespace rared::ipc
