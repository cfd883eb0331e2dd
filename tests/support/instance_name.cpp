/*
 * Builds names from the prefix, a hex tag made once per process from 24 random bits and 16 clock
 * bits, and an atomic counter, so each call in a process gets a new counter value.
 */
#include "instance_name.h"

#include <atomic>
#include <chrono>
#include <random>
#include <sstream>

namespace rared::testing {

namespace {

const std::string& process_tag() {
  static const std::string tag = [] {
    std::random_device rd;
    std::ostringstream s;
    s << std::hex << (rd() & 0xFFFFFF) << (std::chrono::steady_clock::now().time_since_epoch().count() & 0xFFFF);
    return s.str();
  }();
  return tag;
}

}  // namespace

std::string unique_instance_name(std::string_view prefix) {
  static std::atomic<int> counter{0};
  return std::string(prefix) + "-" + process_tag() + "-" + std::to_string(counter++);
}

}  // namespace rared::testing
