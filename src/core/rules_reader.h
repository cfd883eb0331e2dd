#pragma once
// Reading rule records from JSON text. Reading checks the shape only; the
// first fault ends it with one message and its position. Records come as
// objects (members in any order, unknown ones skipped) or as arrays of their
// fields; enumerations as a name or a one-member object holding null.

#include <string>
#include <string_view>
#include <vector>

#include "core/rules.h"
#include "platform/result.h"

namespace rared::core {

// A whole text holding one rule set (or one array of conditions): white space
// around it, nothing else after it. The error is the message followed by
// " at line {} column {}".
Result<RuleSet> parse_rule_set_json(std::string_view text);
Result<std::vector<Cond>> parse_cond_list_json(std::string_view text);

}  // namespace rared::core
