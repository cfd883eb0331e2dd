// The offline self-description commands: `describe` (the catalog, or one
// schema document) and `skill` (the agent guide, written as it is stored).

#include <utility>

#include "cli/commands/commands.h"
#include "cli/commands/describe.h"
#include "cli/output.h"
#include "cli/commands/skill.h"
#include "platform/system.h"

namespace rared::cli {

CommandResult run_describe(const RunContext&, CliCommand::Describe command) {
  CommandOutput out;
  if (command.schema) {
    auto doc = describe_schema(*command.schema);
    RARED_TRY(doc);
    out.value = std::move(doc).value();
  } else {
    out.value = describe_catalog();
  }
  return out;
}

CommandResult run_skill(const RunContext&) {
  // Byte for byte: no JSON, no --fields, no --ascii, no added line break.
  print_stdout(skill_guide(), false);
  platform::exit_process(0);
}

}  // namespace rared::cli
