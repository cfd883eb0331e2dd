#pragma once
// Instance names for tests and benchmarks that start a stand-in application:
// each name is new to this process, and a random per-process tag keeps test
// processes that run in parallel apart.

#include <string>
#include <string_view>

namespace rared::testing {

// "<prefix>-<process tag>-<counter>".
std::string unique_instance_name(std::string_view prefix);

}  // namespace rared::testing
