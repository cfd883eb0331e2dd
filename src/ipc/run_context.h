#pragma once
// The run options that the entry point builds once per run and hands to the
// dispatcher, which passes them on to the pipe client.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rared::ipc {

inline constexpr std::uint32_t kDefaultTimeoutMs = 15000;

struct RunContext {
  std::vector<std::string> fields;  // --fields paths
  bool pretty = false;
  bool ascii = false;
  // The resolved instance name: trimmed, never empty; absent for the main instance.
  std::optional<std::string> instance;
  std::uint32_t timeout_ms = kDefaultTimeoutMs;  // --timeout as given
};

}  // namespace rared::ipc
