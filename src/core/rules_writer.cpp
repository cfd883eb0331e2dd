#include "core/rules_writer.h"

namespace rared::core {

void serialize_rule_set(std::string& out, const RuleSet& set) { json::write_json(out, set); }

void serialize_rule(std::string& out, const Rule& rule) { json::write_json(out, rule); }

void serialize_cond(std::string& out, const Cond& cond) { json::write_json(out, cond); }

void serialize_all_of_field(json::ObjectWriter& w, const std::vector<Cond>& all_of) {
  json::write_json(w.key("allOf"), all_of);
}

void serialize_target_field(json::ObjectWriter& w, std::string_view key, const Target& target) {
  json::write_json(w.key(key), target);
}

void serialize_str_op_field(json::ObjectWriter& w, StrOp op) { json::write_json(w.key("op"), op); }

}  // namespace rared::core
