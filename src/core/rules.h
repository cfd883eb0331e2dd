#pragma once
// The auto-sorting rule records shared with the application: a rule set, its
// rules, their conditions and targets, and the enumerations they use. Plain
// values; the tool checks their shape when reading and never evaluates them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/json_decl.h"
#include "core/origin.h"
#include "json/record.h"
#include "json/uuid.h"

namespace rared::core {

// A rule's priority class.
enum class Class : std::uint8_t { Target, Type, Name, Time, Custom };
inline constexpr std::array<std::string_view, 5> kClassNames = {"target", "type", "name", "time", "custom"};

// An item type category.
enum class TypeCategory : std::uint8_t {
  Programs,
  Folders,
  Documents,
  Images,
  Music,
  Video,
  Archives,
  Shortcuts,
  Installers
};
inline constexpr std::array<std::string_view, 9> kTypeCategoryNames = {
    "programs", "folders", "documents", "images", "music", "video", "archives", "shortcuts", "installers"};

// A text comparison.
enum class StrOp : std::uint8_t { Contains, NotContains, StartsWith, EndsWith, Is };
inline constexpr std::array<std::string_view, 5> kStrOpNames = {"contains", "notContains", "startsWith", "endsWith",
                                                                "is"};

// Where a rule files an item: the inbox, or a fence named by its id.
struct Target {
  enum class Kind : std::uint8_t { Inbox, Fence };
  Kind kind = Kind::Inbox;
  json::Uuid fence{};  // counts only for Kind::Fence

  static Target inbox() { return {}; }
  static Target fence_id(const json::Uuid& id) { return {Kind::Fence, id}; }
  friend bool operator==(const Target& a, const Target& b) {
    return a.kind == b.kind && (a.kind == Kind::Inbox || a.fence == b.fence);
  }
};
inline constexpr std::array<std::string_view, 2> kTargetNames = {"inbox", "fence"};

// One condition: a tagged union of 13 kinds, in this order.
struct Cond {
  struct Type {
    std::vector<TypeCategory> value;
    friend bool operator==(const Type&, const Type&) = default;
  };
  struct Ext {
    std::vector<std::string> value;
    friend bool operator==(const Ext&, const Ext&) = default;
  };
  struct ExactName {
    std::vector<std::string> value;
    friend bool operator==(const ExactName&, const ExactName&) = default;
  };
  struct Name {
    StrOp op = StrOp::Contains;
    std::string value;
    friend bool operator==(const Name&, const Name&) = default;
  };
  struct Glob {
    std::string value;
    friend bool operator==(const Glob&, const Glob&) = default;
  };
  struct ShortcutTarget {
    StrOp op = StrOp::Contains;
    std::string value;
    friend bool operator==(const ShortcutTarget&, const ShortcutTarget&) = default;
  };
  struct FoldersOnly {
    friend bool operator==(const FoldersOnly&, const FoldersOnly&) = default;
  };
  struct FilesOnly {
    friend bool operator==(const FilesOnly&, const FilesOnly&) = default;
  };
  struct SizeMb {
    std::optional<double> min;
    std::optional<double> max;
    friend bool operator==(const SizeMb&, const SizeMb&) = default;
  };
  struct CreatedTime {
    std::uint16_t from_min = 0;
    std::uint16_t to_min = 0;
    friend bool operator==(const CreatedTime&, const CreatedTime&) = default;
  };
  struct CreatedWeekday {
    std::vector<std::uint8_t> value;
    friend bool operator==(const CreatedWeekday&, const CreatedWeekday&) = default;
  };
  struct Origin {
    core::Origin value = core::Origin::UserDesktop;
    friend bool operator==(const Origin&, const Origin&) = default;
  };
  struct IdleDays {
    std::uint32_t min = 0;
    friend bool operator==(const IdleDays&, const IdleDays&) = default;
  };

  // The kind is the index of the alternative.
  enum class Kind : std::uint8_t {
    Type,
    Ext,
    ExactName,
    Name,
    Glob,
    ShortcutTarget,
    FoldersOnly,
    FilesOnly,
    SizeMb,
    CreatedTime,
    CreatedWeekday,
    Origin,
    IdleDays
  };

  std::variant<Type, Ext, ExactName, Name, Glob, ShortcutTarget, FoldersOnly, FilesOnly, SizeMb, CreatedTime,
               CreatedWeekday, Origin, IdleDays>
      v;

  Kind kind() const { return static_cast<Kind>(v.index()); }
  friend bool operator==(const Cond&, const Cond&) = default;
};

// The kinds that carry no operand.
template <class C>
inline constexpr bool is_unit_cond = std::is_same_v<C, Cond::FoldersOnly> || std::is_same_v<C, Cond::FilesOnly>;

// The tags of the kinds, by position.
inline constexpr std::array<std::string_view, 13> kCondTagNames = {
    "type",      "ext",    "exactName",   "name",           "glob",   "shortcutTarget", "foldersOnly",
    "filesOnly", "sizeMb", "createdTime", "createdWeekday", "origin", "idleDays"};

struct Rule {
  json::Uuid id{};
  std::string name;
  bool enabled = false;
  Target target;
  std::vector<Cond> all_of;  // all must hold; empty never matches
  Class priority_class = Class::Target;
  // The key of the quick-add template the rule came from; absent and empty differ.
  std::optional<std::string> template_;
  friend bool operator==(const Rule&, const Rule&) = default;
};

struct RuleSet {
  Target default_target;
  bool keep_updated = false;
  std::vector<Rule> list;  // evaluation order
  friend bool operator==(const RuleSet&, const RuleSet&) = default;
};

}  // namespace rared::core

// ---- JSON declarations ----
// RuleSet and Rule are records; the enumerations are name tables; Target and
// Cond have shapes of their own and hand-written codecs (rules_json.cpp).
// The operand records of the struct-like condition kinds are read only as
// objects; their names make the messages read "struct variant Cond::Name".
namespace rared::json {

RARED_CORE_ENUM(Class, static constexpr auto docs = core::variant_docs<core::Class>(
                           names, {{core::Class::Target, "Shortcut-target rules always evaluate first."}});)
RARED_CORE_ENUM(TypeCategory,
                static constexpr auto docs = core::variant_docs<core::TypeCategory>(
                    names, {{core::TypeCategory::Installers,
                             "Setup packages: `.msi`/`.msix`/`.appx` families and `.exe` files whose name says\n"
                             "setup/install. Listed after `Programs` in the enum but matched first when a rule using\n"
                             "it precedes the Programs rule (first match wins)."}});)
RARED_CORE_ENUM(StrOp)
// The tag of a condition; the texts are those of the kinds.
template <>
struct Enum<core::Cond::Kind> {
  using Kind = core::Cond::Kind;
  static constexpr std::string_view name = "CondTag";
  static constexpr const auto& names = core::kCondTagNames;
  static constexpr auto docs = core::variant_docs<Kind>(
      names, {{Kind::CreatedTime, "Minutes since midnight, local time; wraps past midnight when `from > to`."},
              {Kind::CreatedWeekday, "0 = Monday \xE2\x80\xA6 6 = Sunday."},
              {Kind::IdleDays,
               "Days since the item was last written or last opened from a fence, whichever is later,\n"
               "is at least `min`. Never matches when the age is unknown."}});
};

template <>
struct Record<core::Cond::Name> {
  static constexpr std::string_view name = "variant Cond::Name";
  static constexpr auto fields =
      std::make_tuple(field("op", &core::Cond::Name::op), field("value", &core::Cond::Name::value));
};
template <>
struct Record<core::Cond::ShortcutTarget> {
  static constexpr std::string_view name = "variant Cond::ShortcutTarget";
  static constexpr auto fields =
      std::make_tuple(field("op", &core::Cond::ShortcutTarget::op), field("value", &core::Cond::ShortcutTarget::value));
};
template <>
struct Record<core::Cond::SizeMb> {
  static constexpr std::string_view name = "variant Cond::SizeMb";
  // Both bounds are always written, null when absent.
  static constexpr auto fields =
      std::make_tuple(field("min", &core::Cond::SizeMb::min, Need::Optional).write_none_as_null(),
                      field("max", &core::Cond::SizeMb::max, Need::Optional).write_none_as_null());
};
template <>
struct Record<core::Cond::CreatedTime> {
  static constexpr std::string_view name = "variant Cond::CreatedTime";
  static constexpr auto fields = std::make_tuple(field("from_min", &core::Cond::CreatedTime::from_min),
                                                 field("to_min", &core::Cond::CreatedTime::to_min));
};
template <>
struct Record<core::Cond::IdleDays> {
  static constexpr std::string_view name = "variant Cond::IdleDays";
  static constexpr auto fields = std::make_tuple(field("min", &core::Cond::IdleDays::min));
};

RARED_CORE_CODEC(Target)
RARED_CORE_CODEC(Cond)

template <>
struct Record<core::Rule> {
  static constexpr std::string_view name = "Rule";
  static constexpr auto fields = std::make_tuple(
      field("id", &core::Rule::id), field("name", &core::Rule::name), field("enabled", &core::Rule::enabled),
      field("target", &core::Rule::target),
      field("allOf", &core::Rule::all_of, Need::Required, "All conditions must hold (AND)."),
      field("priorityClass", &core::Rule::priority_class),
      field("template", &core::Rule::template_, Need::Defaulted,
            "The \"\xE5\xBF\xAB\xE9\x80\x9F\xE6\xB7\xBB\xE5\x8A\xA0\" template this rule came from (see "
            "[`Template::key`]), so the template\nis offered once even after the user renames the rule."));
};
template <>
struct Record<core::RuleSet> {
  static constexpr std::string_view name = "RuleSet";
  static constexpr auto fields = std::make_tuple(
      field("defaultTarget", &core::RuleSet::default_target), field("keepUpdated", &core::RuleSet::keep_updated),
      field("list", &core::RuleSet::list, Need::Required,
            "Ordered; the first matching rule wins (after class ordering)."));
};

}  // namespace rared::json
