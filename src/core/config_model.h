/*
 * Declares the configuration as plain value records, nested down from Config: settings with their
 * sub-records, the item table keyed by id, layouts of fences with their geometry, view,
 * appearance, source and item references, the undo log of assignments, and named snapshots of
 * layouts. Each enum is paired with a name array that the JSON codecs index by the enum's value.
 * Every record but Config defaults operator==, so whole values compare member by member. The
 * records hold no checks of their own; limits such as fence size and inbox count are applied by
 * the load checks and by the lint.
 */
#pragma once
// The application's configuration file as plain records: settings, the item
// table, layouts of fences with their views and sources, the undo log and the
// snapshots. The tool only reads these (config check) and describes them
// (describe --schema); it never writes one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "core/rules.h"
#include "json/uuid.h"

namespace rared::core {

using json::Uuid;

// Hashes ItemTable keys. All sixteen bytes of the Uuid are read as two 64-bit words in native byte
// order, so hash values can differ between byte orders but stay consistent within a run.
struct UuidHash {
  std::size_t operator()(const Uuid& u) const noexcept {
    // The two halves as words, folded and mixed by multiplication: a few
    // operations, where a byte at a time took sixteen dependent steps (the
    // item table hashes every id again each time it grows). Ids that differ
    // only in a few bits, as counters do, still spread.
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    std::memcpy(&a, u.bytes.data(), 8);
    std::memcpy(&b, u.bytes.data() + 8, 8);
    // b is multiplied before the xor. A plain a ^ b would give 0 for every id whose two halves are
    // equal, and it would give the same value when the halves are swapped.
    std::uint64_t h = a ^ (b * 0x9E3779B97F4A7C15ull);
    // Each shift-xor folds the high half into the low half, so ids that differ only in their top
    // bits still differ in the low bits that pick a bucket.
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    return static_cast<std::size_t>(h);
  }
};

// A colour: red, green, blue.
using Rgb = std::array<std::uint8_t, 3>;

// An unsigned 128-bit integer (the file identity of an item).
struct U128 {
  // The value is hi * 2^64 + lo. The JSON codec reads and writes it as a single decimal integer of
  // up to 39 digits.
  std::uint64_t hi = 0;
  std::uint64_t lo = 0;
  friend bool operator==(const U128&, const U128&) = default;
};

// ---------------------------------------------------------------------------
// Enumerations. Each has its names in declaration order; the value is the index.

enum class Language : std::uint8_t { System, ZhCn, En, Ja, ZhTw, Ko, De, Fr, Es, PtBr, Ru };
// The sizes are written out, so an enumerator added without raising the size has no name, and
// indexing by its value runs past the end.
inline constexpr std::array<std::string_view, 11> kLanguageNames = {"system", "zh-CN", "en", "ja",    "zh-TW", "ko",
                                                                    "de",     "fr",    "es", "pt-BR", "ru"};

enum class ThemeSetting : std::uint8_t { FollowWindowsMode, FollowAppMode, Light, Dark };
inline constexpr std::array<std::string_view, 4> kThemeSettingNames = {"followWindowsMode", "followAppMode", "light",
                                                                       "dark"};

enum class ThemeStyle : std::uint8_t { Fluent, LiquidGlass };
inline constexpr std::array<std::string_view, 2> kThemeStyleNames = {"fluent", "liquidGlass"};

enum class TitleAlign : std::uint8_t { Left, Center, Right };
inline constexpr std::array<std::string_view, 3> kTitleAlignNames = {"left", "center", "right"};

enum class ShowDesktopSetting : std::uint8_t { KeepVisible, HideWithDesktop };
inline constexpr std::array<std::string_view, 2> kShowDesktopSettingNames = {"keepVisible", "hideWithDesktop"};

enum class ZOrderSetting : std::uint8_t { InsertAboveHost, HwndBottom };
inline constexpr std::array<std::string_view, 2> kZOrderSettingNames = {"insertAboveHost", "hwndBottom"};

enum class PeekHotkey : std::uint8_t { WinSpace, CtrlAltSpace, WinShiftSpace };
inline constexpr std::array<std::string_view, 3> kPeekHotkeyNames = {"winSpace", "ctrlAltSpace", "winShiftSpace"};

enum class QuickHideScope : std::uint8_t { All, LooseOnly, FencesOnly };
inline constexpr std::array<std::string_view, 3> kQuickHideScopeNames = {"all", "looseOnly", "fencesOnly"};

// The glass material. Only one remains; the two older names still read as it.
enum class Backdrop : std::uint8_t { Acrylic };
// Three names map to one enumerator. The reader turns index 0, 1 or 2 into Acrylic and the writer
// always emits "acrylic", so unlike the other arrays this one is not indexed by the enum value.
inline constexpr std::array<std::string_view, 3> kBackdropAcceptedNames = {"acrylic", "micaLike", "solid"};

enum class TitleSize : std::uint8_t { Small, Normal, Large, ExtraLarge };
inline constexpr std::array<std::string_view, 4> kTitleSizeNames = {"small", "normal", "large", "extraLarge"};

enum class SortMode : std::uint8_t { Manual, Name, Type, Date, Size, OpenCount };
inline constexpr std::array<std::string_view, 6> kSortModeNames = {"manual", "name", "type",
                                                                   "date",   "size", "openCount"};

enum class ViewLayout : std::uint8_t { Icons, List, Details };
inline constexpr std::array<std::string_view, 3> kViewLayoutNames = {"icons", "list", "details"};

enum class Spacing : std::uint8_t { Compact, Normal, Loose };
inline constexpr std::array<std::string_view, 3> kSpacingNames = {"compact", "normal", "loose"};

enum class FenceKind : std::uint8_t { Virtual, Inbox, FolderPortal };
inline constexpr std::array<std::string_view, 3> kFenceKindNames = {"virtual", "inbox", "folderPortal"};

enum class Anchor : std::uint8_t {
  LeftTop,
  LeftBottom,
  LeftVCenter,
  RightTop,
  RightBottom,
  RightVCenter,
  HCenterTop,
  HCenterBottom,
  Center
};
inline constexpr std::array<std::string_view, 9> kAnchorNames = {"leftTop",    "leftBottom",    "leftVCenter",
                                                                 "rightTop",   "rightBottom",   "rightVCenter",
                                                                 "hCenterTop", "hCenterBottom", "center"};

// ---------------------------------------------------------------------------
// Settings and their sub-records.

struct QuickHideSettings {
  bool enabled = true;
  QuickHideScope scope = QuickHideScope::All;
  bool always_show_at_startup = true;
  std::uint32_t delay_ms = 300;
  std::uint32_t auto_hide_idle_sec = 0;
  bool auto_show_on_use = true;
  std::vector<std::string> wallpaper_engine_class_whitelist;
  friend bool operator==(const QuickHideSettings&, const QuickHideSettings&) = default;
};

struct RollUpSettings {
  bool double_click_title = true;
  bool auto_on_screen_edge = true;
  bool hover_peek = true;
  std::uint32_t hover_open_ms = 400;
  std::uint32_t close_grace_ms = 400;
  bool click_to_expand = false;
  bool title_on_hover = false;
  bool hide_inactive_scrollbar = false;
  bool push_neighbors = true;
  bool switch_tab_on_hover = false;
  friend bool operator==(const RollUpSettings&, const RollUpSettings&) = default;
};

struct SnappingSettings {
  bool enabled = false;
  std::int32_t gap_px = 0;
  bool size_to_cells = false;
  bool guide_lines = false;
  friend bool operator==(const SnappingSettings&, const SnappingSettings&) = default;
};

// Defaults are the record's value when `peek` is absent from the settings.
struct PeekSettings {
  bool enabled = true;
  bool dim = true;
  PeekHotkey hotkey = PeekHotkey::CtrlAltSpace;
  friend bool operator==(const PeekSettings&, const PeekSettings&) = default;
};

// Defaults are the record's value when `icons` is absent from the settings.
struct IconSettings {
  std::optional<Rgb> tint_rgb;
  float tint_strength = 0.6f;
  bool chameleon = false;
  friend bool operator==(const IconSettings&, const IconSettings&) = default;
};

struct Settings {
  Language language = Language::ZhCn;
  Backdrop backdrop = Backdrop::Acrylic;
  ThemeSetting theme = ThemeSetting::FollowWindowsMode;
  ThemeStyle theme_style = ThemeStyle::Fluent;
  TitleAlign title_align = TitleAlign::Left;
  std::uint32_t icon_size = 0;
  QuickHideSettings quick_hide;
  RollUpSettings roll_up;
  ShowDesktopSetting show_desktop = ShowDesktopSetting::KeepVisible;
  bool hide_real_icons = false;
  bool show_real_icons_when_fences_hidden = false;
  SnappingSettings snapping;
  ZOrderSetting zorder = ZOrderSetting::InsertAboveHost;
  bool autostart = false;
  bool telemetry = false;
  PeekSettings peek;
  IconSettings icons;
  std::optional<std::string> desktop_path;
  friend bool operator==(const Settings&, const Settings&) = default;
};

// ---------------------------------------------------------------------------
// Fences.

struct NormGeometry {
  // Load refuses a fence unless x, y, w and h are all finite and w and h lie in [1, 8192]; work_w
  // and work_h are not checked.
  std::string monitor;
  float x = 0, y = 0, w = 0, h = 0;
  float work_w = 0, work_h = 0;
  Anchor anchor = Anchor::LeftTop;
  friend bool operator==(const NormGeometry&, const NormGeometry&) = default;
};

struct AppearanceOverride {
  std::optional<Rgb> tint_rgb;
  // When present, load accepts exactly 0 or a value from 0.2 to 2; 0.1 or 2.5 makes the whole file
  // fail.
  std::optional<float> opacity;
  // Reading accepts any of the three backdrop names here, and all of them become Acrylic.
  std::optional<Backdrop> backdrop;
  std::optional<Rgb> title_rgb;
  std::optional<TitleSize> title_size;
  std::optional<bool> title_on_hover;
  bool tint_title_only = false;
  std::optional<Rgb> tab_rgb;
  friend bool operator==(const AppearanceOverride&, const AppearanceOverride&) = default;
};

struct FenceView {
  std::uint32_t icon_size = 0;
  SortMode sort = SortMode::Manual;
  std::uint8_t label_lines = 0;
  bool auto_height = false;
  bool reverse = false;
  ViewLayout layout = ViewLayout::Icons;
  Spacing spacing = Spacing::Normal;
  std::optional<std::array<float, 3>> column_widths;
  std::optional<std::array<bool, 3>> columns_visible;
  bool group_by_date = false;
  friend bool operator==(const FenceView&, const FenceView&) = default;
};

struct DesktopSource {
  friend bool operator==(const DesktopSource&, const DesktopSource&) = default;
};
struct FolderSource {
  // The only required member when read; recursive and filter keep these defaults when they are
  // absent.
  std::string path;
  bool recursive = false;
  std::optional<std::string> filter;
  friend bool operator==(const FolderSource&, const FolderSource&) = default;
};
// Where a fence's items come from; tagged by `kind` inside the JSON object.
using ItemSourceSpec = std::variant<DesktopSource, FolderSource>;

// Who filed an item into a fence; `rule` counts only for AssignedBy::Kind::Rule.
struct AssignedBy {
  // The order matches kAssignedByNames. In JSON, User and Migration are bare strings and Rule is
  // the object {"rule": id}.
  enum class Kind : std::uint8_t { User, Rule, Migration };
  Kind kind = Kind::User;
  Uuid rule{};
  friend bool operator==(const AssignedBy&, const AssignedBy&) = default;
};
inline constexpr std::array<std::string_view, 3> kAssignedByNames = {"user", "rule", "migration"};

struct ItemRef {
  Uuid item_id{};
  std::optional<std::uint32_t> manual_index;
  AssignedBy assigned_by;
  friend bool operator==(const ItemRef&, const ItemRef&) = default;
};

struct Fence {
  Uuid id{};
  std::string title;
  // Load refuses a layout with more than one Inbox fence; the other kinds may repeat freely.
  FenceKind kind = FenceKind::Virtual;
  // In JSON the desktop source is {"kind":"desktop"}, and the folder source adds path, recursive
  // and filter.
  ItemSourceSpec source;
  NormGeometry geometry;
  bool rolled_up = false;
  float expanded_h = 0;
  FenceView view;
  std::optional<AppearanceOverride> appearance;
  bool exclude_from_quick_hide = false;
  bool locked = false;
  // Load does not check this reference; the lint reports tab host problems.
  std::optional<Uuid> tab_host;
  std::optional<Uuid> active_tab;
  std::vector<Uuid> tab_order;
  bool portal_navigate = true;
  bool hide_title_icon = false;
  bool hide_when_empty = false;
  std::vector<ItemRef> items;
  friend bool operator==(const Fence&, const Fence&) = default;
};

// ---------------------------------------------------------------------------
// Layouts.

struct MonitorIdentity {
  std::string device_path;
  std::string gdi_name;
  std::array<float, 2> work_dip{};
  std::uint32_t dpi = 0;
  std::array<std::int32_t, 2> screen_px{};
  friend bool operator==(const MonitorIdentity&, const MonitorIdentity&) = default;
};

struct Layout {
  std::vector<MonitorIdentity> fingerprint;
  // A layout may hold at most kMaxFencesPerLayout (64) fences; a 65th makes load refuse the whole
  // file.
  std::vector<Fence> fences;
  // pick_shown_layout compares these values. With the values 3, 7, 7 the third layout wins, and 0
  // is never picked.
  std::uint64_t shown = 0;
  friend bool operator==(const Layout&, const Layout&) = default;
};

// ---------------------------------------------------------------------------
// Items.

struct ItemKey {
  // The order matches kItemKeyNames. JSON always uses the object form {"path": text} or {"pidl":
  // text}, and a bare name is refused.
  enum class Kind : std::uint8_t { Path, Pidl };
  Kind kind = Kind::Path;
  std::string text;
  friend bool operator==(const ItemKey&, const ItemKey&) = default;
};
inline constexpr std::array<std::string_view, 2> kItemKeyNames = {"path", "pidl"};

struct ByContent {
  std::string path;
  std::int64_t mtime = 0;
  friend bool operator==(const ByContent&, const ByContent&) = default;
};
// The icon cache key: shared by extension (a text) or specific to one file.
using IconKey = std::variant<std::string, ByContent>;
// The order matches the IconKey alternatives: index 0 is the string (byExt) and index 1 is
// ByContent (byContent).
inline constexpr std::array<std::string_view, 2> kIconKeyNames = {"byExt", "byContent"};

struct Item {
  Uuid id{};
  ItemKey key;
  Origin origin = Origin::UserDesktop;
  std::string display_name;
  // Written and read as one unsigned decimal integer; a sign, a leading zero or a value above
  // 2^128 - 1 is refused.
  std::optional<U128> file_id;
  std::int64_t mtime = 0;
  bool is_folder = false;
  std::uint32_t attrs = 0;
  IconKey icon_key;
  std::optional<std::int64_t> orphaned_since;
  std::uint64_t size = 0;
  std::uint32_t open_count = 0;
  std::optional<std::int64_t> last_opened;
  friend bool operator==(const Item&, const Item&) = default;
};

using ItemTable = std::unordered_map<Uuid, Item, UuidHash>;

// ---------------------------------------------------------------------------
// The document.

struct Assignment {
  std::int64_t ts = 0;
  Uuid item_id{};
  std::optional<Uuid> from;
  Uuid to{};
  std::optional<Uuid> rule_id;
  friend bool operator==(const Assignment&, const Assignment&) = default;
};

struct Snapshot {
  Uuid id{};
  std::string name;
  std::int64_t ts = 0;
  std::vector<Layout> layouts;
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

struct Config {
  std::optional<std::string> schema;  // the `$schema` member
  // Load accepts only 1.
  std::uint32_t schema_version = 0;
  Settings settings;
  ItemTable items;
  std::vector<Layout> layouts;
  RuleSet rules;
  std::vector<Assignment> undo_log;
  // The lint checks this count against kMaxSnapshots (20).
  std::vector<Snapshot> snapshots;
};

}  // namespace rared::core
