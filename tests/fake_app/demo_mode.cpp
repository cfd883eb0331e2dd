// fake_app --demo INSTANCE DESKTOP.json [RECORD-FILE]
//
// Serves one connection after another, for as long as it runs (stop it with
// Ctrl+C). Each request line is answered from the desktop file:
//
//   {"replies": {"status.get": {"json": {"ok": true, "result": {...}}}, ...}}
//
// the reply stored under the request's method, whatever its params, except
// that
//   - `settings.get` with a `path` answers the value at that dotted path;
//   - `fences.get` answers the one fence of the `fences.list` reply that its
//     `fence` names, and `items.list` with a `fence` only that fence's items
//     (a fence is named by its id, by `inbox` for the desktop fence whatever
//     its title, or by its exact title; no match is `fence_not_found`);
//   - the status reply names the instance actually served.
// Any other method gets an `unsupported` error, a line that is not a request a
// `usage` error. Each reply may also carry "result_schema" (ignored here): the
// schema check of the tests validates the sample against the tool's reply
// schemas with it. RECORD-FILE, when given, receives every request line as it
// came.

#include "demo_mode.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "pipe_server.h"
#include "platform/pipe.h"
#include "platform/system.h"

namespace rared::testing {

namespace {

using nlohmann::json;

// The socket file to remove when the demo is stopped (POSIX only).
std::string g_socket_path;

extern "C" void stop_demo(int) {
  if (!g_socket_path.empty()) std::remove(g_socket_path.c_str());
  std::_Exit(0);
}

json error_reply(const std::string& code, const std::string& message) {
  return {{"ok", false}, {"error", {{"code", code}, {"message", message}}}};
}

// The reply of `settings.get` for one dotted path such as "snapping.gapPx".
json settings_value(const json& settings, const std::string& path) {
  const json* at = &settings;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = path.find('.', start);
    const std::string key = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!at->is_object() || !at->contains(key)) {
      return error_reply("invalid_path", "no setting at " + path);
    }
    at = &(*at)[key];
    if (dot == std::string::npos) return {{"ok", true}, {"result", *at}};
    start = dot + 1;
  }
}

std::string string_member(const json& object, const char* key) {
  if (!object.is_object()) return {};
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The fence of `fences` (a `fences.list` result) that `selector` names: by id,
// `inbox` for the desktop fence whatever its title, else by exact title.
const json* find_fence(const json& fences, const std::string& selector) {
  if (!fences.is_array()) return nullptr;
  for (const json& fence : fences) {
    if (string_member(fence, "id") == selector) return &fence;
  }
  if (selector == "inbox") {
    for (const json& fence : fences) {
      if (string_member(fence, "kind") == "inbox") return &fence;
    }
  }
  for (const json& fence : fences) {
    if (string_member(fence, "title") == selector) return &fence;
  }
  return nullptr;
}

// The reply for a request that names a fence: the fence, or the error.
std::pair<const json*, json> named_fence(const json& fences, const json& selector) {
  if (!selector.is_string()) return {nullptr, error_reply("usage", "missing or mistyped parameter fence")};
  const json* fence = find_fence(fences, selector.get<std::string>());
  if (fence == nullptr) return {nullptr, error_reply("fence_not_found", "No fence matches the selector")};
  return {fence, json()};
}

// The `fence` parameter of a request, or nullptr when it is left out or null.
const json* fence_param(const json* params) {
  if (params == nullptr || !params->is_object()) return nullptr;
  const auto found = params->find("fence");
  return found == params->end() || found->is_null() ? nullptr : &*found;
}

// The reply stored for `method`, or nullptr when the sample has none.
const json* stored_reply(const json& replies, const std::string& method) {
  const auto found = replies.find(method);
  if (found == replies.end() || !found->is_object() || !found->contains("json")) return nullptr;
  return &(*found)["json"];
}

// The stored `fences.list` result, or nullptr when the sample has none.
const json* stored_fences(const json& replies) {
  const json* reply = stored_reply(replies, "fences.list");
  return reply != nullptr && reply->is_object() && reply->contains("result") ? &(*reply)["result"] : nullptr;
}

json answer(const json& replies, const std::string& instance, const std::string& line) {
  const json request = json::parse(line, nullptr, false);
  if (request.is_discarded() || !request.is_object() || !request.contains("method") || !request["method"].is_string()) {
    return error_reply("usage", "not a request line");
  }
  const std::string method = request["method"].get<std::string>();
  const json* params = request.contains("params") ? &request["params"] : nullptr;
  const json* fences = stored_fences(replies);
  // One fence is read from the fence list, so that the two always agree.
  if (method == "fences.get" && fences != nullptr) {
    const json* selector = fence_param(params);
    const auto [fence, error] = named_fence(*fences, selector != nullptr ? *selector : json());
    if (fence == nullptr) return error;
    return {{"ok", true}, {"result", *fence}};
  }
  const json* stored = stored_reply(replies, method);
  if (stored == nullptr) {
    std::set<std::string> answered;
    for (const auto& [name, _] : replies.items()) answered.insert(name);
    if (fences != nullptr) answered.insert("fences.get");
    std::string known;
    for (const std::string& name : answered) known += (known.empty() ? "" : ", ") + name;
    return error_reply("unsupported", "the demo application answers only " + known);
  }
  json reply = *stored;
  if (method == "settings.get" && params && params->is_object() && params->contains("path") &&
      (*params)["path"].is_string() && reply.contains("result")) {
    return settings_value(reply["result"], (*params)["path"].get<std::string>());
  }
  if (method == "items.list" && reply.contains("result") && reply["result"].is_array()) {
    if (const json* selector = fence_param(params); selector != nullptr) {
      static const json no_fences = json::array();
      const auto [fence, error] = named_fence(fences != nullptr ? *fences : no_fences, *selector);
      if (fence == nullptr) return error;
      const std::string id = string_member(*fence, "id");
      json items = json::array();
      for (const json& item : reply["result"]) {
        if (string_member(item, "fence") == id) items.push_back(item);
      }
      reply["result"] = std::move(items);
    }
  }
  if (method == "status.get" && reply.contains("result") && reply["result"].is_object()) {
    reply["result"]["instance"] = instance.empty() ? json(nullptr) : json(instance);
  }
  return reply;
}

}  // namespace

int run_demo_mode(const std::vector<std::string>& args) {
  if (args.size() != 2 && args.size() != 3) {
    std::cerr << "usage: fake_app --demo INSTANCE DESKTOP.json [RECORD-FILE]" << std::endl;
    return 2;
  }
  const std::string& instance = args[0];
  json desktop;
  {
    std::ifstream in(args[1], std::ios::binary);
    desktop = json::parse(in, nullptr, false);
  }
  if (desktop.is_discarded() || !desktop.is_object() || !desktop.contains("replies") ||
      !desktop["replies"].is_object()) {
    std::cerr << "fake_app: " << args[1] << " is not a sample desktop ({\"replies\": {METHOD: REPLY, ...}})"
              << std::endl;
    return 2;
  }
  std::ofstream record;
  if (args.size() == 3) {
    record.open(args[2], std::ios::binary | std::ios::trunc);
    if (!record) {
      std::cerr << "fake_app: cannot write " << args[2] << std::endl;
      return 2;
    }
  }

  const std::string pipe = pipe_name_for_instance(instance);
  auto server = PipeServer::listen(pipe);
  if (!server.ok()) {
    std::cerr << "fake_app: " << server.error() << std::endl;
    return 2;
  }
  if (!platform::kIsWindows) g_socket_path = platform::socket_path_for_pipe(pipe);
  std::signal(SIGINT, stop_demo);
  std::signal(SIGTERM, stop_demo);
  std::cout << "ready" << std::endl;

  for (;;) {
    auto c = server->accept();
    if (!c.ok()) {
      std::cerr << "fake_app: " << c.error() << std::endl;
      return 2;
    }
    auto line = c->read_line();
    if (!line.ok()) continue;
    if (record.is_open()) {
      record << *line;
      record.flush();
    }
    const json reply = answer(desktop["replies"], instance, *line);
    (void)c->write(reply.dump() + "\n");
    c->close();
  }
}

}  // namespace rared::testing
