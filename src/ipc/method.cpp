#include "ipc/method.h"

#include <utility>

#include "core/rules_writer.h"
#include "ipc/rect_json.h"

namespace rared::ipc {

namespace {

// Writes each parameter as one member of the open params object.
struct ParamWriter {
  json::ObjectWriter& params;

  void operator()(const ParamInfo& p, const std::string& text) const {
    json::append_string(params.key(p.name), text);
  }
  void operator()(const ParamInfo& p, bool b) const { json::append_bool(params.key(p.name), b); }
  void operator()(const ParamInfo& p, std::uint64_t n) const { json::append_u64(params.key(p.name), n); }
  void operator()(const ParamInfo& p, const Rect& rect) const { serialize_rect_json(rect, params.key(p.name)); }
  void operator()(const ParamInfo& p, const std::vector<std::string>& list) const {
    std::string& out = params.key(p.name);
    out += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i != 0) out += ',';
      json::append_string(out, list[i]);
    }
    out += ']';
  }
  void operator()(const ParamInfo& p, const json::Value& value) const {
    json::append_value(params.key(p.name), value);
  }
  void operator()(const ParamInfo& p, const core::RuleSet& rules) const {
    core::serialize_rule_set(params.key(p.name), rules);
  }
  // The member writer of the rule records writes the key "allOf" itself.
  void operator()(const ParamInfo&, const std::vector<core::Cond>& all_of) const {
    core::serialize_all_of_field(params, all_of);
  }
  template <class T>
  void operator()(const ParamInfo& p, const std::optional<T>& value) const {
    if (value) (*this)(p, *value);
  }
};

// Describes each parameter for the catalog.
struct ParamCollector {
  std::vector<ParamSpec>& out;

  void add(const ParamInfo& p, ParamType type, bool optional) const {
    out.push_back(ParamSpec{p.name, type, !optional && !p.default_bool.has_value(), p.default_bool,
                            p.description});
  }
  void operator()(const ParamInfo& p, const std::string&) const { add(p, ParamType::text, false); }
  void operator()(const ParamInfo& p, const std::optional<std::string>&) const { add(p, ParamType::opt_text, true); }
  void operator()(const ParamInfo& p, bool) const { add(p, ParamType::boolean, false); }
  void operator()(const ParamInfo& p, std::uint64_t) const { add(p, ParamType::count, false); }
  void operator()(const ParamInfo& p, const std::optional<std::uint64_t>&) const {
    add(p, ParamType::opt_count, true);
  }
  void operator()(const ParamInfo& p, const Rect&) const { add(p, ParamType::rect, false); }
  void operator()(const ParamInfo& p, const std::optional<Rect>&) const { add(p, ParamType::opt_rect, true); }
  void operator()(const ParamInfo& p, const std::vector<std::string>&) const {
    add(p, ParamType::text_list, false);
  }
  void operator()(const ParamInfo& p, const std::optional<std::vector<std::string>>&) const {
    add(p, ParamType::opt_text_list, true);
  }
  void operator()(const ParamInfo& p, const json::Value&) const { add(p, ParamType::json_value, false); }
  void operator()(const ParamInfo& p, const core::RuleSet&) const { add(p, ParamType::rule_set, false); }
  void operator()(const ParamInfo& p, const std::vector<core::Cond>&) const { add(p, ParamType::cond_list, false); }
};

template <class M>
MethodSpec spec_of() {
  MethodSpec entry{M::method_name, M::description, M::has_params, {}};
  M{}.visit_params(ParamCollector{entry.params});
  return entry;
}

template <std::size_t... I>
std::vector<MethodSpec> build_catalog(std::index_sequence<I...>) {
  std::vector<MethodSpec> specs;
  specs.reserve(sizeof...(I));
  (specs.push_back(spec_of<std::variant_alternative_t<I, Method>>()), ...);
  return specs;
}

}  // namespace

std::string_view method_name(const Method& method) {
  return std::visit([](const auto& m) { return std::decay_t<decltype(m)>::method_name; }, method);
}

void serialize_method_params(const Method& method, json::ObjectWriter& request) {
  std::visit(
      [&request](const auto& m) {
        using M = std::decay_t<decltype(m)>;
        json::append_string(request.key("method"), M::method_name);
        if constexpr (M::has_params) {
          json::ObjectWriter params(request.key("params"));
          m.visit_params(ParamWriter{params});
          params.end();
        }
      },
      method);
}

const std::vector<MethodSpec>& method_catalog() {
  static const std::vector<MethodSpec> catalog = build_catalog(std::make_index_sequence<method_count>());
  return catalog;
}

}  // namespace rared::ipc
