/*
 * Carries out the fault items of the fake application's script. send_fault_item picks a writer by
 * the key the item has, and returns false for any other item so the caller can handle it. Every
 * write goes through write_or_report, which logs a failed write to standard error so the writer
 * can stop.
 */
#include "fault_items.h"

#include <chrono>
#include <iostream>
#include <thread>

namespace rared::testing {

namespace {

using nlohmann::json;

bool write_or_report(ServerConnection& c, std::string_view bytes) {
  if (auto w = c.write(bytes); !w.ok()) {
    std::cerr << "fake_app: " << w.error() << std::endl;
    return false;
  }
  return true;
}

void trickle(ServerConnection& c, const std::string& text, long long interval_ms) {
  for (char byte : text) {
    // The first failed write ends the trickle, so a client that has left stops it early.
    if (!write_or_report(c, std::string_view(&byte, 1))) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(interval_ms));
  }
}

void echo_request(ServerConnection& c, const std::string& request_line) {
  json request = json::parse(request_line, nullptr, false);
  if (request.is_discarded()) request = request_line;
  const json reply = {{"ok", true}, {"result", {{"request", std::move(request)}}}};
  write_or_report(c, reply.dump() + "\n");
}

void events(ServerConnection& c, long long count, long long first_seq) {
  std::string chunk;
  for (long long i = 0; i < count; ++i) {
    chunk += R"({"ok":true,"result":{"event":"item.added","seq":)" + std::to_string(first_seq + i) + "}}\n";
    // Lines are gathered into chunks of at least 64 KiB, so a long stream takes few writes; the
    // remainder is written last.
    if (chunk.size() >= 64 * 1024) {
      if (!write_or_report(c, chunk)) return;
      chunk.clear();
    }
  }
  write_or_report(c, chunk);
}

}  // namespace

bool send_fault_item(ServerConnection& c, const json& item, const std::string& request_line) {
  if (item.contains("trickle")) {
    trickle(c, item["trickle"].get<std::string>(), item.value("interval_ms", 100LL));
  } else if (item.contains("echo_request")) {
    echo_request(c, request_line);
  } else if (item.contains("events")) {
    events(c, item["events"].get<long long>(), item.value("first_seq", 1LL));
  } else {
    return false;
  }
  return true;
}

}  // namespace rared::testing
