/*
 * Appends a rule set or a single condition to the output as compact JSON, through the generic JSON
 * writer.
 */
#include "core/rules_writer.h"

namespace rared::core {

void serialize_rule_set(std::string& out, const RuleSet& set) { json::write_json(out, set); }

void serialize_cond(std::string& out, const Cond& cond) { json::write_json(out, cond); }

}  // namespace rared::core
