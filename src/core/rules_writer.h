#pragma once
// Writing rule records into a request line: compact JSON appended straight to
// the request buffer, members in declaration order. Nothing is validated:
// every value the records can hold has a written form.

#include <string>

#include "core/rules.h"

namespace rared::core {

// The RuleSet object: defaultTarget, keepUpdated, list.
void serialize_rule_set(std::string& out, const RuleSet& set);
// One Cond object: `cond` first, then `value` (none for foldersOnly/filesOnly).
void serialize_cond(std::string& out, const Cond& cond);

}  // namespace rared::core
