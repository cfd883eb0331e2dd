/*
 * Declares how each configuration record maps to JSON. For each record, a Record specialisation
 * gives the record's name, optional doc text and a tuple of field descriptors. Each descriptor
 * binds a JSON member name to a member pointer, with an optional Need and doc text. The
 * enumeration and codec macros bring the remaining types into the same json layer, and the
 * SchemaOf specialisations cover the item table and the 128-bit id. The records nest under Config
 * at the end: settings, layouts of fences with their item references, the item table, rules, the
 * undo log and snapshots.
 */
#pragma once
// The JSON declarations of the configuration records: one field table per
// record and one name table per enumeration drive both the readers and the
// JSON Schemas. Types with a shape of their own have hand-written codecs
// (config_read.cpp): the glass material (three accepted names, one value), the
// membership's `assignedBy`, the item's `key` and `iconKey`, the internally
// tagged item source and the 128-bit file id.

#include <array>
#include <string>
#include <string_view>
#include <tuple>

#include "core/config_model.h"
#include "core/json_decl.h"
#include "core/origin.h"
#include "core/rules.h"
#include "json/reader.h"
#include "json/record.h"
#include "json/schema.h"
#include "json/value.h"

namespace rared::json {

// ---- Enumerations ----

RARED_CORE_ENUM(Language)
RARED_CORE_ENUM(ThemeSetting)
RARED_CORE_ENUM(ThemeStyle)
RARED_CORE_ENUM(TitleAlign, static constexpr std::string_view doc =
                                "Title position in the title row. The chevron zone on the right stays\n"
                                "clear whichever is chosen.";)
RARED_CORE_ENUM(ShowDesktopSetting)
RARED_CORE_ENUM(ZOrderSetting)
RARED_CORE_ENUM(PeekHotkey,
                static constexpr std::string_view doc =
                    "Peek hotkey choices. Windows reserves Win+Space (and\n"
                    "Win+Shift/Ctrl+Space) for the input-language switcher whenever more than one keyboard\n"
                    "layout is installed, so Ctrl+Alt+Space is the default and the others are offered.";)
RARED_CORE_ENUM(QuickHideScope)
RARED_CORE_ENUM(TitleSize)
RARED_CORE_ENUM(SortMode, static constexpr auto docs = core::variant_docs<core::SortMode>(
                              names, {{core::SortMode::OpenCount, "Most-opened first (launch count kept per item)."}});)
RARED_CORE_ENUM(
    ViewLayout,
    static constexpr std::array<std::string_view, 3> docs =
        {"Icon grid with labels underneath.", "Compact rows: small icon + name.",
         "Rows with sortable columns: \xE5\x90\x8D\xE7\xA7\xB0 / \xE4\xBF\xAE\xE6\x94\xB9\xE6\x97\xA5\xE6\x9C\x9F / "
         "\xE7\xB1\xBB\xE5\x9E\x8B / \xE5\xA4\xA7\xE5\xB0\x8F."};
    static constexpr std::string_view doc = "How a fence lays out its items.";)
RARED_CORE_ENUM(Spacing, static constexpr std::string_view doc = "Distance between icons in the grid.";)
RARED_CORE_ENUM(FenceKind,
                static constexpr auto docs = core::variant_docs<core::FenceKind>(
                    names, {{core::FenceKind::Inbox,
                             "The system \"\xE6\xA1\x8C\xE9\x9D\xA2\" fence that receives everything unassigned. "
                             "Exactly one per layout."}});)
RARED_CORE_ENUM(Anchor)

// ---- Hand-written codecs ----

RARED_CORE_CODEC(Backdrop)
RARED_CORE_CODEC(AssignedBy)
RARED_CORE_CODEC(ItemKey)
RARED_CORE_CODEC(IconKey)
RARED_CORE_CODEC(ItemSourceSpec)
RARED_CORE_CODEC(U128)

// ---- Settings ----

template <>
struct Record<core::QuickHideSettings> {
  using T = core::QuickHideSettings;
  // The record's name as messages call it; the ByContent record further down sets a longer name
  // for that reason.
  static constexpr std::string_view name = "QuickHideSettings";
  // All seven fields are Need::Defaulted. The unpublished list below names six of them, so enabled
  // is the only member of this record that the schema shows.
  static constexpr auto fields =
      std::make_tuple(field("enabled", &T::enabled, Need::Defaulted), field("scope", &T::scope, Need::Defaulted),
                      field("alwaysShowAtStartup", &T::always_show_at_startup, Need::Defaulted),
                      field("delayMs", &T::delay_ms, Need::Defaulted),
                      field("autoHideIdleSec", &T::auto_hide_idle_sec, Need::Defaulted),
                      field("autoShowOnUse", &T::auto_show_on_use, Need::Defaulted),
                      field("wallpaperEngineClassWhitelist", &T::wallpaper_engine_class_whitelist, Need::Defaulted));
  // Read and kept, but not published in the schema.
  static constexpr std::array<std::string_view, 6> unpublished = {
      "scope", "alwaysShowAtStartup", "delayMs", "autoHideIdleSec", "autoShowOnUse", "wallpaperEngineClassWhitelist"};
};

// Ten fields, four of which the unpublished list keeps out of the schema. Of the six published
// ones, every one but hoverPeek carries its own doc text.
template <>
struct Record<core::RollUpSettings> {
  using T = core::RollUpSettings;
  static constexpr std::string_view name = "RollUpSettings";
  // The precedence that the clickToExpand and titleOnHover docs describe exists in this table only
  // as text. titleOnHover here and AppearanceOverride's titleOnHover name each other in their
  // docs, so renaming either JSON name means editing the other's doc too.
  static constexpr auto fields = std::make_tuple(
      field("doubleClickTitle", &T::double_click_title, Need::Defaulted),
      field("autoOnScreenEdge", &T::auto_on_screen_edge, Need::Defaulted),
      field("hoverPeek", &T::hover_peek, Need::Defaulted), field("hoverOpenMs", &T::hover_open_ms, Need::Defaulted),
      field("closeGraceMs", &T::close_grace_ms, Need::Defaulted),
      field("clickToExpand", &T::click_to_expand, Need::Defaulted,
            "A rolled fence expands on a single title click instead of on hover. Hover peek is ignored while this "
            "is on."),
      field("titleOnHover", &T::title_on_hover, Need::Defaulted,
            "Draw the title (and tabs) only while the mouse is over the fence; a fence's\n"
            "`appearance.titleOnHover` overrides it."),
      field("hideInactiveScrollbar", &T::hide_inactive_scrollbar, Need::Defaulted,
            "Show the scrollbar only while the mouse is inside the fence or right after scrolling."),
      field("pushNeighbors", &T::push_neighbors, Need::Defaulted,
            "While a fence is expanded (a click or a hover peek), the fences stacked below it slide down\n"
            "out of its way and slide back when it rolls up. The saved positions stay where they were."),
      field("switchTabOnHover", &T::switch_tab_on_hover, Need::Defaulted,
            "Resting the pointer on a tab of a tabbed fence for the hover delay switches to it, as a\n"
            "click would."));
  // The declared size has to follow the entries. A fifth name needs the size raised to 5, because
  // more initializers than the size do not compile.
  static constexpr std::array<std::string_view, 4> unpublished = {"doubleClickTitle", "autoOnScreenEdge", "hoverOpenMs",
                                                                  "closeGraceMs"};
};

// Unlike the other settings records, every one of its four fields is Need::Required and carries
// doc text.
template <>
struct Record<core::SnappingSettings> {
  using T = core::SnappingSettings;
  static constexpr std::string_view name = "SnappingSettings";
  // gapPx is in DIPs, the same unit that NormGeometry and a fence's expandedH use further down.
  static constexpr auto fields = std::make_tuple(
      field("enabled", &T::enabled, Need::Required,
            "Dragged fences snap to other fences, the screen edges and the screen's centre lines\n(Alt held: free)."),
      field("gapPx", &T::gap_px, Need::Required,
            "Gap, in DIPs, fences keep to each other and the screen edges while snapping."),
      field("sizeToCells", &T::size_to_cells, Need::Required, "Resizing keeps whole icon columns and rows."),
      field("guideLines", &T::guide_lines, Need::Required,
            "While snapping, guide lines along the edges a dragged or resized fence lines up with\n"
            "and the screen centre lines it snapped to."));
};

// Only dim is given a Need here; enabled and hotkey take whatever field() uses when none is
// passed. The reasons behind the hotkey's choices and its default are in PeekHotkey's doc above.
template <>
struct Record<core::PeekSettings> {
  using T = core::PeekSettings;
  static constexpr std::string_view name = "PeekSettings";
  static constexpr auto fields =
      std::make_tuple(field("enabled", &T::enabled),
                      field("dim", &T::dim, Need::Required, "Dim everything behind the fences while peeking."),
                      field("hotkey", &T::hotkey));
};

// One of five records in this file with doc text of the record itself, beside NormGeometry,
// MonitorIdentity, Layout and Snapshot.
template <>
struct Record<core::IconSettings> {
  using T = core::IconSettings;
  static constexpr std::string_view name = "IconSettings";
  static constexpr std::string_view doc = "Global icon rendering tweaks.";
  // tintStrength is documented as 0..1, but that range exists here only in the text; the
  // descriptor sets no bound. tintRgb is the only member of this record chained with
  // write_none_as_null().
  static constexpr auto fields = std::make_tuple(
      field("tintRgb", &T::tint_rgb, Need::Optional, "Colourise every icon toward this colour.").write_none_as_null(),
      field("tintStrength", &T::tint_strength, Need::Required, "0..1 \xE2\x80\x94 how far toward the tint."),
      field("chameleon", &T::chameleon, Need::Required,
            "Chameleon: icons desaturate and fade so they blend with the backdrop."));
};

// The largest settings record, with eighteen fields, two of which are listed as unpublished.
template <>
struct Record<core::Settings> {
  using T = core::Settings;
  static constexpr std::string_view name = "Settings";
  // Ten fields pass no Need (backdrop, theme, iconSize, quickHide, rollUp, showDesktop,
  // hideRealIcons, snapping, zorder, autostart). The other eight are Defaulted, and desktopPath
  // alone of them chains write_none_as_null(). The nested quickHide, rollUp, snapping, peek and
  // icons members take their shapes from the records above.
  static constexpr auto fields = std::make_tuple(
      field("language", &T::language, Need::Defaulted), field("backdrop", &T::backdrop), field("theme", &T::theme),
      field("themeStyle", &T::theme_style, Need::Defaulted,
            "Material style is independent of the light/dark preference."),
      field("titleAlign", &T::title_align, Need::Defaulted,
            "Where every fence's title (or tab strip) sits in its title row."),
      field("iconSize", &T::icon_size), field("quickHide", &T::quick_hide), field("rollUp", &T::roll_up),
      field("showDesktop", &T::show_desktop), field("hideRealIcons", &T::hide_real_icons),
      field("showRealIconsWhenFencesHidden", &T::show_real_icons_when_fences_hidden, Need::Defaulted),
      field("snapping", &T::snapping), field("zorder", &T::zorder), field("autostart", &T::autostart),
      field("telemetry", &T::telemetry, Need::Defaulted),
      field("peek", &T::peek, Need::Defaulted, "a hotkey floats every fence above the current windows."),
      field("icons", &T::icons, Need::Defaulted),
      field("desktopPath", &T::desktop_path, Need::Defaulted,
            "The user's Desktop folder as last seen, so a moved desktop (OneDrive, another drive) can\n"
            "have its item records re-pointed instead of orphaned.")
          .write_none_as_null());
  // Entries repeat the JSON names from fields, not the C++ member names. For telemetry the two are
  // the same, but showRealIconsWhenFencesHidden differs from show_real_icons_when_fences_hidden.
  static constexpr std::array<std::string_view, 2> unpublished = {"showRealIconsWhenFencesHidden", "telemetry"};
};

// ---- Fences ----

template <>
struct Record<core::NormGeometry> {
  using T = core::NormGeometry;
  static constexpr std::string_view name = "NormGeometry";
  static constexpr std::string_view doc =
      "Fence geometry relative to a monitor's work area, in DIPs (plan \xC2\xA7"
      "7.4).";
  // x, y, w and h are kept beside workW and workH, the work-area size of the monitor they are
  // relative to, and the anchor. All eight fields take field()'s default Need.
  static constexpr auto fields = std::make_tuple(field("monitor", &T::monitor), field("x", &T::x), field("y", &T::y),
                                                 field("w", &T::w), field("h", &T::h), field("workW", &T::work_w),
                                                 field("workH", &T::work_h), field("anchor", &T::anchor));
};

// Per-fence appearance. Fence's appearance member is Defaulted and chains write_none_as_null(), so
// a fence may carry no override at all.
template <>
struct Record<core::AppearanceOverride> {
  using T = core::AppearanceOverride;
  static constexpr std::string_view name = "AppearanceOverride";
  // tintRgb, opacity and backdrop are Optional and do not chain write_none_as_null(). titleRgb,
  // titleSize, titleOnHover and tabRgb are Defaulted and do chain it, while tintTitleOnly is
  // Defaulted without it. Keep that split in mind when adding a member.
  static constexpr auto fields = std::make_tuple(
      field("tintRgb", &T::tint_rgb, Need::Optional, "Colour wash over the glass."),
      field(
          "opacity", &T::opacity, Need::Optional,
          "Glass opacity multiplier (None = 1): 0.55 \xE6\x9B\xB4\xE9\x80\x8F\xE6\x98\x8E, 1.6 "
          "\xE6\x9B\xB4\xE5\x8E\x9A\xE5\xAE\x9E, 0 \xE5\x85\xA8\xE9\x80\x8F\xE6\x98\x8E \xE2\x80\x94 no plate at all\n"
          "until the pointer is over the fence."),
      field("backdrop", &T::backdrop, Need::Optional),
      field("titleRgb", &T::title_rgb, Need::Defaulted, "Title text colour (None = theme text colour).")
          .write_none_as_null(),
      field("titleSize", &T::title_size, Need::Defaulted).write_none_as_null(),
      field("titleOnHover", &T::title_on_hover, Need::Defaulted,
            "The title row folds away until the pointer is over the fence (None = the global\n`rollUp.titleOnHover`).")
          .write_none_as_null(),
      field("tintTitleOnly", &T::tint_title_only, Need::Defaulted,
            "The tint washes only the title row instead of the whole glass."),
      field("tabRgb", &T::tab_rgb, Need::Defaulted, "This fence's bar in a tab strip (None = its tint).")
          .write_none_as_null());
};

template <>
struct Record<core::FenceView> {
  using T = core::FenceView;
  static constexpr std::string_view name = "FenceView";
  // The groupByDate doc says it implies sort == Date, yet nothing in this table links the two
  // fields. columnWidths and columnsVisible both refer to the same three details columns, so
  // changing the column set means editing both docs.
  static constexpr auto fields = std::make_tuple(
      field("iconSize", &T::icon_size), field("sort", &T::sort), field("labelLines", &T::label_lines),
      field("autoHeight", &T::auto_height), field("reverse", &T::reverse, Need::Defaulted, "Reverse the sort order."),
      field("layout", &T::layout, Need::Defaulted), field("spacing", &T::spacing, Need::Defaulted),
      field("columnWidths", &T::column_widths, Need::Defaulted,
            "Details view column widths (\xE4\xBF\xAE\xE6\x94\xB9\xE6\x97\xA5\xE6\x9C\x9F, \xE7\xB1\xBB\xE5\x9E\x8B, "
            "\xE5\xA4\xA7\xE5\xB0\x8F) in DIPs; None = defaults.")
          .write_none_as_null(),
      field("columnsVisible", &T::columns_visible, Need::Defaulted,
            "Details columns shown (\xE4\xBF\xAE\xE6\x94\xB9\xE6\x97\xA5\xE6\x9C\x9F, \xE7\xB1\xBB\xE5\x9E\x8B, "
            "\xE5\xA4\xA7\xE5\xB0\x8F); None = all.")
          .write_none_as_null(),
      field("groupByDate", &T::group_by_date, Need::Defaulted,
            "\"\xE6\x8C\x89\xE6\x97\xB6\xE9\x97\xB4\xE5\x88\x86\xE7\xBB\x84\": items under \xE4\xBB\x8A\xE5\xA4\xA9 / "
            "\xE6\x98\xA8\xE5\xA4\xA9 / \xE6\x9C\xAC\xE5\x91\xA8 / \xE6\x9C\xAC\xE6\x9C\x88 / \xE6\x9B\xB4\xE6\x97\xA9 "
            "section headers (all\nlayouts). Implies `sort == Date`."));
};

template <>
struct Record<core::ItemRef> {
  using T = core::ItemRef;
  static constexpr std::string_view name = "ItemRef";
  // itemId refers to an entry in Config's item table. The linter counts references whose id is
  // absent from that table and reports them, per fence, as ignored.
  static constexpr auto fields = std::make_tuple(
      field("itemId", &T::item_id), field("manualIndex", &T::manual_index, Need::Defaulted).write_none_as_null(),
      field("assignedBy", &T::assigned_by));
};

// Fence ids may repeat across layouts, since every layout shows the same fences. Within one
// layout, the linter reports a repeated id as an error.
template <>
struct Record<core::Fence> {
  using T = core::Fence;
  static constexpr std::string_view name = "Fence";
  // The linter names a fence in its findings by title ("fence:" and the title), so two fences with
  // one title share a subject. It checks tabHost only against the same layout. source is checked
  // too: a FolderPortal kind with a desktop source is an error, and a folder source whose path is
  // no folder on the checking machine is a warning.
  static constexpr auto fields = std::make_tuple(
      field("id", &T::id), field("title", &T::title), field("kind", &T::kind), field("source", &T::source),
      field("geometry", &T::geometry), field("rolledUp", &T::rolled_up),
      field("expandedH", &T::expanded_h, Need::Required, "Height (DIPs) to restore when un-rolling."),
      field("view", &T::view), field("appearance", &T::appearance, Need::Defaulted).write_none_as_null(),
      field("excludeFromQuickHide", &T::exclude_from_quick_hide, Need::Defaulted),
      field("locked", &T::locked, Need::Defaulted, "Position and size cannot be changed with the mouse."),
      field("tabHost", &T::tab_host, Need::Defaulted,
            "Shown as a tab inside another fence's window. A hosted fence has\n"
            "no window of its own; its geometry is kept for when it is split out again.")
          .write_none_as_null(),
      field("activeTab", &T::active_tab, Need::Defaulted,
            "On a host: which tab's items the window shows (`None` = the host's own).")
          .write_none_as_null(),
      field("tabOrder", &T::tab_order, Need::Defaulted,
            "On a host: strip order of its tabs (may place the host itself anywhere). Ids that are no\n"
            "longer tabs are ignored; tabs missing here are appended in layout order."),
      field("portalNavigate", &T::portal_navigate, Need::Defaulted,
            "Folder portal: double-clicking a subfolder opens it inside the portal; off = open it in Explorer."),
      field("hideTitleIcon", &T::hide_title_icon, Need::Defaulted,
            "Folder portal: hide the folder glyph before the title."),
      field("hideWhenEmpty", &T::hide_when_empty, Need::Defaulted,
            "Inbox: no window while it holds no items (\xE4\xB8\xBA\xE7\xA9\xBA\xE6\x97\xB6\xE8\x87\xAA\xE5\x8A\xA8"
            "\xE9\x9A\x90\xE8\x97\x8F); the next item to land on the\ndesktop brings it back at its saved spot."),
      field("items", &T::items, Need::Defaulted));
};

// ---- Layouts ----

template <>
struct Record<core::MonitorIdentity> {
  using T = core::MonitorIdentity;
  static constexpr std::string_view name = "MonitorIdentity";
  static constexpr std::string_view doc = "Identifies a monitor across sessions.";
  // devicePath and workDip are Required, gdiName and screenPx are Defaulted, and dpi passes no
  // Need. Per its doc, screenPx with dpi separates layouts of the same monitors at another
  // resolution or scale.
  static constexpr auto fields = std::make_tuple(
      field("devicePath", &T::device_path, Need::Required,
            "The monitor's id: its device instance (`GSM7787#5&2C948443&0&UID24832`), else its EDID\n"
            "model and connector (`GSM7787#5.0`), else `\\\\.\\DISPLAYn` (all that files from 0.1.3 and\n"
            "earlier have)."),
      field("gdiName", &T::gdi_name, Need::Defaulted, "GDI name (`\\\\.\\DISPLAY1`) at save time."),
      field("workDip", &T::work_dip, Need::Required, "Work-area size in DIPs at save time."), field("dpi", &T::dpi),
      field("screenPx", &T::screen_px, Need::Defaulted,
            "Resolution in physical px (taskbar included). With `dpi` it is part of the set: the\n"
            "same monitors at another resolution or scale have a layout of their own. `[0, 0]` in\n"
            "layouts saved before that; such a layout takes the resolution it is next shown at."));
};

template <>
struct Record<core::Layout> {
  using T = core::Layout;
  static constexpr std::string_view name = "Layout";
  static constexpr std::string_view doc =
      "Where the fences sit on one set of monitors. Every set shows the same fences (titles,\n"
      "items, tabs, views): the layout shown last holds them as they are, and showing another\n"
      "layout carries them over, keeping that layout's geometry and roll state for each fence it\n"
      "had.";
  // pick_shown_layout in the linter reads shown: it skips layouts at 0 and returns the one with
  // the highest value, with a later layout winning a tie. fingerprint is Required, and fences
  // passes no Need.
  static constexpr auto fields =
      std::make_tuple(field("fingerprint", &T::fingerprint, Need::Required,
                            "Monitor identities; the layout applies when they are the connected monitors (each found\n"
                            "by id, model or GDI name)."),
                      field("fences", &T::fences),
                      field("shown", &T::shown, Need::Defaulted,
                            "Raised each time the layout is shown; the highest one is the layout shown last. 0 in\n"
                            "files from 0.1.3 and earlier, which kept separate fences per monitor set."));
};

// ---- Items ----

// The content of the `byContent` icon key; its name makes the messages read
// "struct variant IconKey::ByContent".
template <>
struct Record<core::ByContent> {
  using T = core::ByContent;
  static constexpr std::string_view name = "variant IconKey::ByContent";
  // Both fields take field()'s default Need, with no doc text.
  static constexpr auto fields = std::make_tuple(field("path", &T::path), field("mtime", &T::mtime));
};

template <>
struct Record<core::Item> {
  using T = core::Item;
  static constexpr std::string_view name = "Item";
  // id is what ItemRef.itemId and the item table refer to. fileId, orphanedSince and lastOpened
  // are the Defaulted members chained with write_none_as_null(); size and openCount are Defaulted
  // without it. fileId is read by the hand-written 128-bit codec declared above.
  static constexpr auto fields = std::make_tuple(
      field("id", &T::id), field("key", &T::key), field("origin", &T::origin), field("displayName", &T::display_name),
      field("fileId", &T::file_id, Need::Defaulted).write_none_as_null(), field("mtime", &T::mtime),
      field("isFolder", &T::is_folder), field("attrs", &T::attrs), field("iconKey", &T::icon_key),
      field("orphanedSince", &T::orphaned_since, Need::Defaulted).write_none_as_null(),
      field("size", &T::size, Need::Defaulted,
            "File size in bytes (0 for folders); used by \"\xE6\x8C\x89\xE5\xA4\xA7\xE5\xB0\x8F\" sorting."),
      field("openCount", &T::open_count, Need::Defaulted,
            "How often the item was launched from a fence "
            "(\"\xE6\x8C\x89\xE6\x89\x93\xE5\xBC\x80\xE6\xAC\xA1\xE6\x95\xB0\" "
            "sorting)."),
      field(
          "lastOpened", &T::last_opened, Need::Defaulted,
          "Unix seconds of the last launch from a fence (the \"\xE9\x97\xB2\xE7\xBD\xAE\xE5\xA4\xA9\xE6\x95\xB0\" rule "
          "condition).")
          .write_none_as_null());
};

// ---- The document ----

template <>
struct Record<core::Assignment> {
  using T = core::Assignment;
  static constexpr std::string_view name = "Assignment";
  // from and ruleId are the only Optional members; ts, itemId and to pass no Need.
  static constexpr auto fields =
      std::make_tuple(field("ts", &T::ts), field("itemId", &T::item_id), field("from", &T::from, Need::Optional),
                      field("to", &T::to), field("ruleId", &T::rule_id, Need::Optional));
};

template <>
struct Record<core::Snapshot> {
  using T = core::Snapshot;
  static constexpr std::string_view name = "Snapshot";
  static constexpr std::string_view doc =
      "A named copy of every layout (fence geometry, membership, view flags) taken at `ts`.";
  // The linter compares the number of snapshots in a Config with kMaxSnapshots and only warns when
  // there are more.
  static constexpr auto fields =
      std::make_tuple(field("id", &T::id), field("name", &T::name), field("ts", &T::ts), field("layouts", &T::layouts));
};

template <>
struct Record<core::Config> {
  using T = core::Config;
  static constexpr std::string_view name = "Config";
  // The linter warns when $schema is absent or differs from CONFIG_SCHEMA_URL, and when layouts is
  // empty. It resolves fence targets of rules, and the default target, against the fences of every
  // layout. items is the table whose keys ItemRef.itemId must name.
  static constexpr auto fields = std::make_tuple(
      // Left out of the file when it holds nothing, so it shows no default.
      field("$schema", &T::schema, Need::Defaulted,
            "`$schema`: URL of the JSON Schema this file follows ([`CONFIG_SCHEMA_URL`]); informative\n"
            "only, the app ignores its value."),
      field("schemaVersion", &T::schema_version), field("settings", &T::settings),
      field("items", &T::items, Need::Required, "Global item table keyed by id."),
      field("layouts", &T::layouts, Need::Required, "One layout per monitor configuration."), field("rules", &T::rules),
      field("undoLog", &T::undo_log, Need::Defaulted),
      field("snapshots", &T::snapshots, Need::Defaulted, "Saved layouts the user can return to."));
};

// ---- Schemas of the types that are not plain declarations ----

// Settings publishes one default at full width; the hand-written codecs
// describe their own shapes (config_schema.cpp).
RARED_CORE_NAMED_SCHEMA(Settings)
RARED_CORE_NAMED_SCHEMA(Backdrop)
RARED_CORE_NAMED_SCHEMA(AssignedBy)
RARED_CORE_NAMED_SCHEMA(ItemKey)
RARED_CORE_NAMED_SCHEMA(IconKey)
RARED_CORE_NAMED_SCHEMA(ItemSourceSpec)

// The item table is written in place: an object whose values are items.
template <>
struct SchemaOf<core::ItemTable> {
  static Value build(SchemaBuilder& b);
};
template <>
struct SchemaOf<core::U128> {
  // The builder is not used: every use gets exactly the document u128_schema() returns.
  static Value build(SchemaBuilder&) { return u128_schema(); }
};

}  // namespace rared::json
