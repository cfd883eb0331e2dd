#pragma once
// The auto-sorting rule records shared with the application: a rule set, its
// rules, their conditions and targets, and the enumerations they use. Plain
// values; the tool checks their shape when reading and never evaluates them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/origin.h"
#include "json/uuid.h"

namespace rared::core {

// A rule's priority class.
enum class Class : std::uint8_t { Target, Type, Name, Time, Custom };
inline constexpr std::array<std::string_view, 5> kClassNames = {"target", "type", "name", "time", "custom"};

// An item type category.
enum class TypeCategory : std::uint8_t {
  Programs, Folders, Documents, Images, Music, Video, Archives, Shortcuts, Installers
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
    Type, Ext, ExactName, Name, Glob, ShortcutTarget, FoldersOnly, FilesOnly, SizeMb, CreatedTime, CreatedWeekday,
    Origin, IdleDays
  };

  std::variant<Type, Ext, ExactName, Name, Glob, ShortcutTarget, FoldersOnly, FilesOnly, SizeMb, CreatedTime,
               CreatedWeekday, Origin, IdleDays>
      v;

  Kind kind() const { return static_cast<Kind>(v.index()); }
  friend bool operator==(const Cond&, const Cond&) = default;
};
// The tags of the kinds, by position.
inline constexpr std::array<std::string_view, 13> kCondTagNames = {
    "type", "ext", "exactName", "name", "glob", "shortcutTarget", "foldersOnly", "filesOnly", "sizeMb",
    "createdTime", "createdWeekday", "origin", "idleDays"};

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

// Name lookups by exact match; an unknown name fails with the unknown-variant
// message listing the whole table.
Result<Class> priority_class_from_name(std::string_view name);
Result<TypeCategory> type_category_from_name(std::string_view name);
Result<StrOp> str_op_from_name(std::string_view name);
Result<Cond::Kind> cond_tag_from_name(std::string_view name);

std::string_view class_name(Class c);
std::string_view type_category_name(TypeCategory t);
std::string_view str_op_name(StrOp op);
std::string_view cond_tag_name(Cond::Kind k);

}  // namespace rared::core
