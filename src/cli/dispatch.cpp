/*
 * Turns one parsed command into its outcome. Most leaves build one application method and send it
 * through run_single_request, whose reply reply_output turns into a CommandOutput. The rest go to
 * their own run_* handlers for multi-step or offline work. run_command builds a single Overload of
 * leaf handlers and visits the top-level variant with it. Group commands visit their nested
 * subcommand variant with those same leaves, and `item` has a handler of its own.
 */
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

// The output keeps the reply's warning and its value and always carries exit code 0, so any other
// exit code has to come from a command's own handler.
CommandResult reply_output(ipc::IpcResult<ipc::ResultWithWarning> reply) {
  RARED_TRY(reply);
  // Taken only after the early error return above, so the value is known to be present.
  ipc::ResultWithWarning result = std::move(reply).value();
  return CommandOutput{std::move(result.warning), std::move(result.value), 0};
}

CommandResult run_single_request(const RunContext& ctx, ipc::Method method) {
  // Every reply, ok or not, goes through reply_output, so a leaf that only sends a method never
  // builds its output itself.
  return reply_output(ipc::ipc_request(ctx, std::move(method)));
}

// Without `force_string`, a VALUE of "42" becomes the number 42, "true" a boolean, and "[1,2]" an
// array. "abc" or "[1,2" does not read as JSON and becomes the string itself. With `force_string`,
// "42" stays the string "42".
json::Value parse_value_argument(std::string_view text, bool force_string) {
  if (!force_string) {
    auto parsed = json::parse_json(text);
    // The parse error is dropped on purpose: a failed read is not an error here but the signal to
    // send the text as a string.
    if (parsed) return std::move(parsed).value();
  }
  return json::Value(std::string(text));
}

// Each handler receives its command part by non-const reference so it can move strings out of it.
// The command was taken by value, so nothing outside sees them emptied.
CommandResult run_command(const RunContext& ctx, CliCommand command) {
  // Captures ctx by reference; each call moves its method into the request, so a method object is
  // sent at most once.
  const auto send = [&](ipc::Method method) { return run_single_request(ctx, std::move(method)); };
  // The leaves answered here: one request each, or offline work.
  const Overload leaves{
      [&](CliCommand::Status&) { return send(m::StatusGet{}); },
      [&](CliCommand::Monitor&) { return send(m::MonitorsList{}); },
      [&](CliCommand::Describe& c) { return run_describe(ctx, std::move(c)); },
      [&](CliCommand::Skill&) { return run_skill(ctx); },
      [&](CliCommand::Watch& c) { return run_watch(ctx, std::move(c)); },
      [&](CliCommand::Log& c) { return run_log(ctx, std::move(c)); },
      [&](CliCommand::Paths&) { return run_paths(ctx); },
      [&](SettingsCmd::Get& c) { return send(m::SettingsGet{.path = std::move(c.path)}); },
      [&](SettingsCmd::Set& c) {
        // For example, `settings set <path> 5` patches with the number 5, while the same call with
        // the string flag patches with "5".
        return send(m::SettingsPatch{.path = std::move(c.path), .value = parse_value_argument(c.value, c.string)});
      },
      [&](SettingsCmd::OpenUi&) { return send(m::SettingsOpenUi{}); },
      [&](SnapshotCmd::List&) { return send(m::SnapshotsList{}); },
      [&](SnapshotCmd::Save& c) { return send(m::SnapshotsSave{.name = std::move(c.name)}); },
      [&](SnapshotCmd::Restore& c) { return send(m::SnapshotsRestore{.id = std::move(c.id)}); },
      [&](SnapshotCmd::Delete& c) { return send(m::SnapshotsDelete{.id = std::move(c.id)}); },
      // The path goes to the application exactly as typed.
      [&](ConfigCmd::Export& c) { return send(m::ConfigExport{.path = std::move(c.file)}); },
      [&](ConfigCmd::Import& c) { return send(m::ConfigImport{.path = std::move(c.file)}); },
      [&](ConfigCmd::Check& c) { return run_config_check(ctx, std::move(c.file)); },
      [&](BackupCmd::List&) { return send(m::BackupsList{}); },
      // The application expects a path exactly as `backup list` gave it.
      [&](BackupCmd::Restore& c) { return send(m::BackupsRestore{.path = std::move(c.file)}); },
      [&](PeekCmd::Start&) { return send(m::PeekStart{}); },
      [&](PeekCmd::End&) { return send(m::PeekEnd{}); },
      [&](FenceCmd::List&) { return send(m::FencesList{}); },
      [&](FenceCmd::Get& c) { return send(m::FencesGet{.fence = std::move(c.fence)}); },
      [&](FenceCmd::Create& c) { return run_fence_create(ctx, std::move(c)); },
      [&](FenceCmd::Delete& c) { return send(m::FencesDelete{.fence = std::move(c.fence)}); },
      [&](FenceCmd::Rename& c) {
        return send(m::FencesRename{.fence = std::move(c.fence), .title = std::move(c.title)});
      },
      [&](FenceCmd::Move& c) { return run_fence_move(ctx, std::move(c)); },
      [&](FenceCmd::Fit& c) { return send(m::FencesFit{.fence = std::move(c.fence)}); },
      [&](FenceCmd::Resize& c) { return run_fence_resize(ctx, std::move(c)); },
      [&](FenceCmd::Set& c) { return run_fence_set(ctx, std::move(c)); },
      [&](FenceCmd::Roll& c) { return run_fence_roll(ctx, std::move(c.fence), c.all, true); },
      [&](FenceCmd::Unroll& c) { return run_fence_roll(ctx, std::move(c.fence), c.all, false); },
      [&](FenceCmd::DockTop& c) { return send(m::FencesDockTop{.fence = std::move(c.fence)}); },
      [&](FenceCmd::Merge& c) { return send(m::FencesMerge{.fence = std::move(c.fence), .into = std::move(c.into)}); },
      // The application names this parameter `tab`.
      [&](FenceCmd::Detach& c) { return send(m::FencesDetach{.tab = std::move(c.fence)}); },
      [&](FenceCmd::HideAll&) { return send(m::FencesSetVisible{.visible = false}); },
      [&](FenceCmd::ShowAll&) { return send(m::FencesSetVisible{.visible = true}); },
      [&](FenceCmd::OpenOptions& c) { return send(m::FencesOpenOptions{.fence = std::move(c.fence)}); },
      [&](RuleCmd::List&) { return send(m::RulesGet{}); },
      [&](RuleCmd::Add& c) { return run_rule_add(ctx, c.args); },
      [&](RuleCmd::Remove& c) { return send(m::RulesRemove{.rule = std::move(c.rule)}); },
      [&](RuleCmd::Enable& c) { return send(m::RulesEnable{.rule = std::move(c.rule), .enabled = true}); },
      [&](RuleCmd::Disable& c) { return send(m::RulesEnable{.rule = std::move(c.rule), .enabled = false}); },
      [&](RuleCmd::Move& c) { return send(m::RulesMove{.rule = std::move(c.rule), .to = c.to}); },
      [&](RuleCmd::Import& c) { return run_rule_import(ctx, c.file); },
      [&](RuleCmd::Apply& c) { return send(m::RulesApply{.dry_run = c.dry_run}); },
  };
  // The groups with a handler of their own, and the groups whose subcommand
  // is one of the leaves above.
  const auto chosen = [&](auto& group) { return std::visit(leaves, group.cmd.cmd); };
  // std::visit needs a handler for every alternative and the same return type from each. A new
  // command that is neither a leaf nor listed here therefore fails to compile instead of being
  // skipped. Top-level leaves such as Status are reached through the embedded `leaves`. Groups go
  // through `chosen`, which visits the group's inner `cmd.cmd` variant.
  return std::visit(Overload{
                        leaves,
                        [&](CliCommand::Item& c) { return run_item_command(ctx, std::move(c.cmd)); },
                        [&](CliCommand::Fence& c) { return chosen(c); },
                        [&](CliCommand::Rule& c) { return chosen(c); },
                        [&](CliCommand::Settings& c) { return chosen(c); },
                        [&](CliCommand::Snapshot& c) { return chosen(c); },
                        [&](CliCommand::Config& c) { return chosen(c); },
                        [&](CliCommand::Backup& c) { return chosen(c); },
                        [&](CliCommand::Peek& c) { return chosen(c); },
                    },
                    command.cmd);
}

}  // namespace rared::cli
