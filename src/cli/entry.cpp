#include "cli/entry.h"

#include <utility>
#include <variant>

#include "cli/args/command.h"
#include "cli/dispatch.h"
#include "cli/args/grammar.h"
#include "cli/commands/input_bounds.h"
#include "cli/output.h"
#include "ipc/error.h"
#include "ipc/instance.h"
#include "platform/console.h"
#include "platform/system.h"

namespace rared::cli {

namespace {

// Indented when asked; one line when asked; otherwise indented exactly when a
// person is likely to read it (standard output is a terminal).
bool choose_pretty(const Cli& cli) {
  if (cli.pretty) return true;
  if (cli.compact) return false;
  return platform::stdout_is_terminal();
}

}  // namespace

int run_main(const std::vector<std::string>& args) {
  ParseOutcome parsed = parse_command_line(args);
  if (auto* exit = std::get_if<ParseExit>(&parsed)) {
    // Help, version and usage errors: the parser's own plain text.
    if (exit->stream == OutStream::Stdout)
      print_stdout(exit->text, false);
    else
      (void)platform::write_stderr(exit->text);
    return exit->exit_code;
  }
  Cli cli = std::move(std::get<Cli>(parsed));

  RunContext ctx;
  ctx.instance = ipc::resolve_instance_name(cli.instance);
  ctx.timeout_ms = cli.timeout;
  ctx.pretty = choose_pretty(cli);
  ctx.fields = std::move(cli.fields);
  ctx.ascii = cli.ascii;

  const auto* describe = std::get_if<CliCommand::Describe>(&cli.command.cmd);
  const bool catalog_layout = describe != nullptr && !describe->schema && ctx.pretty && ctx.fields.empty();

  // The commands that read an input name it when memory runs out; anywhere
  // else the failure is reported without a name, still as the tool's own
  // error and exit code rather than an abort.
  CommandResult result = ipc::within_memory("out of memory", [&] { return run_command(ctx, std::move(cli.command)); });
  if (!result) {
    json::Value envelope = error_envelope(result.error());
    print_stderr_line(value_to_json_text(envelope, ctx.pretty, ctx.ascii));
    return ipc::exit_code(result.error().code);
  }
  CommandOutput output = std::move(result).value();
  if (catalog_layout) {
    json::Value catalog = attach_warning(std::move(output.value), std::move(output.warning));
    print_stdout(catalog_layout_text(catalog), true);
    return 0;
  }
  std::uint8_t exit_code = output.exit_code;
  json::Value shaped = shape_output(ctx.fields, std::move(output));
  print_stdout_json(shaped, ctx.pretty, ctx.ascii);
  return exit_code;
}

int main_entry(int argc, char** argv) {
  // A reader that closes standard output early must not end the process
  // before it has chosen its exit status.
  platform::ignore_broken_pipe_signal();
  std::vector<std::string> args = platform::command_line_args(argc, argv);
  if (!args.empty()) args.erase(args.begin());  // the program's own name
  // Exit at once: a pipe worker may still be blocked on a silent application.
  platform::exit_process(run_main(args));
}

}  // namespace rared::cli
