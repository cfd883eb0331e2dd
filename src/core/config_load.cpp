/*
 * Turns a file or a text into a Config and refuses any that fail the hard checks. load_config_file
 * reads the bytes and rejects invalid UTF-8, load_config_text parses the JSON, and
 * hard_check_failure then walks the layouts and stops at the first failure. check_fence holds the
 * per-fence tests of geometry and opacity.
 */
#include "core/config_load.h"

#include <cmath>

#include "core/config_text.h"
#include "platform/files.h"
#include "platform/text.h"

namespace rared::core {
namespace {

std::optional<std::string> check_fence(const Fence& f) {
  const NormGeometry& g = f.geometry;
  if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.w) || !std::isfinite(g.h))
    return "fence " + f.title + " has non-finite geometry";
  // The bounds are inclusive: 1x1 and 8192x8192 pass, while a width of 0.5 or 8193 fails; x and y
  // only need to be finite.
  if (g.w < 1.0f || g.w > 8192.0f || g.h < 1.0f || g.h > 8192.0f)
    return "fence " + f.title + " has out-of-range size " + format_f32_positional(g.w) + "x" +
           format_f32_positional(g.h);
  if (f.appearance && f.appearance->opacity) {
    float o = *f.appearance->opacity;
    // 0 is legal (no plate until hovered); NaN fails the range test.
    if (o != 0.0f && !(o >= 0.2f && o <= 2.0f))
      return "fence " + f.title + " opacity " + format_f32_positional(o) + " out of range";
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> hard_check_failure(const Config& config) {
  // Any other value, including 0, is refused before any layout is looked at.
  if (config.schema_version != 1) return "unsupported schemaVersion " + std::to_string(config.schema_version);
  for (const Layout& layout : config.layouts) {
    if (layout.fences.size() > kMaxFencesPerLayout) return "too many fences: " + std::to_string(layout.fences.size());
    std::size_t inboxes = 0;
    // Inboxes are counted before the per-fence checks run, so a layout with two inboxes reports
    // that even if a fence in it also has bad geometry.
    for (const Fence& f : layout.fences) inboxes += f.kind == FenceKind::Inbox ? 1 : 0;
    if (inboxes > 1) return "layout has " + std::to_string(inboxes) + " inbox fences";
    for (const Fence& f : layout.fences)
      if (auto failure = check_fence(f)) return failure;
  }
  return std::nullopt;
}

Result<Config, std::string> load_config_text(std::string_view text) {
  auto config = read_config_json(text);
  if (!config) return config;
  // A parse error is returned unchanged; the hard checks run only on a Config that parsed.
  if (auto failure = hard_check_failure(*config)) return fail(std::move(*failure));
  return config;
}

Result<Config, std::string> load_config_file(std::string_view path) {
  auto bytes = platform::read_file(platform::path_from_utf8(path));
  if (!bytes) return fail(bytes.error().to_string());
  if (!platform::is_valid_utf8(*bytes)) return fail(std::string(platform::invalid_utf8_message));
  return load_config_text(*bytes);
}

}  // namespace rared::core
