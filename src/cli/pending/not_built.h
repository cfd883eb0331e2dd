#pragma once
// Commands whose handlers are still to come answer with this error, so the
// rest of the tool can be built and run end to end around them. Each handler
// stands in its own file under pending/; a real handler replaces that file.

#include <string>
#include <string_view>

#include "ipc/error.h"

namespace rared::cli {

inline ipc::IpcError not_built_yet(std::string_view command) {
  return ipc::make_error(ipc::ErrorCode::internal, "not built yet: " + std::string(command));
}

}  // namespace rared::cli
