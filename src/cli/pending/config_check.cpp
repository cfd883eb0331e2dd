// Placeholder until the real handler lands; replace this whole file.
#include "cli/commands.h"
#include "cli/pending/not_built.h"

namespace rared::cli {

CommandResult run_config_check(const RunContext&, std::optional<std::string>) {
  return rared::fail(not_built_yet("config check"));
}

}  // namespace rared::cli
