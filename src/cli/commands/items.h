#pragma once
// The client-side parts of the item commands: the kind/extension filter of
// `item list` and the selection of `item move --glob`.

#include <optional>
#include <string>
#include <string_view>

#include "ipc/client.h"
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

// The file name of an item: the part of its `path` after the last "\" or "/".
std::string_view item_file_name(std::string_view path);

// Reads the reply to `item move --glob`'s items.list request while the line is
// read, without building the list: the result becomes the array of the ids of
// the items that the pattern selects, by file name, else by display name
// (members that are not strings count as absent; of a repeated member the last
// one counts). Without --from, items shown by a folder portal are passed over.
// A result that is not an array selects nothing. Every other member, and every
// failure with its message and position, is as the plain reply reader's.
ipc::ReplyReader glob_selecting_reply_reader(std::string pattern, bool from_given);

}  // namespace rared::cli
