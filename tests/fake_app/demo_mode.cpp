// fake_app --demo INSTANCE DESKTOP.json [RECORD-FILE]
//
// Serves one connection after another, for as long as it runs (stop it with
// Ctrl+C). Each request line is answered from the desktop file:
//
//   {"replies": {"status.get": {"json": {"ok": true, "result": {...}}}, ...}}
//
// the reply stored under the request's method, whatever its params, except
// that `settings.get` with a `path` answers the value at that dotted path and
// the status reply names the instance actually served. Any other method gets an
// `unsupported` error, a line that is not a request a `usage` error. Each
// reply may also carry "result_schema" (ignored here): the schema check of
// the tests validates the sample against the tool's reply schemas with it.
// RECORD-FILE, when given, receives every request line as it came.

#include "demo_mode.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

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

json answer(const json& replies, const std::string& instance, const std::string& line) {
  const json request = json::parse(line, nullptr, false);
  if (request.is_discarded() || !request.is_object() || !request.contains("method") || !request["method"].is_string()) {
    return error_reply("usage", "not a request line");
  }
  const std::string method = request["method"].get<std::string>();
  const auto found = replies.find(method);
  if (found == replies.end() || !found->is_object() || !found->contains("json")) {
    std::string known;
    for (const auto& [name, _] : replies.items()) known += (known.empty() ? "" : ", ") + name;
    return error_reply("unsupported", "the demo application answers only " + known);
  }
  json reply = (*found)["json"];
  const json* params = request.contains("params") ? &request["params"] : nullptr;
  if (method == "settings.get" && params && params->is_object() && params->contains("path") &&
      (*params)["path"].is_string() && reply.contains("result")) {
    return settings_value(reply["result"], (*params)["path"].get<std::string>());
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
