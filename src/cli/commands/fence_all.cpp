// fence set --all, fence roll --all and fence unroll --all: the protocol has
// no batch method, so the tool reads the fence list and sends one request per
// fence, strictly one after another, gathering every fence's outcome.

#include <functional>
#include <string>
#include <utility>

#include "cli/commands/commands.h"
#include "cli/commands/pulled_reply.h"
#include "ipc/client.h"

namespace rared::cli {

namespace m = ipc::methods;

namespace {

// What a batch keeps of each fence's reply: whether the result is an object
// whose `changed` member is true (of a repeated member the last counts).
struct ChangedOnly {
  bool present = false;
  bool changed = false;

  // Reads like an optional json::Value, with the same checks and failures.
  bool read_pulled(json::Reader& r) {
    return read_pulled_result(r, present, '{', [&] {
      return json::each_member(r, [&](std::string_view key) {
        if (key != "changed") return json::pass_value(r);
        changed = false;
        const int c = r.peek();
        if (c == 't' || c == 'f') return r.read_bool(changed);
        return json::pass_value(r);
      });
    });
  }
};

}  // namespace

rared::Result<ipc::Response, std::string> read_changed_only(std::string_view text) {
  return read_pulled_reply(text, ChangedOnly{}, [](const ChangedOnly& c) -> std::optional<json::Value> {
    if (!c.present) return std::nullopt;
    json::Value v = json::Value::object();
    if (c.changed) v.set("changed", true);
    return v;
  });
}

namespace {

// These mean the application cannot take any further request of this run;
// going on would only repeat the failure once per fence.
bool ends_batch(ipc::ErrorCode code) {
  return code == ipc::ErrorCode::not_running || code == ipc::ErrorCode::timeout || code == ipc::ErrorCode::busy ||
         code == ipc::ErrorCode::version_mismatch;
}

using RequestForFence = std::function<ipc::Method(const std::string& id)>;

CommandResult run_batch(const RunContext& ctx, const RequestForFence& request_for) {
  auto listed = ipc::ipc_request(ctx, m::FencesList{});
  RARED_TRY(listed);

  json::Array entries;
  std::string warnings;
  bool any_changed = false;
  bool any_failed = false;
  if (listed->value.is_array()) {
    for (const json::Value& fence : listed->value.as_array()) {
      std::string id = string_member(fence, "id");
      std::string title = string_member(fence, "title");
      json::Value entry = json::Value::object();
      entry.set("fence", id);
      entry.set("title", title);
      const json::Value* tab_host = fence.find("tabHost");
      if (tab_host != nullptr && tab_host->is_string()) {
        entry.set("skipped", "tab");
        entries.push_back(std::move(entry));
        continue;
      }
      // Of each reply only `changed` is used: a fence's reply is a whole fence.
      auto reply = ipc::ipc_request(ctx, request_for(id), read_changed_only);
      if (reply) {
        const json::Value* changed_member = reply->value.find("changed");
        const bool changed = changed_member != nullptr && changed_member->is_bool() && changed_member->as_bool();
        entry.set("changed", changed);
        any_changed = any_changed || changed;
        if (reply->warning) {
          if (!warnings.empty()) warnings += "; ";
          warnings += title + ": " + *reply->warning;
        }
      } else {
        ipc::IpcError error = std::move(reply).error();
        if (ends_batch(error.code)) return rared::fail(std::move(error));
        entry.set("error", ipc::ipc_error_to_json_value(error));
        any_failed = true;
      }
      entries.push_back(std::move(entry));
    }
  }

  json::Value value = json::Value::object();
  value.set("changed", any_changed);
  value.set("results", json::Value(std::move(entries)));
  std::optional<std::string> warning;
  if (!warnings.empty()) warning = std::move(warnings);
  return CommandOutput{std::move(warning), std::move(value), static_cast<std::uint8_t>(any_failed ? 1 : 0)};
}

}  // namespace

CommandResult run_set_option_on_all_fences(const RunContext& ctx, std::string prop, json::Value value) {
  return run_batch(ctx, [&](const std::string& id) -> ipc::Method {
    return m::FencesSetOption{.fence = id, .prop = prop, .value = value};
  });
}

CommandResult run_fence_roll_on_all_fences(const RunContext& ctx, bool rolled) {
  return run_batch(ctx,
                   [&](const std::string& id) -> ipc::Method { return m::FencesRoll{.fence = id, .rolled = rolled}; });
}

}  // namespace rared::cli
