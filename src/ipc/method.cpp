/*
 * Visits the variant to write the chosen struct's wire name under "method" and, only when
 * MethodWithParams holds, the struct itself under "params".
 */
#include "ipc/method.h"

namespace rared::ipc {

void serialize_method_params(const Method& method, json::ObjectWriter& request) {
  std::visit(
      [&request](const auto& m) {
        using M = std::decay_t<decltype(m)>;
        json::append_string(request.key("method"), M::method_name);
        if constexpr (MethodWithParams<M>) json::write_json(request.key("params"), m);
      },
      method);
}

}  // namespace rared::ipc
