// Reading a configuration document: the declared records go through the
// record machinery; the types with shapes of their own are read here.

#include <string>
#include <utility>
#include <vector>

#include "core/config_json.h"
#include "core/config_load.h"
#include "json/messages.h"

namespace rared::json {

using core::AssignedBy;
using core::DesktopSource;
using core::FolderSource;
using core::IconKey;
using core::ItemKey;
using core::ItemSourceSpec;
using core::U128;

namespace {

// The kinds of variant named in invalid-type messages, used when a variant's form does not fit
// what its data needs.
constexpr std::string_view kNewtypeVariant = "newtype variant";
constexpr std::string_view kStructVariant = "struct variant";
constexpr std::string_view kUnitVariant = "unit variant";

// Builds the message for a bare string naming a variant that carries data. The found kind is
// always a unit variant; expected is newtype or struct.
std::string unit_variant_error(std::string_view expected) { return invalid_type(kUnitVariant, expected); }

// ---- the item source: tagged by `kind` inside the object ------------------

constexpr std::array<std::string_view, 2> kSourceTags = {"desktop", "folder"};
// Both strings appear only in messages: the first when the value is neither an object nor an
// array, the second when the array form of a folder is empty.
constexpr std::string_view kSourceExpecting = "internally tagged enum ItemSourceSpec";
constexpr std::string_view kFolderExpectingLength = "struct variant ItemSourceSpec::Folder with 3 elements";

enum class SourceTag { Desktop, Folder };

// The folder field a held member sets: 0 path, 1 recursive, 2 filter, or none.
std::optional<std::size_t> folder_field_from_name(std::string_view key) {
  if (key == "path") return 0;
  if (key == "recursive") return 1;
  if (key == "filter") return 2;
  return std::nullopt;
}

// Callers pass only 0, 1 or 2; any other index falls to the default case and would set filter.
bool set_folder_field(FolderSource& f, std::size_t field, const Value& v, std::string& error) {
  switch (field) {
    case 0:
      return Codec<std::string>::from_value(v, f.path, error);
    case 1:
      return Codec<bool>::from_value(v, f.recursive, error);
    default:
      return Codec<std::optional<std::string>>::from_value(v, f.filter, error);
  }
}

// Members other than path, recursive and filter are skipped, so extra members are ignored rather
// than refused. For example, {"path":"x","mode":1} sets path only, while a second "path" fails as
// a duplicate field.
bool folder_from_members(const std::vector<std::pair<std::string, Value>>& held, FolderSource& out,
                         std::string& error) {
  bool seen[3] = {false, false, false};
  for (const auto& [key, v] : held) {
    auto field = folder_field_from_name(key);
    if (!field) continue;
    if (seen[*field]) return value_error(error, duplicate_field(key));
    seen[*field] = true;
    if (!set_folder_field(out, *field, v, error)) return false;
  }
  // Only path is required; recursive and filter keep the FolderSource defaults.
  if (!seen[0]) return value_error(error, missing_field("path"));
  return true;
}

// The array form is positional: [path], [path, recursive] or [path, recursive, filter]. With four
// elements, the first three are assigned before the length error is returned.
bool folder_from_elements(const std::vector<Value>& held, FolderSource& out, std::string& error) {
  if (held.empty()) return value_error(error, invalid_length(0, kFolderExpectingLength));
  for (std::size_t i = 0; i < held.size() && i < 3; ++i)
    if (!set_folder_field(out, i, held[i], error)) return false;
  if (held.size() > 3) return value_error(error, invalid_length(held.size(), "3 elements in sequence"));
  return true;
}

bool source_tag_from_name(std::string_view name, SourceTag& tag, std::string& error) {
  if (name == kSourceTags[0]) {
    tag = SourceTag::Desktop;
  } else if (name == kSourceTags[1]) {
    tag = SourceTag::Folder;
  } else {
    return value_error(error, unknown_variant(name, std::span<const std::string_view>(kSourceTags)));
  }
  return true;
}

// The value of the tag: a string naming the variant.
bool read_source_tag(Reader& r, SourceTag& tag) {
  // A negative peek returns false without adding a message; any value other than a string is an
  // invalid type.
  const int c = r.peek_value();
  if (c != '"') return c >= 0 && r.invalid_type("variant identifier");
  std::string_view name;
  return r.read_str(name) && check_read(r, [&](std::string& error) { return source_tag_from_name(name, tag, error); });
}

// ---- the file id: an unsigned 128-bit integer ------------------------------

bool is_digit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

// ---- Backdrop ----------------------------------------------------------------

bool Codec<core::Backdrop>::read(Reader& r, core::Backdrop& out) {
  std::size_t index = 0;
  bool object_form = false;
  if (!read_variant_tag(r, std::span<const std::string_view>(core::kBackdropAcceptedNames), index, object_form))
    return false;
  // The object form such as {"solid": null} is accepted as well as the bare string, and its value
  // must be null.
  if (object_form && !(r.read_null("unit") && finish_variant(r))) return false;
  out = core::Backdrop::Acrylic;  // every accepted name is the one material
  return true;
}

// Reading and then writing turns any accepted name into "acrylic".
void Codec<core::Backdrop>::write(std::string& out, const core::Backdrop&) { append_string(out, "acrylic"); }

// ---- AssignedBy: "user", {"rule": id} or "migration" -------------------------

bool Codec<AssignedBy>::read(Reader& r, AssignedBy& out) {
  std::size_t index = 0;
  bool object_form = false;
  if (!read_variant_tag(r, std::span<const std::string_view>(core::kAssignedByNames), index, object_form)) return false;
  // The index follows kAssignedByNames, which matches Kind's order, so the cast maps straight
  // across.
  out.kind = static_cast<AssignedBy::Kind>(index);
  const bool rule = out.kind == AssignedBy::Kind::Rule;
  // A bare "rule" has no id and fails as a unit variant where a newtype was expected; bare "user"
  // and "migration" succeed.
  if (!object_form) return rule ? r.fail(unit_variant_error(kNewtypeVariant)) : true;
  // In object form, Rule reads an id, and the other two need a null value, as in {"user": null}.
  if (rule ? !Codec<Uuid>::read(r, out.rule) : !r.read_null("unit")) return false;
  return finish_variant(r);
}

void Codec<AssignedBy>::write(std::string& out, const AssignedBy& v) {
  if (v.kind != AssignedBy::Kind::Rule) {
    append_string(out, core::kAssignedByNames[static_cast<std::size_t>(v.kind)]);
    return;
  }
  out += "{\"rule\":";
  Codec<Uuid>::write(out, v.rule);
  out += '}';
}

// ---- ItemKey: {"path": text} or {"pidl": text} -------------------------------

bool Codec<ItemKey>::read(Reader& r, ItemKey& out) {
  std::size_t index = 0;
  bool object_form = false;
  if (!read_variant_tag(r, std::span<const std::string_view>(core::kItemKeyNames), index, object_form)) return false;
  // Both kinds carry text, so the bare-string form is always refused.
  if (!object_form) return r.fail(unit_variant_error(kNewtypeVariant));
  out.kind = static_cast<ItemKey::Kind>(index);
  return r.read_string(out.text) && finish_variant(r);
}

void Codec<ItemKey>::write(std::string& out, const ItemKey& v) {
  out += '{';
  append_string(out, core::kItemKeyNames[static_cast<std::size_t>(v.kind)]);
  out += ':';
  append_string(out, v.text);
  out += '}';
}

// ---- IconKey: {"byExt": text} or {"byContent": {path, mtime}} ----------------

bool Codec<IconKey>::read(Reader& r, IconKey& out) {
  std::size_t index = 0;
  bool object_form = false;
  if (!read_variant_tag(r, std::span<const std::string_view>(core::kIconKeyNames), index, object_form)) return false;
  // The message names the expected form by index: byExt holds a string (newtype) and byContent
  // holds a record (struct).
  if (!object_form) return r.fail(unit_variant_error(index == 0 ? kNewtypeVariant : kStructVariant));
  if (index == 0) {
    std::string text;
    if (!r.read_string(text)) return false;
    out = std::move(text);
  } else {
    core::ByContent content;
    if (!Codec<core::ByContent>::read(r, content)) return false;
    out = std::move(content);
  }
  return finish_variant(r);
}

void Codec<IconKey>::write(std::string& out, const IconKey& v) {
  out += '{';
  if (const auto* ext = std::get_if<std::string>(&v)) {
    append_string(out, core::kIconKeyNames[0]);
    out += ':';
    append_string(out, *ext);
  } else {
    append_string(out, core::kIconKeyNames[1]);
    out += ':';
    Codec<core::ByContent>::write(out, std::get<core::ByContent>(v));
  }
  out += '}';
}

// ---- ItemSourceSpec ------------------------------------------------------------
// The members other than the tag are held until the tag is known; the variant
// is built from them after the closing bracket, so its faults point just after
// the whole value.

bool Codec<ItemSourceSpec>::read(Reader& r, ItemSourceSpec& out) {
  const int c = r.peek_value();
  if (c != '{' && c != '[') return c >= 0 && r.invalid_type(kSourceExpecting);

  std::optional<SourceTag> tag;
  auto read_tag = [&] {
    SourceTag t{};
    if (!read_source_tag(r, t)) return false;
    tag = t;
    return true;
  };
  std::vector<std::pair<std::string, Value>> members;
  std::vector<Value> elements;
  bool read = false;
  if (c == '{') {
    bool at_tag = false;
    read = each_member(
        r,
        [&](std::string_view key) {
          // kind may come at any position. Every other member is held as an untyped Value, because
          // which fields apply is known only once the tag has been read.
          at_tag = key == "kind";
          // The slot is added before the value is read, so the value callback below writes into
          // members.back().
          if (!at_tag) members.emplace_back(std::string(key), Value());
          // Passes unless this is a second kind, which fails at the key.
          return !(at_tag && tag) || r.fail_in_object(duplicate_field("kind"));
        },
        [&] { return at_tag ? read_tag() : r.read_value(members.back().second); });
  } else {
    // In array form the first element is the tag, and every later element is held for the folder's
    // positional fields, as in ["folder", "x", true].
    read = each_element(r, [&] { return tag ? r.read_value(elements.emplace_back()) : read_tag(); });
  }
  if (!read) return false;
  if (!tag) return r.fail(missing_field("kind"));
  if (*tag == SourceTag::Desktop) {
    // Desktop in array form takes no further elements. In object form its other members are
    // dropped without complaint, so {"kind":"desktop","path":"x"} reads as DesktopSource.
    if (!elements.empty()) return r.fail(invalid_length(elements.size(), "0 elements in sequence"));
    out = DesktopSource{};
    return true;
  }
  FolderSource folder;
  // c still tells which form was read, so members go through the named-field builder and elements
  // through the positional one.
  const bool built = check_read(r, [&](std::string& error) {
    return c == '{' ? folder_from_members(members, folder, error) : folder_from_elements(elements, folder, error);
  });
  if (!built) return false;
  out = std::move(folder);
  return true;
}

// Writes only the object form, with kind first and all three folder fields present, which reads
// back through folder_from_members.
void Codec<ItemSourceSpec>::write(std::string& out, const ItemSourceSpec& v) {
  if (std::holds_alternative<DesktopSource>(v)) {
    out += "{\"kind\":\"desktop\"}";
    return;
  }
  const auto& f = std::get<FolderSource>(v);
  out += "{\"kind\":\"folder\",\"path\":";
  append_string(out, f.path);
  out += ",\"recursive\":";
  append_bool(out, f.recursive);
  out += ",\"filter\":";
  Codec<std::optional<std::string>>::write(out, f.filter);
  out += '}';
}

// ---- The 128-bit file id ----------------------------------------------------
// Only digits count: no sign, fraction or exponent. A fraction or exponent
// after the digits is left for the enclosing record to refuse.

bool Codec<U128>::read(Reader& r, U128& out) {
  const int c = r.peek_value();
  if (c < 0) return false;
  const std::string_view text = r.text();
  // Returns -1 past the end, so the digit tests fail at end of input instead of reading out of
  // bounds.
  auto at = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : -1; };
  bool negative = false;
  // The sign is consumed and the digits are read in full, so "-5" fails as out of range after the
  // number rather than as an invalid number.
  if (c == '-') {
    negative = true;
    r.bump();
  }
  int first = at(r.offset());
  if (!is_digit(first)) {
    // Consumes the bad character, if there is one, so the error position lies after it.
    if (first >= 0) r.bump();
    return r.fail(syntax::kInvalidNumber);
  }
  r.bump();
  unsigned __int128 value = static_cast<unsigned>(first - '0');
  bool overflow = false;
  if (first == '0') {
    // A leading zero followed by another digit, as in "012", is refused; "0" alone reads as zero.
    if (is_digit(at(r.offset()))) return r.fail_peek(syntax::kInvalidNumber);
  } else {
    // The first 19 digits always fit a 64-bit word, which is quicker to
    // work in; the wide arithmetic and its overflow test wait for longer ids.
    std::uint64_t head = static_cast<unsigned>(first - '0');
    // Reads up to 19 digits in all. 9999999999999999999 is below 2^64, so head cannot overflow
    // here.
    for (int digits = 1; digits < 19 && is_digit(at(r.offset())); ++digits) {
      head = head * 10 + static_cast<unsigned>(at(r.offset()) - '0');
      r.bump();
    }
    value = head;
    // kMax is 2^128 - 1, whose last decimal digit is 5. So value * 10 + d overflows exactly when
    // value is above kMax / 10, or equal to it with d above 5.
    constexpr unsigned __int128 kMax = ~static_cast<unsigned __int128>(0);
    constexpr unsigned __int128 kMaxTenth = kMax / 10;
    constexpr unsigned kMaxLastDigit = static_cast<unsigned>(kMax % 10);
    while (is_digit(at(r.offset()))) {
      unsigned d = static_cast<unsigned>(at(r.offset()) - '0');
      r.bump();
      // Once overflow is set, the loop keeps consuming digits, so the error is reported after the
      // whole run of digits.
      if (overflow || value > kMaxTenth || (value == kMaxTenth && d > kMaxLastDigit)) {
        overflow = true;
        continue;
      }
      value = value * 10 + d;
    }
  }
  if (overflow || negative) return r.fail(syntax::kNumberOutOfRange);
  out.hi = static_cast<std::uint64_t>(value >> 64);
  out.lo = static_cast<std::uint64_t>(value);
  return true;
}

void Codec<U128>::write(std::string& out, const U128& v) {
  unsigned __int128 value = (static_cast<unsigned __int128>(v.hi) << 64) | v.lo;
  // 2^128 - 1 has 39 decimal digits, so 48 bytes always suffice. Digits come out lowest first and
  // are copied out in reverse, and the do-while still writes "0" for zero.
  char buf[48];
  std::size_t n = 0;
  do {
    buf[n++] = static_cast<char>('0' + static_cast<unsigned>(value % 10));
    value /= 10;
  } while (value != 0);
  while (n > 0) out += buf[--n];
}

}  // namespace rared::json

namespace rared::core {

// The member types with shapes of their own reach the Codec specializations above.
Result<Config, std::string> read_config_json(std::string_view text) { return json::parse_json_as<Config>(text); }

}  // namespace rared::core
