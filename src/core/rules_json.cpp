// The hand-written codecs of Target and Cond, and the entry points of reading.

#include <type_traits>
#include <utility>

#include "core/rules_reader.h"
#include "json/held.h"
#include "json/messages.h"

namespace rared::json {

using core::Cond;
using core::Target;

namespace {

// The expectation text used when a Cond value is neither an object nor an array, and when its
// array form is too short.
constexpr std::string_view kCondExpecting = "adjacently tagged enum Cond";

// ---- Cond operands ------------------------------------------------------------

// A condition of the given kind with a default operand.
template <std::size_t... I>
Cond make_cond(Cond::Kind kind, std::index_sequence<I...>) {
  // Exactly one fold term matches, the one whose alternative index equals the kind's numeric
  // value, and it emplaces that alternative default-constructed. A value outside the alternatives
  // emplaces nothing, and c keeps its default.
  Cond c;
  const auto k = static_cast<std::size_t>(kind);
  ((k == I ? (c.v.template emplace<I>(), 0) : 0), ...);
  return c;
}
Cond make_cond(Cond::Kind kind) {
  // The index sequence spans every alternative of Cond::v, so each kind gets a fold term.
  return make_cond(kind, std::make_index_sequence<std::variant_size_v<decltype(Cond::v)>>{});
}

// FoldersOnly gets its own text, and any other type gets the FilesOnly text.
template <class C>
constexpr std::string_view unit_variant_expecting =
    std::is_same_v<C, Cond::FoldersOnly> ? "unit variant Cond::FoldersOnly" : "unit variant Cond::FilesOnly";

// The operand read from the text, the kind being known.
template <class C>
bool read_operand(Reader& r, C& c) {
  // There are three operand shapes. Unit kinds take null, declared records take an object, and
  // every other kind wraps one member named value, read with that member's own codec.
  if constexpr (core::is_unit_cond<C>) {
    return r.read_null(unit_variant_expecting<C>);
  } else if constexpr (DeclaredRecord<C>) {
    // Struct variants are objects only; an array is a wrong type here.
    const int ch = r.peek_value();
    // A negative peek means the reader has already failed or ended.
    if (ch < 0) return false;
    if (ch != '{') return r.invalid_type(record_expecting<C>());
    return Codec<C>::read_object(r, c);
  } else {
    return Codec<decltype(c.value)>::read(r, c.value);
  }
}

// The operand decoded from a value held before the kind was known.
template <class C>
bool operand_from_held(const HeldText& v, C& c, std::string& error) {
  // Mirrors read_operand on a held value, but reports faults through the error string instead of
  // the reader.
  if constexpr (core::is_unit_cond<C>) {
    if (v.is_null()) return true;
    return value_error(error, invalid_type(describe_held(v), unit_variant_expecting<C>));
  } else if constexpr (DeclaredRecord<C>) {
    if (v.kind != HeldText::Kind::Object)
      return value_error(error, invalid_type(describe_held(v), record_expecting<C>()));
    return from_held(v, c, error);
  } else {
    return from_held(v, c.value, error);
  }
}

template <class C>
void write_operand(std::string& out, const C& c) {
  // There is no unit case, because Codec<Cond>::write calls this only for kinds that carry an
  // operand.
  if constexpr (DeclaredRecord<C>) {
    Codec<C>::write(out, c);
  } else {
    Codec<decltype(c.value)>::write(out, c.value);
  }
}

// False only for the unit kinds. It decides whether a missing value member is an error.
bool has_operand(const Cond& c) {
  return std::visit([](const auto& op) { return !core::is_unit_cond<std::decay_t<decltype(op)>>; }, c.v);
}

// {"cond": tag, "value": operand}, members in any order. A value that comes
// before its tag is held whole and decoded once the tag is known.
bool read_cond_object(Reader& r, Cond& out) {
  // kind starts as a placeholder until the cond member is read. held_pending marks a value member
  // that was stored in held because it came before the tag.
  bool have_tag = false;
  bool have_value = false;
  bool held_pending = false;
  Cond::Kind kind = Cond::Kind::Type;
  HeldText held;
  std::string_view key;
  // Keeps the key for on_value and rejects a second cond or value before its value is read.
  auto on_key = [&](std::string_view name) {
    key = name;
    if (key == "cond" && have_tag) return r.fail_in_object(duplicate_field("cond"));
    if (key == "value" && have_value) return r.fail_in_object(duplicate_field("value"));
    return true;
  };
  auto on_value = [&] {
    if (key == "cond") {
      if (!Codec<Cond::Kind>::read(r, kind)) return false;
      have_tag = true;
      // Replacing out with the kind's default alternative lets a held or later value fill the
      // right operand type.
      out = make_cond(kind);
      // Example: {"value": null, "cond": "foldersOnly"} holds null first, then decodes it here as
      // the unit operand.
      if (held_pending) {
        held_pending = false;
        const auto decode = [&](std::string& error) {
          return std::visit([&](auto& c) { return operand_from_held(held, c, error); }, out.v);
        };
        if (!check_read(r, decode)) return false;
      }
      return true;
    }
    if (key == "value") {
      have_value = true;
      // Once the tag is known, the operand is read straight from the stream; before that it is
      // held whole.
      if (have_tag) return std::visit([&](auto& c) { return read_operand(r, c); }, out.v);
      held_pending = true;
      return read_held(r, held);
    }
    // Unknown members are skipped.
    return r.skip_value();
  };
  if (!json::each_member(r, on_key, on_value)) return false;
  if (!have_tag) return r.fail(missing_field("cond"));
  // value may be absent only for unit kinds. A kind with an operand and no value member fails
  // here.
  if (!have_value && has_operand(out)) return r.fail(missing_field("value"));
  return true;
}

// [tag, operand]: exactly two elements; the operand of a unit kind is null.
bool read_cond_array(Reader& r, Cond& out) {
  // Element 0 must be a string tag. Element 1 is read against the alternative that element 0 made,
  // so the order is fixed.
  const auto read_at = [&](std::size_t i) {
    if (i == 1) return std::visit([&](auto& c) { return read_operand(r, c); }, out.v);
    if (r.peek() != '"') return r.invalid_type("variant identifier");
    Cond::Kind kind = Cond::Kind::Type;
    if (!Codec<Cond::Kind>::read(r, kind)) return false;
    out = make_cond(kind);
    return true;
  };
  const auto on_short = [&](std::size_t i) {
    // Consumes the bracket first so the failure is reported past the short array, with i as the
    // length.
    r.bump();  // the closing bracket
    return r.fail(invalid_length(i, kCondExpecting));
  };
  return json::each_fixed_element(r, 2, read_at, on_short);
}

}  // namespace

bool Codec<Target>::read(Reader& r, Target& out) {
  std::size_t index = 0;
  bool object_form = false;
  // read_variant_tag gives the name's index in kTargetNames and whether the name came as a
  // one-member object.
  if (!read_variant_tag(r, std::span<const std::string_view>(core::kTargetNames), index, object_form)) return false;
  const bool fence = index == static_cast<std::size_t>(Target::Kind::Fence);
  if (!object_form) {
    // The string "fence" names the variant without its id.
    if (fence) return r.fail(invalid_type("unit variant", "newtype variant"));
    // Every non-fence name read as a bare string becomes the inbox.
    out = Target::inbox();
    return true;
  }
  // In object form, fence carries a Uuid and the other name requires null, as in {"inbox": null}.
  if (fence) {
    Uuid id;
    if (!Codec<Uuid>::read(r, id)) return false;
    out = Target::fence_id(id);
  } else {
    if (!r.read_null("unit")) return false;
    out = Target::inbox();
  }
  // Closes the one-member object.
  return finish_variant(r);
}

void Codec<Target>::write(std::string& out, const Target& v) {
  // Inbox is written as a bare string. Every other kind is written as {"fence": id}.
  if (v.kind == Target::Kind::Inbox) {
    append_string(out, "inbox");
    return;
  }
  ObjectWriter w(out);
  Codec<Uuid>::write(w.key("fence"), v.fence);
  w.end();
}

bool Codec<Cond>::read(Reader& r, Cond& out) {
  const int c = r.peek_value();
  if (c < 0) return false;
  // The first character picks the form: an object with members in any order, or a two-element
  // array.
  if (c == '{') return read_cond_object(r, out);
  if (c == '[') return read_cond_array(r, out);
  return r.invalid_type(kCondExpecting);
}

void Codec<Cond>::write(std::string& out, const Cond& v) {
  // Always writes the object form, cond first and then value, with no value for unit kinds.
  // read_cond_object reads this back.
  ObjectWriter w(out);
  Codec<Cond::Kind>::write(w.key("cond"), v.kind());
  std::visit(
      [&](const auto& c) {
        if constexpr (!core::is_unit_cond<std::decay_t<decltype(c)>>) write_operand(w.key("value"), c);
      },
      v.v);
  w.end();
}

}  // namespace rared::json

namespace rared::core {

Result<RuleSet> parse_rule_set_json(std::string_view text) { return json::parse_json_as<RuleSet>(text); }

Result<std::vector<Cond>> parse_cond_list_json(std::string_view text) {
  return json::parse_json_as<std::vector<Cond>>(text);
}

}  // namespace rared::core
