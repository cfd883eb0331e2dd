/*
 * Declares each operation as a struct whose static method_name and description are read at compile
 * time, and whose data members, when it has any, are listed by a constexpr params() tuple of
 * json::field entries. The Method variant gathers the structs, and kMethodNames is built from its
 * alternatives by index, so the name list always follows the variant's order. MethodWithParams
 * detects params() and so decides two things at once: whether a request carries "params" and
 * whether a json::Record specialization exists for the struct. serialize_method_params visits the
 * variant to write those request members.
 */
#pragma once
// The application's 42 operations with their parameters, in their fixed
// order. Each method is one struct that declares its wire name, its published
// description and, when it takes parameters, their field table (params(), the
// same declaration every other record uses: json/record.h). The request writer
// and the schema builder both read that one table, so the written members and
// the described ones cannot drift apart.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "core/rules.h"
#include "ipc/rect.h"
#include "json/record.h"
#include "json/value.h"
#include "json/writer.h"

namespace rared::ipc {

namespace methods {

// Declares no params(), so MethodWithParams is false and its request holds "method" only;
// MonitorsList, FencesList, RulesGet, SnapshotsList, BackupsList, PeekStart, PeekEnd and
// SettingsOpenUi are built the same way.
struct StatusGet {
  static constexpr std::string_view method_name = "status.get";
  static constexpr std::string_view description = "Version, pid, config path, counters. Result: [`StatusDto`].";
};

struct MonitorsList {
  static constexpr std::string_view method_name = "monitors.list";
  static constexpr std::string_view description =
      "Connected monitors with virtual-screen rectangles. Result: `[MonitorDto]`.";
};

struct FencesList {
  static constexpr std::string_view method_name = "fences.list";
  static constexpr std::string_view description =
      "Fences of the active layout (the current monitor set). Result: `[FenceDto]`.";
};

struct FencesGet {
  static constexpr std::string_view method_name = "fences.get";
  static constexpr std::string_view description = "Result: [`FenceDto`].";
  // A required selector: the field entry has no Need argument and the member is a plain string, so
  // there is no unset state for it to be left out in; an empty string is still a value.
  std::string fence;

  // Each field entry pairs the wire key with a member pointer; the tuple is built in a constexpr
  // function so that Record<FencesGet>::fields at the end of this header can hold it as a
  // compile-time constant.
  static constexpr auto params() { return std::make_tuple(json::field("fence", &FencesGet::fence)); }
};

struct ItemsList {
  static constexpr std::string_view method_name = "items.list";
  static constexpr std::string_view description = "Items of one fence, or of every fence. Result: `[ItemDto]`.";
  // nullopt is the unset state: the member is left out and the params object is written as {},
  // which the description reads as items of every fence.
  std::optional<std::string> fence;

  static constexpr auto params() {
    return std::make_tuple(json::field("fence", &ItemsList::fence, json::Need::Optional));
  }
};

struct SettingsGet {
  static constexpr std::string_view method_name = "settings.get";
  static constexpr std::string_view description =
      "The global `Settings` object, or one value at a dotted camelCase path such as\n"
      "`peek.enabled`. Result: the JSON value.";
  // Optional here, while SettingsPatch::path is a required string: for a get the absent path asks
  // for the whole object, for a patch the empty path is itself the value meaning the whole object.
  std::optional<std::string> path;

  static constexpr auto params() {
    return std::make_tuple(json::field("path", &SettingsGet::path, json::Need::Optional));
  }
};

struct RulesGet {
  static constexpr std::string_view method_name = "rules.get";
  static constexpr std::string_view description = "Result: [`RuleListDto`].";
};

struct SnapshotsList {
  static constexpr std::string_view method_name = "snapshots.list";
  static constexpr std::string_view description = "Result: `[SnapshotDto]`.";
};

struct FencesCreate {
  static constexpr std::string_view method_name = "fences.create";
  static constexpr std::string_view description =
      "New virtual fence (or folder portal when `portal` is set). `rect` is physical pixels in\n"
      "virtual-screen coordinates; omitted = free spot near the pointer / first monitor.\n"
      "Result: `{changed, fence: FenceDto}`.";
  // All four members are optional, so a bare create sends "params": {}; per the field texts,
  // monitor matters only when rect is omitted, and portal makes a folder portal instead of a
  // virtual fence.
  std::optional<std::string> title;
  std::optional<Rect> rect;
  std::optional<std::string> monitor;
  std::optional<std::string> portal;

  // The trailing string of an entry is per-member documentation kept in the same table; entries
  // without one, like title and rect here, carry none.
  static constexpr auto params() {
    return std::make_tuple(
        json::field("title", &FencesCreate::title, json::Need::Optional),
        json::field("rect", &FencesCreate::rect, json::Need::Optional),
        json::field("monitor", &FencesCreate::monitor, json::Need::Optional,
                    "Monitor id (see `monitors.list`) to place the fence on when `rect` is omitted."),
        json::field("portal", &FencesCreate::portal, json::Need::Optional,
                    "Folder path: create a folder portal showing this folder instead of a virtual fence."));
  }
};

struct FencesDelete {
  static constexpr std::string_view method_name = "fences.delete";
  static constexpr std::string_view description =
      "Items return to the 「桌面」 (inbox) fence; rules targeting the fence are removed. The\n"
      "inbox itself cannot be deleted. Result: `{changed, deleted: uuid, snapshotId?}`.";
  // Any selector form from kRequestCatalogDescription is accepted as text; the alias inbox names
  // the one fence the description says cannot be deleted.
  std::string fence;

  static constexpr auto params() { return std::make_tuple(json::field("fence", &FencesDelete::fence)); }
};

struct FencesRename {
  static constexpr std::string_view method_name = "fences.rename";
  static constexpr std::string_view description = "Result: `{changed, fence: FenceDto}`.";
  std::string fence;
  // Carried as given; the 1 to 256 character limit after trimming is stated in
  // kRequestCatalogDescription, and nothing in this struct checks it.
  std::string title;

  static constexpr auto params() {
    return std::make_tuple(json::field("fence", &FencesRename::fence), json::field("title", &FencesRename::title));
  }
};

struct FencesSetBounds {
  static constexpr std::string_view method_name = "fences.setBounds";
  static constexpr std::string_view description =
      "Move and/or resize (physical px). Tabs hosted in another fence's window have no\n"
      "geometry of their own (`unsupported`; address the host). Result: `{changed, fence}`.";
  std::string fence;
  // A plain Rect, unlike FencesCreate's optional one, so every bounds request carries a full
  // rectangle in physical pixels, even a move that keeps the size.
  Rect rect;

  static constexpr auto params() {
    return std::make_tuple(json::field("fence", &FencesSetBounds::fence), json::field("rect", &FencesSetBounds::rect));
  }
};

struct FencesMoveToMonitor {
  static constexpr std::string_view method_name = "fences.moveToMonitor";
  static constexpr std::string_view description =
      "Keep the relative position, place the fence on another monitor. Result: `{changed, fence}`.";
  std::string fence;
  // A monitor id as monitors.list reports it, sent as text; the same kind of value
  // FencesCreate::monitor takes.
  std::string monitor;

  static constexpr auto params() {
    return std::make_tuple(json::field("fence", &FencesMoveToMonitor::fence),
                           json::field("monitor", &FencesMoveToMonitor::monitor));
  }
};

struct FencesSetOption {
  static constexpr std::string_view method_name = "fences.setOption";
  static constexpr std::string_view description =
      "Per-fence option; `prop` and `value` use the same names and values as [`FenceDto`]\n"
      "(`iconSize` 32|48|64|96, `spacing`, `autoHeight`, `locked`, `excludeFromQuickHide`,\n"
      "`opacity` default|clear|solid|transparent, `tint` \"#RRGGBB\"|null, `tintTitleOnly`,\n"
      "`tabColor` \"#RRGGBB\"|null, `titleColor`, `titleSize` small|normal|large|extraLarge,\n"
      "`titleOnHover` default|hover|always, `layout` icons|list|details, `sort`, `reverse`, `groupByDate`, "
      "`labelLines`,\n"
      "`portalNavigate`, `portalTitleIcon`, `hideWhenEmpty`). Result: `{changed, fence}`.";
  std::string fence;
  std::string prop;
  // prop is free text and value any JSON value, so nothing here types a value per option: prop
  // "tint" with null and prop "iconSize" with 48 travel through the same two members, and a
  // mismatch can only come back in the reply.
  json::Value value;

  static constexpr auto params() {
    return std::make_tuple(json::field("fence", &FencesSetOption::fence), json::field("prop", &FencesSetOption::prop),
                           json::field("value", &FencesSetOption::value));
  }
};

struct FencesFit {
  static constexpr std::string_view method_name = "fences.fit";
  static constexpr std::string_view description =
      "Resize so every item shows without scrolling: the height becomes `fit.fittingHeight`.\n"
      "A tab resizes its host and must be the tab currently shown. Result:\n"
      "`{changed, fence, adjusted?}`.";
  // No size is sent; the height is taken from the fence's fit data, so the request carries the
  // selector only.
  std::string fence;

  static constexpr auto params() { return std::make_tuple(json::field("fence", &FencesFit::fence)); }
};

struct FencesRoll {
  static constexpr std::string_view method_name = "fences.roll";
  static constexpr std::string_view description = "Roll up (`true`) or expand (`false`). Result: `{changed, fence}`.";
  std::string fence;
  // The initializer false only fills a default-constructed struct; the entry has no
  // Need::Defaulted, so rolled is a required member and false is sent as an explicit expand.
  // FencesSetVisible::visible and RulesEnable::enabled work alike.
  bool rolled = false;

  static constexpr auto params() {
    return std::make_tuple(json::field("fence", &FencesRoll::fence), json::field("rolled", &FencesRoll::rolled));
  }
};

struct FencesDockTop {
  static constexpr std::string_view method_name = "fences.dockTop";
  static constexpr std::string_view description =
      "Dock to the top edge of its monitor (rolled up, expands on hover). Result: `{changed, fence}`.";
  // Only the selector is sent; there is no monitor member, so the edge is that of the fence's own
  // monitor.
  std::string fence;

  static constexpr auto params() { return std::make_tuple(json::field("fence", &FencesDockTop::fence)); }
};

struct FencesMerge {
  static constexpr std::string_view method_name = "fences.merge";
  static constexpr std::string_view description =
      "Merge `fence` into `into` as a tab. Result: `{changed, host: FenceDto}`.";
  std::string fence;
  // Both are selectors; fence becomes a tab of into, and the reply names the host rather than the
  // merged fence.
  std::string into;

  static constexpr auto params() {
    return std::make_tuple(json::field("fence", &FencesMerge::fence), json::field("into", &FencesMerge::into));
  }
};

struct FencesDetach {
  static constexpr std::string_view method_name = "fences.detach";
  static constexpr std::string_view description =
      "Split a tab out into its own window. Result: `{changed, fence: FenceDto}`.";
  // The member and its wire key are tab, not fence, although it takes the selector forms listed in
  // kRequestCatalogDescription.
  std::string tab;

  static constexpr auto params() { return std::make_tuple(json::field("tab", &FencesDetach::tab)); }
};

struct FencesSetVisible {
  static constexpr std::string_view method_name = "fences.setVisible";
  static constexpr std::string_view description =
      "Quick-hide (`false`) or show (`true`) every fence. Result: `{changed, visible}`.";
  // There is no selector member, so one request hides or shows every fence at once.
  bool visible = false;

  static constexpr auto params() { return std::make_tuple(json::field("visible", &FencesSetVisible::visible)); }
};

struct FencesOpenOptions {
  static constexpr std::string_view method_name = "fences.openOptions";
  static constexpr std::string_view description =
      "Open the Settings window on this fence's options page. Result: `{changed: true}`.";
  std::string fence;

  static constexpr auto params() { return std::make_tuple(json::field("fence", &FencesOpenOptions::fence)); }
};

struct ItemsMove {
  static constexpr std::string_view method_name = "items.move";
  static constexpr std::string_view description =
      "Move items (by id, full path, or unique display name) into a fence. Moving into or out of\n"
      "a folder portal moves the real files (on a worker thread: `fileMove: true`, the files\n"
      "arrive shortly after the reply). A file whose name already exists at the destination is\n"
      "skipped (`skipped`, plus a warning) instead of opening Explorer's replace dialog. A batch\n"
      "of [`BIG_MOVE_SNAPSHOT_ITEMS`] or more desktop items into a virtual fence is preceded by\n"
      "an automatic layout snapshot (`snapshotId`). Result:\n"
      "`{changed, moved: n, to: uuid, fileMove, skipped: [ItemMovePlanDto], snapshotId?}`.";
  // Entries may mix item ids, full paths and unique display names.
  std::vector<std::string> items;
  // ItemsPlanMove declares the same two members with the same keys, so the arguments of a move can
  // be sent unchanged as a dry run; a change to one table has to be repeated in the other to keep
  // them interchangeable.
  std::string to;

  static constexpr auto params() {
    return std::make_tuple(json::field("items", &ItemsMove::items), json::field("to", &ItemsMove::to));
  }
};

struct ItemsPlanMove {
  static constexpr std::string_view method_name = "items.planMove";
  static constexpr std::string_view description =
      "What `items.move` with the same params would do, without doing anything (the CLI's\n"
      "`item move --dry-run`). A separate method so an older app answers \"unknown method\"\n"
      "instead of ignoring a dry-run flag and moving. Result:\n"
      "`{changed: false, dryRun: true, to, moved: n, fileMove, moves: [ItemMovePlanDto]}`.";
  // Identical to ItemsMove's members and keys; only method_name differs in what is sent.
  std::vector<std::string> items;
  std::string to;

  static constexpr auto params() {
    return std::make_tuple(json::field("items", &ItemsPlanMove::items), json::field("to", &ItemsPlanMove::to));
  }
};

struct ItemsRename {
  static constexpr std::string_view method_name = "items.rename";
  static constexpr std::string_view description =
      "Rename the file behind an item (a real rename on disk, like F2 in a fence). With\n"
      "`keepExt` (default) the current extension is kept unless `name` already ends with it;\n"
      "`keepExt: false` uses `name` verbatim. Folders are always renamed verbatim. Namespace\n"
      "items (This PC, Recycle Bin) are `unsupported`; a name that exists already is\n"
      "`invalid_value`. Result: `{changed, item: ItemDto}`.";
  std::string item;
  std::string name;
  // Need::Defaulted, unlike the required entries, marks keepExt as one that may be missing, which
  // leaves the initializer true; e.g. name "report" on "notes.txt" becomes "report.txt", per the
  // description.
  bool keep_ext = true;

  static constexpr auto params() {
    // Wire keys in the table are camelCase while members are snake_case; only the key string
    // reaches the request, as with allOf and dryRun.
    return std::make_tuple(json::field("item", &ItemsRename::item), json::field("name", &ItemsRename::name),
                           json::field("keepExt", &ItemsRename::keep_ext, json::Need::Defaulted));
  }
};

struct SettingsPatch {
  static constexpr std::string_view method_name = "settings.patch";
  static constexpr std::string_view description =
      "Set one value at a dotted camelCase path (`peek.enabled`, `quickHide.enabled`,\n"
      "`iconSize`); `path: \"\"` replaces the whole `Settings` object. No snapshot is taken\n"
      "(snapshots hold layouts, not settings); keep the old `settings.get` output to undo. A\n"
      "value the app had to keep unchanged (e.g. `hideRealIcons` when Explorer refused) is\n"
      "reported in `warning`. Result: `{changed, settings: Settings}`.";
  std::string path;
  // path stays a required string because "" is a value here: path "" with an object replaces all
  // of Settings, while "peek.enabled" with true sets one leaf.
  json::Value value;

  static constexpr auto params() {
    return std::make_tuple(json::field("path", &SettingsPatch::path), json::field("value", &SettingsPatch::value));
  }
};

struct RulesSet {
  static constexpr std::string_view method_name = "rules.set";
  static constexpr std::string_view description =
      "Replace the whole rule set. No snapshot is taken (snapshots hold layouts, not rules);\n"
      "keep the old `rules.get` output to undo. Result: `{changed, rules: RuleListDto}`.";
  // The whole core::RuleSet goes out as one nested value under "rules"; there is no partial form,
  // so any edit through this method resends every rule.
  core::RuleSet rules;

  static constexpr auto params() { return std::make_tuple(json::field("rules", &RulesSet::rules)); }
};

struct RulesAdd {
  static constexpr std::string_view method_name = "rules.add";
  static constexpr std::string_view description =
      "Append (or insert at `index`) a rule; `target` is a fence selector or `inbox`; `allOf`\n"
      "needs at least one condition. Result: `{changed, rule: RuleEntry}`.";
  std::string name;
  std::string target;
  // The description requires at least one condition; the struct itself accepts an empty vector.
  std::vector<core::Cond> all_of;
  // nullopt leaves index out, which appends; a value inserts there. It is marked as_count like
  // RulesMove::to, the only two entries in this header with that marking.
  std::optional<std::uint64_t> index;

  static constexpr auto params() {
    return std::make_tuple(json::field("name", &RulesAdd::name), json::field("target", &RulesAdd::target),
                           json::field("allOf", &RulesAdd::all_of),
                           json::field("index", &RulesAdd::index, json::Need::Optional).as_count());
  }
};

struct RulesRemove {
  static constexpr std::string_view method_name = "rules.remove";
  static constexpr std::string_view description =
      "`rule` = rule id, 0-based index, or name. Result: `{changed, removed: uuid}`.";
  // A string even when it holds an index: removing the third rule sends rule "2", whereas
  // RulesMove::to is numeric.
  std::string rule;

  static constexpr auto params() { return std::make_tuple(json::field("rule", &RulesRemove::rule)); }
};

struct RulesEnable {
  static constexpr std::string_view method_name = "rules.enable";
  static constexpr std::string_view description = "Result: `{changed, rule: RuleEntry}`.";
  std::string rule;
  bool enabled = false;

  static constexpr auto params() {
    return std::make_tuple(json::field("rule", &RulesEnable::rule), json::field("enabled", &RulesEnable::enabled));
  }
};

struct RulesMove {
  static constexpr std::string_view method_name = "rules.move";
  static constexpr std::string_view description =
      "Reorder: place `rule` at 0-based `to`. Result: `{changed, rules: RuleListDto}`.";
  std::string rule;
  // Required despite the initializer; 0 moves the rule to the front, since to is 0-based.
  std::uint64_t to = 0;

  static constexpr auto params() {
    return std::make_tuple(json::field("rule", &RulesMove::rule), json::field("to", &RulesMove::to).as_count());
  }
};

struct RulesApply {
  static constexpr std::string_view method_name = "rules.apply";
  static constexpr std::string_view description =
      "Re-file every desktop item through the rules now. With `dryRun` nothing moves and no\n"
      "snapshot is taken; `moves` lists what would happen. Result:\n"
      "`{changed, dryRun, moved: n, moves: [PlannedMoveDto], snapshotId?}`.";
  // Defaulted like keepExt, so a missing dryRun stays false and a plain apply moves items and may
  // take a snapshot.
  bool dry_run = false;

  static constexpr auto params() {
    return std::make_tuple(json::field("dryRun", &RulesApply::dry_run, json::Need::Defaulted));
  }
};

struct SnapshotsSave {
  static constexpr std::string_view method_name = "snapshots.save";
  static constexpr std::string_view description = "Result: `{changed, snapshot: SnapshotDto}`.";
  // Required; a snapshot name falls under the same 1 to 256 character rule as titles.
  std::string name;

  static constexpr auto params() { return std::make_tuple(json::field("name", &SnapshotsSave::name)); }
};

struct SnapshotsRestore {
  static constexpr std::string_view method_name = "snapshots.restore";
  static constexpr std::string_view description =
      "`id` = snapshot id (or unique prefix) or name. A snapshot of the current layout is\n"
      "taken first unless the list is full of user snapshots (then `warning` says so and\n"
      "`snapshotId` is absent). Result: `{changed, restored: uuid, snapshotId?}`.";
  // Matched as id, unique id prefix or name, per the description; SnapshotsDelete likewise names
  // its target by an id member.
  std::string id;

  static constexpr auto params() { return std::make_tuple(json::field("id", &SnapshotsRestore::id)); }
};

struct SnapshotsDelete {
  static constexpr std::string_view method_name = "snapshots.delete";
  static constexpr std::string_view description = "Result: `{changed, deleted: uuid}`.";
  std::string id;

  static constexpr auto params() { return std::make_tuple(json::field("id", &SnapshotsDelete::id)); }
};

struct ConfigExport {
  static constexpr std::string_view method_name = "config.export";
  static constexpr std::string_view description =
      "Write the complete configuration (settings, rules, layouts, items, snapshots) as\n"
      "pretty JSON to an absolute `path` (overwritten). Result: `{path, bytes}`.";
  // Sent as given; the description requires an absolute path, which this struct does not enforce.
  std::string path;

  static constexpr auto params() { return std::make_tuple(json::field("path", &ConfigExport::path)); }
};

struct ConfigImport {
  static constexpr std::string_view method_name = "config.import";
  static constexpr std::string_view description =
      "Replace the configuration with the file at `path` (a `config export` file or a\n"
      "`config.json`); the current layout is snapshotted first. Result:\n"
      "`{changed, imported: path, snapshotId?}`.";
  // Either a config export file or a config.json, so ConfigExport's output can come back through
  // this method.
  std::string path;

  static constexpr auto params() { return std::make_tuple(json::field("path", &ConfigImport::path)); }
};

struct BackupsList {
  static constexpr std::string_view method_name = "backups.list";
  static constexpr std::string_view description =
      "Daily backups the app keeps beside `config.json` (newest first). Result: `[BackupDto]`.";
};

struct BackupsRestore {
  static constexpr std::string_view method_name = "backups.restore";
  static constexpr std::string_view description =
      "Restore one of the files from `backups.list` (its exact `path`); the current layout is\n"
      "snapshotted first. Result: `{changed, restored: path, snapshotId?}`.";
  // The exact path from backups.list; the request has no other way to name a backup.
  std::string path;

  static constexpr auto params() { return std::make_tuple(json::field("path", &BackupsRestore::path)); }
};

struct PeekStart {
  static constexpr std::string_view method_name = "peek.start";
  static constexpr std::string_view description = "Float every fence above other windows (Peek). Result: `{changed}`.";
};

struct PeekEnd {
  static constexpr std::string_view method_name = "peek.end";
  static constexpr std::string_view description = {};  // none published
};

struct SettingsOpenUi {
  static constexpr std::string_view method_name = "settings.openUi";
  static constexpr std::string_view description = "Open the Settings window. Result: `{changed: true}`.";
};

// The method start_event_stream sends; its first reply is followed by further lines on the same
// connection instead of ending it.
struct EventsSubscribe {
  static constexpr std::string_view method_name = "events.subscribe";
  static constexpr std::string_view description =
      "Turn the connection into an event stream: the first reply is\n"
      "`{subscribed: true, fence?, events}`; every later line is an `ok` response whose\n"
      "`result` is an [`EventDto`], until the client closes the pipe. `fence` limits item events\n"
      "to items entering or leaving that fence and fence events to that fence; `events` limits\n"
      "the kinds (see [`EVENT_NAMES`]; `heartbeat` is always sent). At most\n"
      "[`MAX_SUBSCRIBERS`] streams at a time (`limit_reached`).";
  std::optional<std::string> fence;
  // nullopt leaves events out while an empty vector is a set value and is written, since only
  // unset optionals are dropped; either way heartbeat is still sent, per the description.
  std::optional<std::vector<std::string>> events;

  static constexpr auto params() {
    return std::make_tuple(json::field("fence", &EventsSubscribe::fence, json::Need::Optional),
                           json::field("events", &EventsSubscribe::events, json::Need::Optional));
  }
};

}  // namespace methods

// One request's operation. The alternatives stand in catalog order.
using Method =
    std::variant<methods::StatusGet, methods::MonitorsList, methods::FencesList, methods::FencesGet, methods::ItemsList,
                 methods::SettingsGet, methods::RulesGet, methods::SnapshotsList, methods::FencesCreate,
                 methods::FencesDelete, methods::FencesRename, methods::FencesSetBounds, methods::FencesMoveToMonitor,
                 methods::FencesSetOption, methods::FencesFit, methods::FencesRoll, methods::FencesDockTop,
                 methods::FencesMerge, methods::FencesDetach, methods::FencesSetVisible, methods::FencesOpenOptions,
                 methods::ItemsMove, methods::ItemsPlanMove, methods::ItemsRename, methods::SettingsPatch,
                 methods::RulesSet, methods::RulesAdd, methods::RulesRemove, methods::RulesEnable, methods::RulesMove,
                 methods::RulesApply, methods::SnapshotsSave, methods::SnapshotsRestore, methods::SnapshotsDelete,
                 methods::ConfigExport, methods::ConfigImport, methods::BackupsList, methods::BackupsRestore,
                 methods::PeekStart, methods::PeekEnd, methods::SettingsOpenUi, methods::EventsSubscribe>;

// Taken from the variant, so it is 42 and grows with any alternative added; kMethodNames is sized
// from it.
inline constexpr std::size_t kMethodCount = std::variant_size_v<Method>;

// A method takes parameters when it declares their field table; the others
// are sent without "params".
template <class M>
concept MethodWithParams = requires {
  M::method_name;
  M::params();
};

// The dotted wire names in catalog order.
inline constexpr std::array<std::string_view, kMethodCount> kMethodNames =
    []<std::size_t... I>(std::index_sequence<I...>) {
  return std::array<std::string_view, kMethodCount>{std::variant_alternative_t<I, Method>::method_name...};
}
(std::make_index_sequence<kMethodCount>());

// Appends "method" and, for the methods that have parameters, "params" to the
// request object that `request` holds open. Unset optional parameters are left
// out; a parameter object with nothing set is written as {}.
void serialize_method_params(const Method& method, json::ObjectWriter& request);

// Texts of the Request document that are not tied to one method.
inline constexpr std::string_view kRequestCatalogDescription =
    "Every operation the app exposes. Serialized as `{\"method\": \"fences.create\", \"params\": {…}}`;\n"
    "unit variants omit `params`.\n"
    "\n"
    "Fence selectors (`fence`, `into`, `tab`, `to`, rule targets) accept a full UUID, a unique\n"
    "UUID prefix of at least six hex digits, or a title (exact match first, then a unique\n"
    "case-insensitive substring); see [`selector::resolve`]. The alias `inbox` (any case)\n"
    "always names the inbox fence, whatever its localized title.\n"
    "\n"
    "Titles, rule names and snapshot names must be 1 to 256 characters after trimming.";

// Documents the timeoutMs member that encode_request_line writes with the effective time-out, at
// least 100 ms.
inline constexpr std::string_view kTimeoutMsDescription =
    "How long the client will wait; the server discards the request once this has elapsed\n"
    "without executing it.";

}  // namespace rared::ipc

namespace rared::json {

// A method's parameter object is a record: the field table it declares.
template <ipc::MethodWithParams M>
struct Record<M> {
  // The record takes the dotted wire name, e.g. "fences.get", not the struct's identifier.
  static constexpr std::string_view name = M::method_name;
  // A copy of the method's field table; this specialization is what lets write_json in
  // serialize_method_params write a method struct as its params object.
  static constexpr auto fields = M::params();
};

}  // namespace rared::json
