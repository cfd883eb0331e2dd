/*
 * Checks a parsed Config and returns findings, each a message, a subject and a level. They come in
 * a fixed order: the $schema member, then each layout's fences, then the rules and the default
 * target, then the snapshot count. The layout checks cover the inbox, repeated fence ids, tab
 * hosts, portal folders and references to missing items. A FenceIndex filled during the layout
 * pass then resolves rule targets, so that pass must run first. pick_shown_layout separately picks
 * the layout shown last from the shown counters.
 */
#include "core/config_lint.h"

#include <string>
#include <unordered_map>

#include "core/config_text.h"
#include "platform/files.h"
#include "platform/text.h"

namespace rared::core {
namespace {

using platform::quoted_text;

std::string fence_subject(const Fence& f) { return "fence:" + f.title; }

// Whether the text names a folder on this machine, following links; a path
// that cannot be examined counts as no folder.
bool is_existing_folder(const std::string& utf8_path) { return platform::is_dir(platform::path_from_utf8(utf8_path)); }

// Fences by id; where an id repeats, the first fence with it (in layout
// order) is the one found. Looking a fence up costs the same however many
// fences and rules there are.
class FenceIndex {
 public:
  // Whether no fence with this id was added before.
  bool add(const Fence& f) { return by_id_.emplace(f.id, &f).second; }
  // Returns a pointer into the Config's own fence vectors, so an index is only usable while that
  // Config lives and its layouts stay unchanged.
  const Fence* find(const Uuid& id) const {
    auto it = by_id_.find(id);
    return it == by_id_.end() ? nullptr : it->second;
  }

 private:
  std::unordered_map<Uuid, const Fence*, UuidHash> by_id_;
};

// Fills two indexes. in_layout is local to this layout, and all_fences is shared across layouts,
// where a fence id already added from an earlier layout keeps that earlier fence.
void lint_layout(const Config& config, std::size_t index, FenceIndex& all_fences, std::vector<ConfigFinding>& out) {
  const Layout& layout = config.layouts[index];
  const std::string idx = std::to_string(index);

  // Only the absence of an inbox is reported; a layout with two inbox fences gets no finding here.
  bool has_inbox = false;
  for (const Fence& f : layout.fences) has_inbox = has_inbox || f.kind == FenceKind::Inbox;
  if (!has_inbox) out.push_back({"no inbox fence; the app adds one on load", "layout:" + idx, FindingLevel::Warning});

  // A repeated id inside one layout is an error. The same id in another layout is not, because the
  // result of adding to all_fences is ignored.
  FenceIndex in_layout;
  for (const Fence& f : layout.fences) {
    if (!in_layout.add(f))
      out.push_back({"fence id " + json::uuid_to_string(f.id) + " appears twice in layout " + idx, fence_subject(f),
                     FindingLevel::Error});
    all_fences.add(f);
  }

  // A second pass, because a tab host may come after the fence it hosts, so in_layout must hold
  // every fence first.
  for (const Fence& f : layout.fences) {
    if (f.tab_host) {
      // Looks only in this layout, so a host that exists only in another layout still counts as
      // missing.
      const Fence* host = in_layout.find(*f.tab_host);
      if (host == nullptr) {
        out.push_back({"hosted by tab host " + json::uuid_to_string(*f.tab_host) + ", which is not in layout " + idx +
                           "; shown as its own window",
                       fence_subject(f), FindingLevel::Warning});
      } else if (host->tab_host) {
        out.push_back(
            {"tab host " + quoted_text(host->title) + " is itself a tab", fence_subject(f), FindingLevel::Warning});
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
    // Every reference is counted, duplicates included; with two missing, the message reads "2
    // membership entries refer to items missing from "items"".
    for (const ItemRef& ref : f.items) missing += config.items.count(ref.item_id) == 0 ? 1 : 0;
    if (missing > 0)
      out.push_back({std::to_string(missing) + " membership entr" + (missing == 1 ? "y" : "ies") +
                         " refer to items missing from \"items\"; they are ignored",
                     fence_subject(f), FindingLevel::Warning});
  }
}

}  // namespace

std::string_view finding_level_name(FindingLevel level) { return level == FindingLevel::Error ? "error" : "warning"; }

std::vector<ConfigFinding> lint_config(const Config& config) {
  std::vector<ConfigFinding> out;
  const std::string url = quoted_text(CONFIG_SCHEMA_URL);

  if (!config.schema) {
    out.push_back({"no \"$schema\" field; add " + url + " for editor validation", "file", FindingLevel::Warning});
  } else if (*config.schema != CONFIG_SCHEMA_URL) {
    out.push_back({"\"$schema\" is " + quoted_text(*config.schema) + "; Rariverid publishes " + url, "file",
                   FindingLevel::Warning});
  }

  // The fences of every layout.
  FenceIndex all_fences;
  // With no layouts, all_fences stays empty, so each rule aimed at a fence is then reported as
  // targeting no layout.
  if (config.layouts.empty()) {
    out.push_back({"no layouts: the app will create a default one on load", "file", FindingLevel::Warning});
  } else {
    for (std::size_t i = 0; i < config.layouts.size(); ++i) lint_layout(config, i, all_fences, out);
  }

  for (const Rule& rule : config.rules.list) {
    const std::string subject = "rule:" + rule.name;
    if (rule.target.kind == Target::Kind::Fence) {
      // A fence from any layout will do; when the id occurs in several layouts, the first fence
      // added decides the folder-portal check.
      const Fence* target = all_fences.find(rule.target.fence);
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
    if (rule.all_of.empty()) out.push_back({"no conditions: the rule never matches", subject, FindingLevel::Warning});
  }

  // The default target is only checked for existence; a folder portal here gets no finding.
  const Target& def = config.rules.default_target;
  if (def.kind == Target::Kind::Fence && all_fences.find(def.fence) == nullptr)
    out.push_back({"defaultTarget fence " + json::uuid_to_string(def.fence) +
                       " exists in no layout; unmatched items go to the inbox",
                   "rules", FindingLevel::Warning});

  // Strictly greater: exactly kMaxSnapshots snapshots give no warning.
  if (config.snapshots.size() > kMaxSnapshots)
    out.push_back(
        {std::to_string(config.snapshots.size()) + " snapshots; the app keeps at most " + std::to_string(kMaxSnapshots),
         "snapshots", FindingLevel::Warning});
  return out;
}

// For shown values 0, 3, 5, 5 it returns index 3, since >= lets the later layout win the tie. All
// zeros, or no layouts, give no value.
std::optional<std::size_t> pick_shown_layout(const std::vector<Layout>& layouts) {
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    if (layouts[i].shown == 0) continue;
    if (!best || layouts[i].shown >= layouts[*best].shown) best = i;
  }
  return best;
}

}  // namespace rared::core
