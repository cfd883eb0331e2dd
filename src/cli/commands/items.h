#pragma once
// The client-side parts of the item commands: the kind/extension filter of
// `item list` and the selection of `item move --glob`.

#include <optional>
#include <string>
#include <string_view>

#include "core/glob.h"
#include "json/value.h"

namespace rared::cli {

// The filter keys: trimmed of Unicode white space, ASCII letters lowered; a
// non-empty extension key starts with ".".
std::string item_kind_key(std::string_view kind);
std::string item_extension_key(std::string_view ext);

// Keeps the elements whose `kind` / `ext` equal the given keys (ignoring
// ASCII letter case); a key that is absent does not filter.
json::Array filter_items(const json::Array& items, const std::optional<std::string>& kind_key,
                         const std::optional<std::string>& ext_key);

// The file name of an item: the part of its `path` after the last "\" or
// "/"; nullopt when `path` is not a string.
std::optional<std::string_view> item_file_name(const json::Value& item);

// Walks the elements of an `items.list` result and yields the id of the next
// one that the pattern selects: by its file name, else by its display name.
// Without --from, items shown by a folder portal are passed over.
class GlobMatchedItemIds {
 public:
  GlobMatchedItemIds(const json::Array& items, std::string_view pattern, bool from_given)
      : items_(items), pattern_(pattern), from_given_(from_given) {}
  std::optional<std::string> next();

 private:
  const json::Array& items_;
  core::GlobPattern pattern_;
  bool from_given_;
  std::size_t index_ = 0;
};

inline std::optional<std::string> next_glob_matched_item_id(GlobMatchedItemIds& it) { return it.next(); }

}  // namespace rared::cli
