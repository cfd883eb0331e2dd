#include "core/config_lint.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_set>

#include "platform/text.h"

namespace rared::core {
namespace {

using platform::quoted_text;

std::string fence_subject(const Fence& f) { return "fence:" + f.title; }

// Whether the text names a folder on this machine, following links; a path
// that cannot be examined counts as no folder.
bool is_existing_folder(const std::string& utf8_path) {
  std::u8string u8(utf8_path.begin(), utf8_path.end());
  std::error_code ec;
  return std::filesystem::is_directory(std::filesystem::path(u8), ec) && !ec;
}

const Fence* first_with_id(const std::vector<const Fence*>& fences, const Uuid& id) {
  for (const Fence* f : fences)
    if (f->id == id) return f;
  return nullptr;
}

const Fence* first_with_id(const std::vector<Fence>& fences, const Uuid& id) {
  for (const Fence& f : fences)
    if (f.id == id) return &f;
  return nullptr;
}

void lint_layout(const Config& config, std::size_t index, std::vector<const Fence*>& all_fences,
                 std::vector<ConfigFinding>& out) {
  const Layout& layout = config.layouts[index];
  const std::string idx = std::to_string(index);

  bool has_inbox = false;
  for (const Fence& f : layout.fences) has_inbox = has_inbox || f.kind == FenceKind::Inbox;
  if (!has_inbox)
    out.push_back({"no inbox fence; the app adds one on load", "layout:" + idx, FindingLevel::Warning});

  std::unordered_set<Uuid, UuidHash> seen;
  for (const Fence& f : layout.fences) {
    if (!seen.insert(f.id).second)
      out.push_back({"fence id " + json::uuid_to_string(f.id) + " appears twice in layout " + idx, fence_subject(f),
                     FindingLevel::Error});
    all_fences.push_back(&f);
  }

  for (const Fence& f : layout.fences) {
    if (f.tab_host) {
      const Fence* host = first_with_id(layout.fences, *f.tab_host);
      if (host == nullptr) {
        out.push_back({"hosted by tab host " + json::uuid_to_string(*f.tab_host) + ", which is not in layout " + idx +
                           "; shown as its own window",
                       fence_subject(f), FindingLevel::Warning});
      } else if (host->tab_host) {
        out.push_back({"tab host " + quoted_text(host->title) + " is itself a tab", fence_subject(f), FindingLevel::Warning});
      }
    }
    if (const auto* folder = std::get_if<FolderSource>(&f.source)) {
      if (!is_existing_folder(folder->path))
        out.push_back({"portal folder " + quoted_text(folder->path) + " does not exist (or is not reachable from here)",
                       fence_subject(f), FindingLevel::Warning});
    }
    if (f.kind == FenceKind::FolderPortal && std::holds_alternative<DesktopSource>(f.source))
      out.push_back({"portal fence without a folder source", fence_subject(f), FindingLevel::Error});
    std::size_t missing = 0;
    for (const ItemRef& ref : f.items) missing += config.items.count(ref.item_id) == 0 ? 1 : 0;
    if (missing > 0)
      out.push_back({std::to_string(missing) + " membership entr" + (missing == 1 ? "y" : "ies") +
                         " refer to items missing from \"items\"; they are ignored",
                     fence_subject(f), FindingLevel::Warning});
  }
}

}  // namespace

std::string_view finding_level_name(FindingLevel level) {
  return level == FindingLevel::Error ? "error" : "warning";
}

std::vector<ConfigFinding> lint_config(const Config& config) {
  std::vector<ConfigFinding> out;
  const std::string url = quoted_text(CONFIG_SCHEMA_URL);

  if (!config.schema) {
    out.push_back({"no \"$schema\" field; add " + url + " for editor validation", "file", FindingLevel::Warning});
  } else if (*config.schema != CONFIG_SCHEMA_URL) {
    out.push_back({"\"$schema\" is " + quoted_text(*config.schema) + "; Rariverid publishes " + url, "file",
                   FindingLevel::Warning});
  }

  // Every fence of every layout, repeated ids included, in layout order.
  std::vector<const Fence*> all_fences;
  if (config.layouts.empty()) {
    out.push_back({"no layouts: the app will create a default one on load", "file", FindingLevel::Warning});
  } else {
    for (std::size_t i = 0; i < config.layouts.size(); ++i) lint_layout(config, i, all_fences, out);
  }

  for (const Rule& rule : config.rules.list) {
    const std::string subject = "rule:" + rule.name;
    if (rule.target.kind == Target::Kind::Fence) {
      const Fence* target = first_with_id(all_fences, rule.target.fence);
      if (target == nullptr) {
        out.push_back({"target fence " + json::uuid_to_string(rule.target.fence) +
                           " exists in no layout; matches fall back to the inbox",
                       subject, FindingLevel::Warning});
      } else if (target->kind == FenceKind::FolderPortal) {
        out.push_back({"target " + quoted_text(target->title) +
                           " is a folder portal; rules can only target virtual fences or the inbox",
                       subject, FindingLevel::Error});
      }
    }
    if (rule.all_of.empty())
      out.push_back({"no conditions: the rule never matches", subject, FindingLevel::Warning});
  }

  const Target& def = config.rules.default_target;
  if (def.kind == Target::Kind::Fence && first_with_id(all_fences, def.fence) == nullptr)
    out.push_back({"defaultTarget fence " + json::uuid_to_string(def.fence) +
                       " exists in no layout; unmatched items go to the inbox",
                   "rules", FindingLevel::Warning});

  if (config.snapshots.size() > kMaxSnapshots)
    out.push_back({std::to_string(config.snapshots.size()) + " snapshots; the app keeps at most " +
                       std::to_string(kMaxSnapshots),
                   "snapshots", FindingLevel::Warning});
  return out;
}

std::optional<std::size_t> pick_shown_layout(const std::vector<Layout>& layouts) {
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    if (layouts[i].shown == 0) continue;
    if (!best || layouts[i].shown >= layouts[*best].shown) best = i;
  }
  return best;
}

}  // namespace rared::core
