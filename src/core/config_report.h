#pragma once
// The report that `config check` prints for a configuration that loads.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/config_lint.h"
#include "core/config_model.h"
#include "json/value.h"

namespace rared::core {

struct ConfigCheckReport {
  json::Value document;    // ok, path, problems, schema, schemaVersion, summary
  std::size_t errors = 0;  // findings of level error: the command exits with 1 when nonzero
};

// Builds the report: `path` as given (the file as typed, or the application's
// configuration path), the findings of lint_config in their order, and the
// summary counts. Fences and portals are counted over the layout shown last,
// or over every layout when none was shown.
ConfigCheckReport build_config_check_report(std::string_view path, const Config& config,
                                            const std::vector<ConfigFinding>& findings);

}  // namespace rared::core
