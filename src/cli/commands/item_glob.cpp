// The selection of `item move --glob`, made while the items.list reply is
// read: a desktop of 100,000 items is a reply of some 40 MB, and building it
// as a tree only to read three members of each item cost more than all else.

#include <memory>
#include <utility>

#include "cli/commands/items.h"
#include "core/glob.h"
#include "cli/commands/pulled_reply.h"
#include "json/record.h"

namespace rared::cli {

namespace {

struct Selector {
  core::GlobPattern pattern;
  bool from_given = false;
};

// The members of one item that the selection looks at; nullopt where the
// member is absent or not a string.
struct ItemKeys {
  std::optional<std::string> id, name, path, assigned_by;
};

bool selects(const Selector& s, const ItemKeys& item) {
  if (!s.from_given && item.assigned_by && *item.assigned_by == "portal") return false;
  if (item.path) {
    const std::string_view file_name = item_file_name(*item.path);
    if (!file_name.empty() && s.pattern.matches(file_name)) return true;
  }
  return item.name && !item.name->empty() && s.pattern.matches(*item.name);
}

// Reads the members of one item that the selection looks at.
bool read_item_keys(json::Reader& r, ItemKeys& item) {
  return json::each_member(r, [&](std::string_view key) {
    std::optional<std::string>* slot = key == "id"           ? &item.id
                                       : key == "name"       ? &item.name
                                       : key == "path"       ? &item.path
                                       : key == "assignedBy" ? &item.assigned_by
                                                             : nullptr;
    if (slot == nullptr) return json::pass_value(r);
    if (r.peek() != '"') {
      slot->reset();
      return json::pass_value(r);
    }
    std::string_view s;
    if (!r.read_str(s)) return false;
    slot->emplace(s);
    return true;
  });
}

// The reply's result: whether one was given (null counts as absent) and the
// ids selected from it.
struct SelectedIds {
  const Selector* selector = nullptr;
  bool present = false;
  json::Array ids;

  // Reads like an optional json::Value, with the same checks and failures, but
  // keeps only the selected ids.
  bool read_pulled(json::Reader& r) {
    ids.clear();
    return read_pulled_result(r, present, '[', [&] {
      return json::each_element(r, [&] {
        if (r.peek() != '{') return json::pass_value(r);
        ItemKeys item;
        if (!read_item_keys(r, item)) return false;
        if (item.id && selects(*selector, item)) ids.emplace_back(std::move(*item.id));
        return true;
      });
    });
  }
};

}  // namespace

std::string_view item_file_name(std::string_view path) {
  const std::size_t cut = path.find_last_of("\\/");
  if (cut != std::string_view::npos) path.remove_prefix(cut + 1);
  return path;
}

ipc::ReplyReader glob_selecting_reply_reader(std::string pattern, bool from_given) {
  auto selector = std::make_shared<const Selector>(Selector{core::GlobPattern(pattern), from_given});
  return [selector](std::string_view text) -> rared::Result<ipc::Response, std::string> {
    SelectedIds result;
    result.selector = selector.get();
    return read_pulled_reply(text, std::move(result), [](SelectedIds& ids) -> std::optional<json::Value> {
      if (!ids.present) return std::nullopt;
      return json::Value(std::move(ids.ids));
    });
  };
}

}  // namespace rared::cli
