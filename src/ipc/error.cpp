/*
 * Maps an ErrorCode to its wire name and exit code by indexing tables with the enum's value, and
 * builds the tool's own errors and their JSON object.
 */
#include "ipc/error.h"

#include <utility>

namespace rared::ipc {

std::string_view error_code_name(ErrorCode code) { return kErrorCodeNames[static_cast<std::size_t>(code)]; }

json::Value error_code_to_owned_string(ErrorCode code) { return json::Value(std::string(error_code_name(code))); }

std::uint8_t exit_code(ErrorCode code) {
  // Holds the exit codes of enum values 0 to 3; e.g. usage (3) gives 2, limit_reached (14) falls
  // past the table and gives 1.
  static constexpr std::uint8_t kFirstFour[] = {3, 4, 1, 2};
  const auto index = static_cast<std::size_t>(code);
  return index < 4 ? kFirstFour[index] : 1;
}

IpcError make_error(ErrorCode code, std::string message, std::optional<std::string> hint) {
  return IpcError{code, std::move(message), std::move(hint), std::nullopt};
}

json::Value ipc_error_to_json_value(const IpcError& error) {
  json::Value out = json::Value::object();
  out.set("code", error_code_to_owned_string(error.code));
  out.set("message", error.message);
  if (error.hint) out.set("hint", *error.hint);
  if (error.details) out.set("details", *error.details);
  return out;
}

}  // namespace rared::ipc
