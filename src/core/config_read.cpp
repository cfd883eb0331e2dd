#include "core/config_load.h"

namespace rared::core {

Result<Config, std::string> read_config_json(std::string_view) {
  return fail(std::string("configuration reader not wired yet"));
}

}  // namespace rared::core
