/*
 * Holds a baseline configuration as JSON text, together with the ids of the item, the two fences
 * and the rule inside it, plus one id that occurs nowhere in it. Tests load the text as it is, or
 * first replace exact substrings of it, so even whitespace changes here can stop those edits from
 * matching. Loaded unchanged, the text yields one layout, two fences, no portals, one item, one
 * rule and one snapshot.
 */
#pragma once
// A small configuration that loads and lints clean: one layout with an inbox
// and a virtual fence holding one item, one rule filing into that fence, one
// undo-log entry and one snapshot. Tests patch it one fragment at a time.

#include <string>
#include <string_view>

namespace rared::testing {

// This key of "items" is also referenced by the Notes membership entry and by the undo-log entry.
inline constexpr std::string_view kItemId = "11111111-1111-4111-8111-111111111111";
// The fence of kind "inbox" in the only layout.
inline constexpr std::string_view kInboxId = "aaaaaaaa-0000-4000-8000-000000000001";
// The virtual fence that holds the item. It is the rule's target and the undo entry's "to".
inline constexpr std::string_view kNotesId = "aaaaaaaa-0000-4000-8000-000000000002";
// Named by the Notes membership entry's assignedBy and by the undo-log entry.
inline constexpr std::string_view kRuleId = "cccccccc-0000-4000-8000-000000000001";
// Appears nowhere in the fixture, so any reference to it dangles.
inline constexpr std::string_view kMissingId = "eeeeeeee-0000-4000-8000-00000000dead";

// The layout's "shown" is 3 and the snapshot's layout list is empty. The Notes fence also sets
// optional view and appearance members that the inbox leaves out.
inline constexpr std::string_view kConfigFixture = R"json({
  "$schema": "https://www.rariverid.test/schema/config.json",
  "schemaVersion": 1,
  "settings": {
    "language": "en",
    "backdrop": "acrylic",
    "theme": "dark",
    "iconSize": 48,
    "quickHide": {"enabled": true, "delayMs": 250},
    "rollUp": {},
    "showDesktop": "keepVisible",
    "hideRealIcons": true,
    "snapping": {"enabled": true, "gapPx": 8, "sizeToCells": false, "guideLines": true},
    "zorder": "hwndBottom",
    "autostart": false,
    "peek": {"enabled": true, "dim": false, "hotkey": "winSpace"},
    "icons": {"tintRgb": [255, 136, 0], "tintStrength": 0.5, "chameleon": false},
    "desktopPath": null
  },
  "items": {
    "11111111-1111-4111-8111-111111111111": {
      "id": "11111111-1111-4111-8111-111111111111",
      "key": {"path": "c:\\users\\ann\\desktop\\notes.txt"},
      "origin": "userDesktop",
      "displayName": "notes",
      "fileId": 123456789012345678901234567890,
      "mtime": 1700000000,
      "isFolder": false,
      "attrs": 32,
      "iconKey": {"byExt": ".txt"},
      "size": 2048
    }
  },
  "layouts": [
    {
      "fingerprint": [
        {"devicePath": "GSM7787#5&2C948443&0&UID24832", "workDip": [1920, 1040], "dpi": 96}
      ],
      "fences": [
        {
          "id": "aaaaaaaa-0000-4000-8000-000000000001",
          "title": "Inbox",
          "kind": "inbox",
          "source": {"kind": "desktop"},
          "geometry": {"monitor": "GSM7787", "x": 10, "y": 10, "w": 300, "h": 200, "workW": 1920, "workH": 1040, "anchor": "leftTop"},
          "rolledUp": false,
          "expandedH": 200,
          "view": {"iconSize": 48, "sort": "name", "labelLines": 2, "autoHeight": false}
        },
        {
          "id": "aaaaaaaa-0000-4000-8000-000000000002",
          "title": "Notes",
          "kind": "virtual",
          "source": {"kind": "desktop"},
          "geometry": {"monitor": "GSM7787", "x": 400, "y": 10, "w": 300, "h": 200, "workW": 1920, "workH": 1040, "anchor": "rightTop"},
          "rolledUp": false,
          "expandedH": 200,
          "view": {"iconSize": 48, "sort": "date", "labelLines": 2, "autoHeight": true, "layout": "details", "columnWidths": [120, 80, 60]},
          "appearance": {"opacity": 0.8, "titleSize": "large"},
          "items": [
            {"itemId": "11111111-1111-4111-8111-111111111111", "manualIndex": 0, "assignedBy": {"rule": "cccccccc-0000-4000-8000-000000000001"}}
          ]
        }
      ],
      "shown": 3
    }
  ],
  "rules": {
    "defaultTarget": "inbox",
    "keepUpdated": true,
    "list": [
      {"id": "cccccccc-0000-4000-8000-000000000001", "name": "Text files", "enabled": true, "target": {"fence": "aaaaaaaa-0000-4000-8000-000000000002"}, "allOf": [{"cond": "ext", "value": [".txt"]}], "priorityClass": "type"}
    ]
  },
  "undoLog": [
    {"ts": 1700000000, "itemId": "11111111-1111-4111-8111-111111111111", "to": "aaaaaaaa-0000-4000-8000-000000000002", "ruleId": "cccccccc-0000-4000-8000-000000000001"}
  ],
  "snapshots": [
    {"id": "dddddddd-0000-4000-8000-000000000001", "name": "Before", "ts": 1700000000, "layouts": []}
  ]
}
)json";

}  // namespace rared::testing
