#include "core/rules_writer.h"

#include <type_traits>

namespace rared::core {

namespace {

using json::append_bool;
using json::append_string;
using json::append_u64;
using json::ObjectWriter;

void append_optional_f64(std::string& out, const std::optional<double>& d) {
  if (d) {
    json::append_f64(out, *d);  // null when not finite
  } else {
    out += "null";
  }
}

template <class T, class F>
void append_array(std::string& out, const std::vector<T>& items, F&& each) {
  out += '[';
  bool first = true;
  for (const T& item : items) {
    if (!first) out += ',';
    first = false;
    each(item);
  }
  out += ']';
}

void append_strings(std::string& out, const std::vector<std::string>& items) {
  append_array(out, items, [&out](const std::string& s) { append_string(out, s); });
}

template <class Op>
void append_op_value(std::string& out, const Op& c) {
  ObjectWriter w(out);
  serialize_str_op_field(w, c.op);
  append_string(w.key("value"), c.value);
  w.end();
}

void append_cond_value(std::string& out, const Cond& cond) {
  std::visit(
      [&out](const auto& c) {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, Cond::Type>) {
          append_array(out, c.value, [&out](TypeCategory t) { append_string(out, type_category_name(t)); });
        } else if constexpr (std::is_same_v<C, Cond::Ext> || std::is_same_v<C, Cond::ExactName>) {
          append_strings(out, c.value);
        } else if constexpr (std::is_same_v<C, Cond::Name> || std::is_same_v<C, Cond::ShortcutTarget>) {
          append_op_value(out, c);
        } else if constexpr (std::is_same_v<C, Cond::Glob>) {
          append_string(out, c.value);
        } else if constexpr (std::is_same_v<C, Cond::SizeMb>) {
          ObjectWriter w(out);
          append_optional_f64(w.key("min"), c.min);
          append_optional_f64(w.key("max"), c.max);
          w.end();
        } else if constexpr (std::is_same_v<C, Cond::CreatedTime>) {
          ObjectWriter w(out);
          append_u64(w.key("from_min"), c.from_min);
          append_u64(w.key("to_min"), c.to_min);
          w.end();
        } else if constexpr (std::is_same_v<C, Cond::CreatedWeekday>) {
          append_array(out, c.value, [&out](std::uint8_t d) { append_u64(out, d); });
        } else if constexpr (std::is_same_v<C, Cond::Origin>) {
          append_string(out, origin_name(c.value));
        } else if constexpr (std::is_same_v<C, Cond::IdleDays>) {
          ObjectWriter w(out);
          append_u64(w.key("min"), c.min);
          w.end();
        }
        // FoldersOnly and FilesOnly have no value.
      },
      cond.v);
}

}  // namespace

void serialize_rule_set(std::string& out, const RuleSet& set) {
  ObjectWriter w(out);
  serialize_target_field(w, "defaultTarget", set.default_target);
  append_bool(w.key("keepUpdated"), set.keep_updated);
  std::string& list = w.key("list");
  append_array(list, set.list, [&list](const Rule& r) { serialize_rule(list, r); });
  w.end();
}

void serialize_rule(std::string& out, const Rule& rule) {
  ObjectWriter w(out);
  append_string(w.key("id"), json::uuid_to_string(rule.id));
  append_string(w.key("name"), rule.name);
  append_bool(w.key("enabled"), rule.enabled);
  serialize_target_field(w, "target", rule.target);
  serialize_all_of_field(w, rule.all_of);
  append_string(w.key("priorityClass"), class_name(rule.priority_class));
  if (rule.template_) append_string(w.key("template"), *rule.template_);
  w.end();
}

void serialize_cond(std::string& out, const Cond& cond) {
  ObjectWriter w(out);
  append_string(w.key("cond"), cond_tag_name(cond.kind()));
  if (cond.kind() != Cond::Kind::FoldersOnly && cond.kind() != Cond::Kind::FilesOnly)
    append_cond_value(w.key("value"), cond);
  w.end();
}

void serialize_all_of_field(ObjectWriter& w, const std::vector<Cond>& all_of) {
  std::string& out = w.key("allOf");
  append_array(out, all_of, [&out](const Cond& c) { serialize_cond(out, c); });
}

void serialize_target_field(ObjectWriter& w, std::string_view key, const Target& target) {
  std::string& out = w.key(key);
  if (target.kind == Target::Kind::Inbox) {
    append_string(out, "inbox");
  } else {
    ObjectWriter t(out);
    append_string(t.key("fence"), json::uuid_to_string(target.fence));
    t.end();
  }
}

void serialize_str_op_field(ObjectWriter& w, StrOp op) { append_string(w.key("op"), str_op_name(op)); }

}  // namespace rared::core
