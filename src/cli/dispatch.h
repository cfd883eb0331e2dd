#pragma once
// The dispatcher: turns one parsed command into requests to the application
// (or offline work) and yields the command's outcome or its error.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/args/command.h"
#include "cli/output.h"
#include "ipc/error.h"
#include "ipc/method.h"
#include "ipc/response.h"
#include "ipc/run_context.h"
#include "json/value.h"
#include "platform/result.h"

namespace rared::cli {

using ipc::RunContext;

// What every command gives: its output, or the error to print.
using CommandResult = rared::Result<CommandOutput, ipc::IpcError>;

// Runs one command. `skill` and `log` end the process themselves.
CommandResult run_command(const RunContext& ctx, CliCommand command);

// An ok reply as an output (the reply's result, or null, with its warning;
// exit code 0). A transport error or the application's error is returned
// unchanged.
CommandResult reply_output(ipc::IpcResult<ipc::ResultWithWarning> reply);

// The single-request path: sends the method and gives the reply's output.
CommandResult run_single_request(const RunContext& ctx, ipc::Method method);

// A VALUE argument as JSON: with `force_string` the text itself; otherwise the
// text read as one JSON value (white space around it allowed), falling back
// to the text as a string when it does not read.
json::Value parse_value_argument(std::string_view text, bool force_string);

// The positional words of `fence set`, sorted into their roles.
struct FenceSetArgs {
  std::optional<std::string> fence;  // absent with --all
  std::string prop;
  std::string value;
  friend bool operator==(const FenceSetArgs&, const FenceSetArgs&) = default;
};

inline constexpr std::string_view kFenceSetUsageHint =
    "Usage: rared-avi fence set <FENCE> <PROP> <VALUE>  |  fence set --all <PROP> <VALUE>";

// Two or three words, with or without --all; every other combination is a
// usage error and nothing is sent.
rared::Result<FenceSetArgs, ipc::IpcError> split_fence_set_args(std::vector<std::string> args, bool all);

}  // namespace rared::cli
