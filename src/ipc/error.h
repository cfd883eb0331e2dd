#pragma once
// The error record used throughout the tool, whether the application reported
// the failure or the tool found it itself, and the failure classes that decide
// the process exit code.

#include <array>
#include <cstdint>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "json/record.h"
#include "json/value.h"
#include "platform/result.h"

namespace rared::ipc {

// The order is fixed: every list of the codes (the reader's message for an
// unknown code, the schema, the describe catalog) uses it.
enum class ErrorCode : std::uint8_t {
  not_running,
  timeout,
  busy,
  usage,
  version_mismatch,
  fence_not_found,
  ambiguous_fence,
  item_not_found,
  ambiguous_item,
  rule_not_found,
  snapshot_not_found,
  invalid_value,
  invalid_path,
  validation_failed,
  limit_reached,
  unsupported,
  internal,
};

inline constexpr std::size_t kErrorCodeCount = 17;

// The wire names, indexed by the code's value.
inline constexpr std::array<std::string_view, kErrorCodeCount> kErrorCodeNames = {
    "not_running",     "timeout",           "busy",           "usage",          "version_mismatch",   "fence_not_found",
    "ambiguous_fence", "item_not_found",    "ambiguous_item", "rule_not_found", "snapshot_not_found", "invalid_value",
    "invalid_path",    "validation_failed", "limit_reached",  "unsupported",    "internal",
};

// Every code, in order.
inline constexpr auto kAllErrorCodes = [] {
  std::array<ErrorCode, kErrorCodeCount> all{};
  for (std::size_t i = 0; i < kErrorCodeCount; ++i) all[i] = static_cast<ErrorCode>(i);
  return all;
}();

std::string_view error_code_name(ErrorCode code);

// The code's name as a JSON string value.
json::Value error_code_to_owned_string(ErrorCode code);

// The process exit code of a failed command: not_running 3, timeout 4, busy 1,
// usage 2, every other code 1.
std::uint8_t exit_code(ErrorCode code);

struct IpcError {
  ErrorCode code = ErrorCode::internal;
  std::string message;
  std::optional<std::string> hint;
  std::optional<json::Value> details;

  friend bool operator==(const IpcError&, const IpcError&) = default;
};

// Convenience constructor for the tool's own errors.
IpcError make_error(ErrorCode code, std::string message, std::optional<std::string> hint = std::nullopt);

// {"code", "message", "hint" when set, "details" when set}.
json::Value ipc_error_to_json_value(const IpcError& error);

// What a failing operation of this layer returns.
template <class T>
using IpcResult = rared::Result<T, IpcError>;

// Runs `work` (which returns an IpcResult) and turns an allocation failure
// inside it into the internal error `message`. Whatever `work` had allocated
// is released before the error is made.
template <class Work>
std::invoke_result_t<Work> within_memory(std::string_view message, Work&& work) {
  try {
    return std::forward<Work>(work)();
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return rared::fail(make_error(ErrorCode::internal, std::string(message)));
}

}  // namespace rared::ipc

namespace rared::json {

template <>
struct Enum<ipc::ErrorCode> {
  static constexpr std::string_view name = "ErrorCode";
  static constexpr std::array<std::string_view, ipc::kErrorCodeCount> names = ipc::kErrorCodeNames;
  static constexpr std::string_view doc =
      "Stable, machine-readable failure classes. The CLI maps them to exit codes (see\n"
      "[`ErrorCode::exit_code`]).";
  // The schema's text per code; empty where it has none.
  static constexpr std::array<std::string_view, ipc::kErrorCodeCount> docs = {
      "No Rariverid instance is listening (CLI-side).",
      "No reply within `--timeout` (CLI-side); the app is probably inside a menu or dialog.",
      "Too many concurrent CLI connections.",
      "Malformed request, unknown method, missing or mistyped parameter.",
      "CLI and app speak different protocol versions.",
      "",
      "Several fences match the selector; `details.candidates` lists them.",
      "",
      "",
      "",
      "",
      "A parameter is out of range or not one of the allowed values (`details.allowed`).",
      "`settings.*` path does not exist in `Settings`.",
      "The patched object did not deserialize / validate (`details.expected`).",
      "e.g. 64 fences or 20 snapshots already exist.",
      "The operation does not apply to this target (inbox fence, hosted tab…).",
      "",
  };
};

// Read from replies: an object in any member order (unknown members skipped)
// or an array in field order, of which code and message are required.
template <>
struct Record<ipc::IpcError> {
  static constexpr std::string_view name = "IpcError";
  static constexpr auto fields =
      std::make_tuple(field("code", &ipc::IpcError::code), field("message", &ipc::IpcError::message),
                      field("hint", &ipc::IpcError::hint, Need::Defaulted,
                            "What to do next, phrased for the caller (often a command to run)."),
                      field("details", &ipc::IpcError::details, Need::Defaulted,
                            "Machine-readable extras: `candidates`, `allowed`, `expected`, …"));
};

}  // namespace rared::json
