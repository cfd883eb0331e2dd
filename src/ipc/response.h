#pragma once
// One reply line of the application (every line of an event stream has the
// same shape) and how it becomes a command's result or its error.

#include <optional>
#include <string>
#include <string_view>

#include "ipc/error.h"
#include "json/record.h"
#include "json/value.h"
#include "platform/result.h"

namespace rared::ipc {

struct Response {
  bool ok = false;
  std::optional<json::Value> result;  // null on the wire counts as absent
  std::optional<IpcError> error;      // expected when ok is false
  std::optional<std::string> warning;

  friend bool operator==(const Response&, const Response&) = default;
};

// Reads one reply line (trailing white space already removed). The error text
// is the reader's message followed by " at line {} column {}".
rared::Result<Response, std::string> deserialize_response_json(std::string_view text);

// A successful reply's result (null where absent) and its warning.
struct ResultWithWarning {
  json::Value value;
  std::optional<std::string> warning;

  friend bool operator==(const ResultWithWarning&, const ResultWithWarning&) = default;
};

inline constexpr std::string_view kFailureWithoutDetailsMessage = "Rariverid reported a failure without details";
inline constexpr std::string_view kOlderAppHint =
    "The running Rariverid is older than this CLI and lacks this command; update the app";

// ok true: the result and warning (an error member is ignored). ok false: the
// reply's error record, with the older-app hint put on a usage error that
// names an unknown variant and has no hint mentioning "older"; without an
// error record, internal "Rariverid reported a failure without details".
IpcResult<ResultWithWarning> response_to_result(Response response);

}  // namespace rared::ipc

namespace rared::json {

// Only ok is required; an array form may stop after any element.
template <>
struct Record<ipc::Response> {
  static constexpr std::string_view name = "Response";
  static constexpr auto fields =
      std::make_tuple(field("ok", &ipc::Response::ok), field("result", &ipc::Response::result, Need::Defaulted),
                      field("error", &ipc::Response::error, Need::Defaulted),
                      field("warning", &ipc::Response::warning, Need::Defaulted,
                            "The command was applied but something secondary failed (e.g. the config file could not\n"
                            "be written); the CLI prints it alongside the result."));
};

}  // namespace rared::json
