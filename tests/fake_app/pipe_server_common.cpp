/*
 * Builds the pipe name a test server listens on, per instance.
 */
#include "pipe_server.h"

namespace rared::testing {

std::string pipe_name_for_instance(std::string_view instance) {
  std::string name = R"(\\.\pipe\Rariverid)";
  // The main instance, given as empty, gets no dot suffix.
  if (!instance.empty()) {
    name += '.';
    name += instance;
  }
  return name;
}

}  // namespace rared::testing
