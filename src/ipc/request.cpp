/*
 * Serializes a Request to one compact JSON object, protocol and timeoutMs first and the method's
 * members after, then adds the line feed that ends it.
 */
#include "ipc/request.h"

#include "json/writer.h"

namespace rared::ipc {

std::string request_to_json_bytes(const Request& request) {
  std::string out;
  out.reserve(128);
  json::ObjectWriter w(out);
  json::append_u64(w.key("protocol"), request.protocol);
  json::append_u64(w.key("timeoutMs"), request.timeout_ms);
  serialize_method_params(request.method, w);
  w.end();
  return out;
}

std::string request_line(const Request& request) {
  std::string bytes = request_to_json_bytes(request);
  bytes.push_back('\n');
  return bytes;
}

}  // namespace rared::ipc
