// Placeholder until the real handler lands; replace this whole file.
#include "cli/commands.h"
#include "cli/pending/not_built.h"

namespace rared::cli {

CommandResult run_set_option_on_all_fences(const RunContext&, std::string, json::Value) {
  return rared::fail(not_built_yet("fence set --all"));
}

CommandResult run_fence_roll_on_all_fences(const RunContext&, bool rolled) {
  return rared::fail(not_built_yet(rolled ? "fence roll --all" : "fence unroll --all"));
}

}  // namespace rared::cli
