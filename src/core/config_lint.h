#pragma once
// The lint of `config check`: what the application would silently repair,
// ignore or refuse in a configuration that loads.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config_model.h"

namespace rared::core {

// The published address of the configuration's JSON Schema.
inline constexpr std::string_view CONFIG_SCHEMA_URL = "https://www.rariverid.test/schema/config.json";

// Most snapshots the application keeps.
inline constexpr std::size_t kMaxSnapshots = 20;

enum class FindingLevel : std::uint8_t { Error, Warning };

// "error" or "warning".
std::string_view finding_level_name(FindingLevel level);

struct ConfigFinding {
  std::string message;  // one line
  std::string subject;  // "file", "layout:{i}", "fence:{title}", "rule:{name}", "rules", "snapshots"
  FindingLevel level = FindingLevel::Warning;
  friend bool operator==(const ConfigFinding&, const ConfigFinding&) = default;
};

// Every finding, in a fixed order: `$schema`, then each layout (inbox, repeated
// ids, then per fence: tab host, portal folder, portal source, membership), then
// rules, the default target and the snapshot count. Reads the file system once
// per folder source (does the folder exist); changes nothing.
std::vector<ConfigFinding> lint_config(const Config& config);

// The layout shown last: the largest nonzero `shown`, the later one on a tie;
// nothing when every layout has 0 or there are none.
std::optional<std::size_t> pick_shown_layout(const std::vector<Layout>& layouts);

}  // namespace rared::core
