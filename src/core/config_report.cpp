/*
 * Turns a loaded configuration and its lint findings into the JSON document that the check command
 * prints, along with the error count. Findings are copied into the problems array in their given
 * order while errors are tallied. Fence and portal counts come from the layout that
 * pick_shown_layout names, or from all layouts when it names none. The summary and top-level
 * members are then set, and the finished document is moved into the result.
 */
#include "core/config_report.h"

#include <string>

namespace rared::core {

ConfigCheckReport build_config_check_report(std::string_view path, const Config& config,
                                            const std::vector<ConfigFinding>& findings) {
  ConfigCheckReport out;
  json::Value problems = json::Value::array();
  for (const ConfigFinding& f : findings) {
    json::Value p = json::Value::object();
    p.set("level", std::string(finding_level_name(f.level)));
    p.set("message", f.message);
    p.set("subject", f.subject);
    problems.push(std::move(p));
    // Every finding that is not an error is counted as a warning below, since warnings are
    // findings.size() minus errors; 5 findings with 2 errors give 3 warnings.
    out.errors += f.level == FindingLevel::Error ? 1 : 0;
  }

  std::size_t fences = 0;
  std::size_t portals = 0;
  // Adds one layout's fences to fences and its FolderPortal fences to portals; a layout of 3
  // fences, one of them a portal, adds 3 and 1.
  auto count = [&](const Layout& layout) {
    fences += layout.fences.size();
    for (const Fence& f : layout.fences) portals += f.kind == FenceKind::FolderPortal ? 1 : 0;
  };
  // The returned value is an index into config.layouts; with none, the counts sum over every
  // layout instead.
  if (auto shown = pick_shown_layout(config.layouts)) {
    count(config.layouts[*shown]);
  } else {
    for (const Layout& layout : config.layouts) count(layout);
  }

  json::Value summary = json::Value::object();
  summary.set("layouts", static_cast<std::uint64_t>(config.layouts.size()));
  summary.set("fences", static_cast<std::uint64_t>(fences));
  summary.set("portals", static_cast<std::uint64_t>(portals));
  summary.set("items", static_cast<std::uint64_t>(config.items.size()));
  summary.set("rules", static_cast<std::uint64_t>(config.rules.list.size()));
  summary.set("snapshots", static_cast<std::uint64_t>(config.snapshots.size()));
  summary.set("errors", static_cast<std::uint64_t>(out.errors));
  summary.set("warnings", static_cast<std::uint64_t>(findings.size() - out.errors));

  json::Value doc = json::Value::object();
  // True exactly when no finding has level error, so warnings alone leave ok true.
  doc.set("ok", out.errors == 0);
  doc.set("path", std::string(path));
  doc.set("problems", std::move(problems));
  // A missing schema is written as JSON null rather than left out, so the member is always
  // present.
  doc.set("schema", config.schema ? json::Value(*config.schema) : json::Value(nullptr));
  doc.set("schemaVersion", config.schema_version);
  doc.set("summary", std::move(summary));
  out.document = std::move(doc);
  return out;
}

}  // namespace rared::core
