#include "ipc/response.h"

#include <utility>

namespace rared::ipc {

rared::Result<Response, std::string> deserialize_response_json(std::string_view text) {
  return json::parse_json_as<Response>(text);
}

IpcResult<ResultWithWarning> response_to_result(Response response) {
  if (response.ok) {
    return ResultWithWarning{response.result ? std::move(*response.result) : json::Value(),
                             std::move(response.warning)};
  }
  if (!response.error) {
    return rared::fail(make_error(ErrorCode::internal, std::string(kFailureWithoutDetailsMessage)));
  }
  IpcError error = std::move(*response.error);
  // An application that predates a method rejects it as an unknown variant of
  // its request enum; tell the caller to update instead of echoing that.
  const bool unknown_method =
      error.code == ErrorCode::usage && error.message.find("unknown variant") != std::string::npos;
  const bool hint_mentions_older = error.hint && error.hint->find("older") != std::string::npos;
  if (unknown_method && !hint_mentions_older) {
    error.hint = std::string(kOlderAppHint);
  }
  return rared::fail(std::move(error));
}

}  // namespace rared::ipc
