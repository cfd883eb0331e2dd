#pragma once
// The application's command tree and the read-back of a parse into the
// typed `CliCommand` record.

#include <string>
#include <vector>

#include "cli/args/command.h"
#include "cli/args/engine.h"
#include "platform/result.h"

namespace rared::cli {

// Builds the whole command tree.
CommandDef build_cli_command();
CommandDef& add_top_level_commands(CommandDef& root);
std::vector<CommandDef> fence_subcommands();
std::vector<CommandDef> rule_subcommands();

// The read-back's errors, formatted against the command tree.
struct ReadBackError {
  std::string message;
  friend bool operator==(const ReadBackError&, const ReadBackError&) = default;
};

// Reads the chosen command out of the matches (the global options are read by
// the caller). Fails only when the tree and the records disagree.
Result<CliCommand, ReadBackError> command_from_arg_matches(ArgMatches& matches);

}  // namespace rared::cli
