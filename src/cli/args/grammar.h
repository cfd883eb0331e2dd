#pragma once
// Parsing the process's command line into a `Cli` record.
//
// The command tree is data (see cli/args/engine.h for the definition types and
// cli/args/tree.h with cli/args/tree_*.cpp for the declarations); this header is what the program entry
// needs: one call that yields either the parsed record or an early exit whose
// text and stream are already decided.

#include <string>
#include <variant>
#include <vector>

#include "cli/args/command.h"
#include "cli/args/engine.h"

namespace rared::cli {

using ParseOutcome = std::variant<Cli, ParseExit>;

// Parses the arguments that follow the program name (UTF-8 bytes; a word that
// is not valid UTF-8 is reported as a usage error when the parser meets it).
// The global options and the read-back into `CliCommand` are done here too;
// a read-back failure is formatted against a freshly built command tree.
ParseOutcome parse_command_line(const std::vector<std::string>& args);

// A readable one-line rendering of a parsed command line, for diagnostics
// (e.g. `fence move fence="Work" x=-1800 | timeout=15000`).
std::string debug_describe(const Cli& cli);

}  // namespace rared::cli
