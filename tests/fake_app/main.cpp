// A scripted stand-in for the application: listens on the pipe of one
// instance and serves a script of connections in order, recording the exact
// bytes of every request line it receives.
//
// Usage: fake_app INSTANCE SCRIPT.json RECORD-FILE
//        fake_app --demo INSTANCE DESKTOP.json [RECORD-FILE]   (see demo_mode.cpp)
//   INSTANCE: the instance name ("" for the main instance).
//   Prints "ready" on standard output once it listens (or, with
//   listen_delay_ms, once it has started waiting), then serves the script.
//   Exit status: 0 when the script is done, 2 on a bad script or pipe error,
//   3 when timeout_ms passes first.
//
// Script:
//   {
//     "listen_delay_ms": 0,      start listening only after this delay (an app that starts late)
//     "timeout_ms": 30000,       give up when the script is not done by then
//     "connections": [ STEP, ... ]
//   }
// STEP is either {"busy_ms": N} (every pipe instance is busy for N ms; serves
// no client) or one client:
//   {
//     "read": true,              read (and record) the request line first
//     "delay_ms": 0,             wait before sending
//     "send": [ ITEM, ... ],     sent in order
//     "then": "close"            close: let the client read everything, then close;
//                                hang: send nothing more and keep the connection until the client goes;
//                                abort: close at once
//   }
// ITEM is one of
//   {"json": VALUE}              VALUE as compact JSON and a line feed
//   {"text": "..."}              the text as UTF-8, nothing added (CRLF, no line feed, ...)
//   {"hex": "c3 28 0a"}          raw bytes (invalid UTF-8)
//   {"big_result": N}            {"ok":true,"result":"xx...x"} with N x's, and a line feed
//   {"sleep_ms": N}              a pause (event streams)
//   and the items for faults at the pipe (trickle, echo_request, events): see fault_items.h

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "demo_mode.h"
#include "fault_items.h"
#include "pipe_server.h"
#include "platform/console.h"
#include "platform/files.h"

namespace {

using nlohmann::json;
using rared::testing::PipeServer;
using rared::testing::ServerConnection;

[[noreturn]] void die(const std::string& message) {
  std::cerr << "fake_app: " << message << std::endl;
  std::_Exit(2);
}

void sleep_ms(long long ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string hex_bytes(const std::string& hex) {
  std::string out;
  std::istringstream in(hex);
  std::string byte;
  while (in >> byte) out += static_cast<char>(std::stoi(byte, nullptr, 16));
  return out;
}

void send_items(ServerConnection& c, const json& items, const std::string& request_line) {
  for (const json& item : items) {
    std::string bytes;
    if (rared::testing::send_fault_item(c, item, request_line)) {
      continue;
    } else if (item.contains("sleep_ms")) {
      sleep_ms(item["sleep_ms"].get<long long>());
      continue;
    } else if (item.contains("json")) {
      bytes = item["json"].dump() + "\n";
    } else if (item.contains("text")) {
      bytes = item["text"].get<std::string>();
    } else if (item.contains("hex")) {
      bytes = hex_bytes(item["hex"].get<std::string>());
    } else if (item.contains("big_result")) {
      bytes = R"({"ok":true,"result":")" + std::string(item["big_result"].get<std::size_t>(), 'x') + "\"}\n";
    } else {
      die("unknown send item " + item.dump());
    }
    // A client that has gone is part of some scripts; go on.
    if (auto w = c.write(bytes); !w.ok()) std::cerr << "fake_app: " << w.error() << std::endl;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The wide command line on Windows: instance names and paths need not be ASCII.
  const std::vector<std::string> args = rared::platform::command_line_args(argc, argv);
  if (args.size() >= 2 && args[1] == "--demo") {
    return rared::testing::run_demo_mode(std::vector<std::string>(args.begin() + 2, args.end()));
  }
  if (args.size() != 4) die("usage: fake_app INSTANCE SCRIPT RECORD-FILE");
  const std::string instance = args[1];
  json script;
  {
    std::ifstream in(rared::platform::path_from_utf8(args[2]), std::ios::binary);
    if (!in) die("cannot read " + args[2]);
    try {
      in >> script;
    } catch (const std::exception& e) {
      die(std::string("bad script: ") + e.what());
    }
  }
  std::ofstream record(rared::platform::path_from_utf8(args[3]), std::ios::binary | std::ios::trunc);
  if (!record) die("cannot write " + args[3]);

  const long long timeout_ms = script.value("timeout_ms", 30000LL);
  std::thread([timeout_ms] {
    sleep_ms(timeout_ms);
    std::cerr << "fake_app: script not done within " << timeout_ms << " ms" << std::endl;
    std::_Exit(3);
  }).detach();

  const long long listen_delay = script.value("listen_delay_ms", 0LL);
  if (listen_delay > 0) {
    std::cout << "ready" << std::endl;
    sleep_ms(listen_delay);
  }
  auto server = PipeServer::listen(rared::testing::pipe_name_for_instance(instance));
  if (!server.ok()) die(server.error());
  const json steps = script.value("connections", json::array());
  // A script that starts busy is busy before anyone is told that it is ready.
  const bool busy_first = !steps.empty() && steps[0].contains("busy_ms");
  if (busy_first) {
    if (auto s = server->hold_busy(); !s.ok()) die(s.error());
  }
  if (listen_delay <= 0) std::cout << "ready" << std::endl;

  try {
    bool first = true;
    for (const json& step : steps) {
      const bool held = first && busy_first;
      first = false;
      if (step.contains("busy_ms")) {
        if (auto s = held ? rared::Status<std::string>(rared::Unit{}) : server->hold_busy(); !s.ok()) die(s.error());
        sleep_ms(step["busy_ms"].get<long long>());
        if (auto s = server->release_busy(); !s.ok()) die(s.error());
        continue;
      }
      auto c = server->accept();
      if (!c.ok()) die(c.error());
      std::string request_line;
      if (step.value("read", true)) {
        auto line = c->read_line();
        if (!line.ok()) die(line.error());
        request_line = *line;
        record << request_line;
        record.flush();
      }
      sleep_ms(step.value("delay_ms", 0LL));
      send_items(*c, step.value("send", json::array()), request_line);
      const std::string then = step.value("then", std::string("close"));
      if (then == "close") {
        c->close();
      } else if (then == "hang") {
        c->wait_closed();
        c->abort();
      } else if (then == "abort") {
        c->abort();
      } else {
        die("unknown then: " + then);
      }
    }
  } catch (const json::exception& e) {
    die(std::string("bad script: ") + e.what());
  }
  record.close();
  return 0;
}
