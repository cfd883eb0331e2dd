// Placeholder until the real handler lands; replace this whole file.
#include "cli/commands.h"
#include "cli/pending/not_built.h"

namespace rared::cli {

CommandResult run_rule_command(const RunContext&, RuleCmd) { return rared::fail(not_built_yet("rule")); }

}  // namespace rared::cli
