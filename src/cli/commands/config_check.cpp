// config check [FILE]: loads a configuration file the way the application
// would, lints it and reports. Offline apart from asking a running instance
// which file it uses when no FILE is given; never writes anything.

#include <optional>
#include <string>
#include <utility>

#include "cli/commands/app_paths.h"
#include "cli/commands/commands.h"
#include "cli/commands/input_bounds.h"
#include "core/config.h"
#include "platform/files.h"

namespace rared::cli {

namespace {

constexpr const char* kNotAFileHint =
    "Pass a config.json or a `config export` file; `rared-avi paths` shows where the app keeps its own";

ipc::IpcError not_a_file(const std::string& path) {
  return ipc::make_error(ipc::ErrorCode::invalid_value, path + " is not a file", kNotAFileHint);
}

ipc::IpcError would_be_rejected(const std::string& path, const std::string& reason) {
  ipc::IpcError error =
      ipc::make_error(ipc::ErrorCode::validation_failed, path + " would be rejected by Rariverid: " + reason);
  json::Value details = json::Value::object();
  details.set("expected", "a config.json as written by Rariverid (describe --schema Config)");
  error.details = std::move(details);
  return error;
}

}  // namespace

CommandResult run_config_check(const RunContext& ctx, std::optional<std::string> file) {
  // FILE is examined and reported exactly as typed; without one, the file the
  // application uses (or would use).
  const std::string path = file ? std::move(*file) : platform::path_to_utf8(resolve_app_paths(ctx).config);

  // Anything but a folder is read to its end: a FIFO, a device, the
  // standard input's /dev/stdin or a shell's <(...) as much as a file.
  if (!platform::is_file(platform::path_from_utf8(path))) return rared::fail(not_a_file(path));

  return reading_input(path, [&]() -> CommandResult {
    auto config = core::load_config_file(path);
    if (!config) return rared::fail(would_be_rejected(path, config.error()));

    core::ConfigCheckReport report = core::build_config_check_report(path, *config, core::lint_config(*config));
    CommandOutput output;
    output.value = std::move(report.document);
    output.exit_code = report.errors > 0 ? 1 : 0;
    return output;
  });
}

}  // namespace rared::cli
