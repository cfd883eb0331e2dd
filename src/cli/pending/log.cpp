// Placeholder until the real handler lands; replace this whole file.
#include "cli/commands.h"
#include "cli/pending/not_built.h"

namespace rared::cli {

CommandResult run_log(const RunContext&, CliCommand::Log) { return rared::fail(not_built_yet("log")); }

}  // namespace rared::cli
