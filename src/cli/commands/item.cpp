// item list, item rename, item move (by selectors or by --glob).

#include <utility>
#include <vector>

#include "cli/commands/commands.h"
#include "cli/commands/items.h"
#include "cli/commands/overload.h"
#include "core/unicode_case.h"
#include "ipc/client.h"
#include "platform/text.h"

namespace rared::cli {

namespace m = ipc::methods;

// Trims white space before lowering ASCII letters, so "  Folder " gives "folder".
std::string item_kind_key(std::string_view kind) { return core::to_lower_ascii(platform::trim_white_space(kind)); }

std::string item_extension_key(std::string_view ext) {
  std::string key = core::to_lower_ascii(platform::trim_white_space(ext));
  // A key without a leading dot gets one, so " TXT" and ".txt" both give ".txt"; an empty key
  // stays empty and gets no dot.
  if (!key.empty() && !key.starts_with('.')) key.insert(key.begin(), '.');
  return key;
}

namespace {

// An absent member, or one that is not a string, never equals the key, so such items are dropped
// whenever that key filters.
bool member_equals_key(const json::Value& item, std::string_view member, const std::string& key) {
  const json::Value* value = item.find(member);
  return value != nullptr && value->is_string() && core::equals_ignore_ascii_case(value->as_string(), key);
}

}  // namespace

json::Array filter_items(const json::Array& items, const std::optional<std::string>& kind_key,
                         const std::optional<std::string>& ext_key) {
  json::Array kept;
  for (const json::Value& item : items) {
    // Elements that are not objects are always dropped.
    if (!item.is_object()) continue;
    if (kind_key && !member_equals_key(item, "kind", *kind_key)) continue;
    if (ext_key && !member_equals_key(item, "ext", *ext_key)) continue;
    kept.push_back(item);
  }
  return kept;
}

namespace {

CommandResult run_item_list(const RunContext& ctx, ItemCmd::List& command) {
  auto output = run_single_request(ctx, m::ItemsList{.fence = std::move(command.fence)});
  // The list is filtered only when the request succeeded, its result is an array and --kind or
  // --ext was given; otherwise the reply is returned untouched.
  if (output && output->value.is_array() && (command.kind || command.ext)) {
    std::optional<std::string> kind_key;
    std::optional<std::string> ext_key;
    if (command.kind) kind_key = item_kind_key(*command.kind);
    if (command.ext) ext_key = item_extension_key(*command.ext);
    output->value = json::Value(filter_items(output->value.as_array(), kind_key, ext_key));
  }
  return output;
}

// A dry run sends ItemsPlanMove with the same items and destination instead of ItemsMove.
ipc::Method move_request(std::vector<std::string> items, std::string to, bool dry_run) {
  if (dry_run) return m::ItemsPlanMove{.items = std::move(items), .to = std::move(to)};
  return m::ItemsMove{.items = std::move(items), .to = std::move(to)};
}

CommandResult run_item_move(const RunContext& ctx, ItemCmd::Move& command) {
  if (!command.glob) {
    // Without --glob the selectors are sent as given, with no listing first.
    return run_single_request(ctx, move_request(std::move(command.items), std::move(command.to), command.dry_run));
  }
  const std::string& pattern = *command.glob;
  // Read before command.from is moved into the list request.
  const bool from_given = command.from.has_value();
  // The glob reply reader selects while the reply is read, so listed->value is already the array
  // of selected id strings, or not an array when the result was absent.
  auto listed = ipc::ipc_request(ctx, m::ItemsList{.fence = std::move(command.from)},
                                 glob_selecting_reply_reader(pattern, from_given));
  RARED_TRY(listed);
  std::vector<std::string> ids;
  if (listed->value.is_array()) {
    // Each element is a string, since the glob reader builds only id strings.
    for (json::Value& id : listed->value.as_array()) ids.emplace_back(id.as_string());
  }
  // No match fails with item_not_found before any move is sent; the hint explains that portal
  // items need --from.
  if (ids.empty()) {
    return rared::fail(ipc::make_error(
        ipc::ErrorCode::item_not_found, "no item matches " + pattern,
        "Run `rared-avi item list` to see names and paths; items inside a folder portal are only matched with --from "
        "<that portal>"));
  }
  // All selected ids go in one move request.
  return run_single_request(ctx, move_request(std::move(ids), std::move(command.to), command.dry_run));
}

}  // namespace

// The command is taken by value so that the lambdas can move its fields into the requests.
CommandResult run_item_command(const RunContext& ctx, ItemCmd command) {
  return std::visit(
      Overload{
          [&](ItemCmd::List& c) { return run_item_list(ctx, c); },
          [&](ItemCmd::Rename& c) {
            return run_single_request(
                ctx, m::ItemsRename{.item = std::move(c.item), .name = std::move(c.name), .keep_ext = c.keep_ext});
          },
          [&](ItemCmd::Move& c) { return run_item_move(ctx, c); },
      },
      command.cmd);
}

}  // namespace rared::cli
