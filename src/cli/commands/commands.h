#pragma once
// Command handlers that live in files of their own. The dispatcher calls them;
// each takes the run's context and its part of the parsed command.

#include <optional>
#include <string>

#include "cli/args/command.h"
#include "cli/dispatch.h"
#include "json/value.h"

namespace rared::cli {

// describe: the catalog, or with --schema one JSON Schema document (offline).
CommandResult run_describe(const RunContext& ctx, CliCommand::Describe command);
// skill: prints the agent guide and ends the process.
CommandResult run_skill(const RunContext& ctx);

// fence set: one fences.setOption, or with --all one per fence.
CommandResult run_fence_set(const RunContext& ctx, FenceCmd::Set command);
// fence move: by --monitor or --rect at once, by --x/--y after reading the fence.
CommandResult run_fence_move(const RunContext& ctx, FenceCmd::Move command);
// fence roll / fence unroll: one request for a FENCE, a batch with --all.
CommandResult run_fence_roll(const RunContext& ctx, std::optional<std::string> fence, bool all, bool rolled);
// fence create in every form (absolute, or beside another fence).
CommandResult run_fence_create(const RunContext& ctx, FenceCmd::Create command);
// fence move with --x and/or --y (reads the fence first).
CommandResult run_fence_move_by_coordinates(const RunContext& ctx, FenceCmd::Move command);
// fence resize (reads the fence first).
CommandResult run_fence_resize(const RunContext& ctx, FenceCmd::Resize command);

// fence set --all PROP VALUE: one fences.setOption per fence.
CommandResult run_set_option_on_all_fences(const RunContext& ctx, std::string prop, json::Value value);
// fence roll --all / fence unroll --all: one fences.roll per fence.
CommandResult run_fence_roll_on_all_fences(const RunContext& ctx, bool rolled);

// item list, rename, move.
CommandResult run_item_command(const RunContext& ctx, ItemCmd command);
// rule add: the conditions from the options, then one rules.add.
CommandResult run_rule_add(const RunContext& ctx, RuleAddArgs& args);
// rule import FILE or -: the rule set read and checked, then one rules.set.
CommandResult run_rule_import(const RunContext& ctx, const std::string& file);
// watch: the event stream.
CommandResult run_watch(const RunContext& ctx, CliCommand::Watch command);
// paths: where the application keeps its files.
CommandResult run_paths(const RunContext& ctx);
// log: prints the tail of the log file (and follows it) and ends the process.
CommandResult run_log(const RunContext& ctx, CliCommand::Log command);
// config check [FILE] (offline).
CommandResult run_config_check(const RunContext& ctx, std::optional<std::string> file);

// The member's text, or `fallback` when it is missing or not a string.
std::string string_member(const json::Value& value, std::string_view key, std::string_view fallback = {});

}  // namespace rared::cli
