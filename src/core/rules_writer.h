#pragma once
// Writing rule records into a request line: compact JSON appended straight to
// the request buffer, members in declaration order. Nothing is validated:
// every value the records can hold has a written form.

#include <string>
#include <string_view>
#include <vector>

#include "core/rules.h"
#include "json/writer.h"

namespace rared::core {

// The RuleSet object: defaultTarget, keepUpdated, list.
void serialize_rule_set(std::string& out, const RuleSet& set);
// One Rule object; `template` is left out when the rule has none.
void serialize_rule(std::string& out, const Rule& rule);
// One Cond object: `cond` first, then `value` (none for foldersOnly/filesOnly).
void serialize_cond(std::string& out, const Cond& cond);

// Member writers: one member of the object W has open.
void serialize_all_of_field(json::ObjectWriter& w, const std::vector<Cond>& all_of);
void serialize_target_field(json::ObjectWriter& w, std::string_view key, const Target& target);
void serialize_str_op_field(json::ObjectWriter& w, StrOp op);

}  // namespace rared::core
