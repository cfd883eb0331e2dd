// Placeholder until the real handler lands; replace this whole file.
#include "cli/commands.h"
#include "cli/pending/not_built.h"

namespace rared::cli {

CommandResult run_describe(const RunContext&, CliCommand::Describe) { return rared::fail(not_built_yet("describe")); }

CommandResult run_skill(const RunContext&) { return rared::fail(not_built_yet("skill")); }

}  // namespace rared::cli
