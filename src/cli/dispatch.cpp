#include "cli/dispatch.h"

#include <type_traits>
#include <utility>
#include <variant>

#include "cli/commands/commands.h"
#include "cli/commands/overload.h"
#include "ipc/client.h"
#include "json/reader.h"

namespace rared::cli {

namespace m = ipc::methods;

CommandResult reply_output(ipc::IpcResult<ipc::ResultWithWarning> reply) {
  RARED_TRY(reply);
  ipc::ResultWithWarning result = std::move(reply).value();
  return CommandOutput{std::move(result.warning), std::move(result.value), 0};
}

CommandResult run_single_request(const RunContext& ctx, ipc::Method method) {
  return reply_output(ipc::ipc_request(ctx, std::move(method)));
}

json::Value parse_value_argument(std::string_view text, bool force_string) {
  if (!force_string) {
    auto parsed = json::parse_json(text);
    if (parsed) return std::move(parsed).value();
  }
  return json::Value(std::string(text));
}

namespace {

CommandResult run_settings(const RunContext& ctx, SettingsCmd command) {
  return std::visit(
      Overload{
          [&](SettingsCmd::Get& c) { return run_single_request(ctx, m::SettingsGet{.path = std::move(c.path)}); },
          [&](SettingsCmd::Set& c) {
            return run_single_request(
                ctx, m::SettingsPatch{.path = std::move(c.path), .value = parse_value_argument(c.value, c.string)});
          },
          [&](SettingsCmd::OpenUi&) { return run_single_request(ctx, m::SettingsOpenUi{}); },
      },
      command.cmd);
}

CommandResult run_snapshot(const RunContext& ctx, SnapshotCmd command) {
  return std::visit(
      Overload{
          [&](SnapshotCmd::List&) { return run_single_request(ctx, m::SnapshotsList{}); },
          [&](SnapshotCmd::Save& c) { return run_single_request(ctx, m::SnapshotsSave{.name = std::move(c.name)}); },
          [&](SnapshotCmd::Restore& c) { return run_single_request(ctx, m::SnapshotsRestore{.id = std::move(c.id)}); },
          [&](SnapshotCmd::Delete& c) { return run_single_request(ctx, m::SnapshotsDelete{.id = std::move(c.id)}); },
      },
      command.cmd);
}

CommandResult run_config(const RunContext& ctx, ConfigCmd command) {
  return std::visit(
      Overload{
          // The path goes to the application exactly as typed.
          [&](ConfigCmd::Export& c) { return run_single_request(ctx, m::ConfigExport{.path = std::move(c.file)}); },
          [&](ConfigCmd::Import& c) { return run_single_request(ctx, m::ConfigImport{.path = std::move(c.file)}); },
          [&](ConfigCmd::Check& c) { return run_config_check(ctx, std::move(c.file)); },
      },
      command.cmd);
}

CommandResult run_backup(const RunContext& ctx, BackupCmd command) {
  return std::visit(
      Overload{
          [&](BackupCmd::List&) { return run_single_request(ctx, m::BackupsList{}); },
          // The application expects a path exactly as `backup list` gave it.
          [&](BackupCmd::Restore& c) { return run_single_request(ctx, m::BackupsRestore{.path = std::move(c.file)}); },
      },
      command.cmd);
}

CommandResult run_peek(const RunContext& ctx, PeekCmd command) {
  return std::visit(Overload{
                        [&](PeekCmd::Start&) { return run_single_request(ctx, m::PeekStart{}); },
                        [&](PeekCmd::End&) { return run_single_request(ctx, m::PeekEnd{}); },
                    },
                    command.cmd);
}

}  // namespace

CommandResult run_command(const RunContext& ctx, CliCommand command) {
  return std::visit(Overload{
                        [&](CliCommand::Status&) { return run_single_request(ctx, m::StatusGet{}); },
                        [&](CliCommand::Monitor&) { return run_single_request(ctx, m::MonitorsList{}); },
                        [&](CliCommand::Describe& c) { return run_describe(ctx, std::move(c)); },
                        [&](CliCommand::Skill&) { return run_skill(ctx); },
                        [&](CliCommand::Fence& c) { return run_fence_command(ctx, std::move(c.cmd)); },
                        [&](CliCommand::Item& c) { return run_item_command(ctx, std::move(c.cmd)); },
                        [&](CliCommand::Settings& c) { return run_settings(ctx, std::move(c.cmd)); },
                        [&](CliCommand::Rule& c) { return run_rule_command(ctx, std::move(c.cmd)); },
                        [&](CliCommand::Snapshot& c) { return run_snapshot(ctx, std::move(c.cmd)); },
                        [&](CliCommand::Config& c) { return run_config(ctx, std::move(c.cmd)); },
                        [&](CliCommand::Backup& c) { return run_backup(ctx, std::move(c.cmd)); },
                        [&](CliCommand::Peek& c) { return run_peek(ctx, std::move(c.cmd)); },
                        [&](CliCommand::Watch& c) { return run_watch(ctx, std::move(c)); },
                        [&](CliCommand::Log& c) { return run_log(ctx, std::move(c)); },
                        [&](CliCommand::Paths&) { return run_paths(ctx); },
                    },
                    command.cmd);
}

}  // namespace rared::cli
