#include "cli/commands/skill.h"

namespace rared::cli {

namespace {

constexpr std::string_view kSkillGuide = R"GUIDE(---
name: rared-avi
description: Configure Rariverid (Windows desktop fences) from the terminal - list, create, move, restyle and delete fences, file desktop icons into them, manage auto-sorting rules, settings and layout snapshots. Use it whenever a user asks to tidy, organise or restyle their Windows desktop icons or fences.
---

# rared-avi

`rared-avi` drives a running Rariverid, the Windows desktop organiser that gathers desktop icons into fences (boxes on the desktop). A fence is a virtual fence (icons are assigned to it), a folder portal (it shows a real folder on disk) or the inbox, the one fence that receives every icon not assigned elsewhere. Every command prints JSON on stdout, except `log`, which prints the application's log as text. Errors are one JSON document on stderr: `{"error":{"code","message","hint?","details?"}}`, except a command line that cannot be parsed: that gets plain text on stderr (the error, the usage line and a pointer to `--help`) and exit code 2.

Flags: `rared-avi --help` and `rared-avi <command> --help` (each help page ends with an example). Machine-readable catalog of every command, exit code and error code: `rared-avi describe`. JSON Schemas of every record: `rared-avi describe --schema <Name>` (for example `FenceDto`, `ItemDto`, `Settings`, `Cond`).

It is not a file manager: it cannot delete files, it never edits `config.json` itself, and it does nothing while Rariverid is not running (except `describe`, `skill`, `paths`, `log` and `config check`).

## Five rules

1. **Snapshot before bulk changes.** `rared-avi snapshot save before-<task>` first; `rared-avi snapshot restore <id>` undoes layout changes. Snapshots hold layouts only: keep the output of `settings get` and `rule list` if you change settings or rules.
2. **Folder portals are real folders.** Moving an item into or out of a portal moves the file on disk. Run `item move ... --dry-run` first and read `moves[].action` (`membership`, `fileMove`, `none`, `skip`).
3. **Address fences by id.** Titles can change and can be ambiguous; take `id` from `fence list` and use it (a unique prefix of 6+ hex digits works too). `inbox` always names the inbox fence.
4. **Ask for less output.** `--fields id,title,rect.w` keeps only those keys (element-wise in lists). Add `--ascii` when your reader decodes stdout with a legacy code page (Python on Windows, PowerShell 5).
5. **Act on the exit code.** 0 ok; 1 the app refused (read `error.code` and `error.hint`) or part of a batch failed; 2 usage (fix the command line); 3 Rariverid is not running (ask the user to start it; do not retry in a loop); 4 timeout (a menu or dialog is probably open in the app: ask the user to close it, or raise `--timeout`).

## Start

```sh
rared-avi status                                   # is it running? version, config path, counters
rared-avi fence list --fields id,title,kind,itemCount,rect
rared-avi item list --fields name,kind,ext,fenceTitle,size,modified
rared-avi monitor list --fields id,label,workArea,dpi,primary
```

When `rared-avi` is not on the PATH, call it by its full path: `& "C:\Tools\rared-avi.exe" status` in PowerShell, `/c/Tools/rared-avi.exe status` in Git Bash. Ask the user where it is rather than searching the disk.

`item list` carries `kind` (folders, programs, installers, shortcuts, documents, images, music, video, archives, namespace, other), `ext`, `size`, `modified`, `created`, `openCount`, `lastOpened` and `shortcutTarget`: most items can be sorted on these without opening them.

## Reading replies

- Mutations return `{"changed": bool, ...}`. `changed: false` means the state was already as requested; it is not an error.
- A reply may carry `warning`: the command was applied but something secondary failed. Report it to the user. An object result gains a `warning` member; a list result is wrapped as `{"result": [...], "warning": "..."}`, so check for `result` before iterating.
- `fence delete` (with items), `rule apply` (when it moves something), `snapshot restore`, `config import`, `backup restore` and big `item move` batches take an automatic layout snapshot first and return its `snapshotId`.
- Coordinates are physical pixels in virtual-screen space: the primary monitor's top-left is 0,0; monitors to the left have negative `x`.
- A fence shown as a tab inside another fence's window has `tabHost` set, reports its host's `rect` and has `windowRect: null`. Address the host to move or resize it.
- `fence get` returns `fit` = `{columns, rows, fittingHeight, overflow}`: `overflow: true` means the fence scrolls. `fence fit` applies `fittingHeight`.
- When the app changes a rectangle on its own (auto height, or snapping to whole icon columns and rows after `iconSize`, `spacing`, `layout` or `labelLines`) the reply carries `adjusted` = `{requested, applied, reason}`.

## Cheat-sheet

```sh
# fences
rared-avi fence create --title Work --rect 100,100,600,400
rared-avi fence create --title Tools --below Work            # next to another fence, same size
rared-avi fence create --portal "C:\Users\me\Projects" --title Projects
rared-avi fence move Work --x 1200 --y 80
rared-avi fence resize Work --w 800
rared-avi fence rename Work Projects
rared-avi fence set Work layout list
rared-avi fence set Work tint '"#ff8800"'
rared-avi fence set --all opacity clear
rared-avi fence roll Work; rared-avi fence unroll --all
rared-avi fence merge Games --into Work; rared-avi fence detach Games
rared-avi fence delete Temp

# items
rared-avi item list --fence inbox --kind documents --ext pdf
rared-avi item move --glob "*.pdf" --to Docs --dry-run
rared-avi item move --glob "*.pdf" --to Docs
rared-avi item move "C:\Users\me\Desktop\report.pdf" --to Work
rared-avi item rename notes notes.md --keep-ext false

# rules
rared-avi rule list
rared-avi rule add --name PDFs --ext pdf --to Docs
rared-avi rule add --name Installers --type installers --to Tools --index 0
rared-avi rule apply --dry-run
rared-avi rule list > rules.json; rared-avi rule import rules.json

# settings
rared-avi settings get
rared-avi settings get snapping.gapPx
rared-avi settings set peek.enabled false

# snapshots and export
rared-avi snapshot save before-cleanup
rared-avi snapshot list
rared-avi snapshot restore 3f9c2a1e
rared-avi config export C:\Users\me\Desktop\rariverid.json
rared-avi config check C:\Users\me\Desktop\rariverid.json
```

## Details that bite

- **Quoting.** Values that start with `#`, `[` or `*`, or contain spaces, need quotes; Git Bash treats `#ff8800` as a comment. Write `tint "#ff8800"` or `tint '"#ff8800"'`. Negative numbers work bare: `fence move Work --x -1800`. `fence set` and `settings set` read the value as JSON when they can; `--string` keeps numeric-looking text (`title 2024`) a string.
- **Portal moves are file moves.** They run on a worker thread of the app: the reply says `fileMove: true` and the files arrive a moment later, so list the fence again. A name that already exists at the destination is skipped (`skipped`, plus a warning). Only Explorer's Ctrl+Z undoes them; snapshots do not.
- **`item move --glob` without `--from` skips portal items.** Pass `--from <portal>` to include them.
- **Renames are real.** `item rename` renames the file on disk (like F2). The extension is kept unless the new name already ends with it; `--keep-ext false` renames verbatim.
- **Tabs.** A hosted tab has no geometry of its own: `fence move`/`fence resize` on it fail with `unsupported`. `fence fit` on a tab resizes the host and needs the tab that is currently shown.
- **Rules.** The first matching rule wins after class ordering (shortcut-target rules first). Every condition of a rule must hold. `rule add --json '[{"cond":"sizeMb","value":{"min":100}}]'` adds conditions the flags do not cover (`describe --schema Cond`).
- **Import and restore replace everything.** `rule import`, `config import`, `backup restore` and `settings set "" <object>` replace the whole rule set, configuration or settings object. Save the current state first.
- **No deletes.** The tool cannot delete files or desktop items; deleting a fence returns its items to the inbox.

## Recipes

**Tidy a messy desktop.** `snapshot save before-tidy`. `item list --fence inbox --fields id,name,kind,ext` and group the items by `kind`. Create one fence per group (`fence create --title Documents --below <id>` keeps them aligned), then move each group with `item move <ids...> --to <fence id>`. Check with `fence list --fields title,itemCount,fit` and run `fence fit` on fences that overflow. If the user dislikes the result: `snapshot restore <snapshotId>`.

**Keep new desktop files sorted.** Add rules (`rule add --name PDFs --ext pdf --to Docs`), preview with `rule apply --dry-run`, then `rule apply`, and make sure `keepUpdated` is true in `rule list` (the app files new items itself). For logic the rules cannot express, a script can block on one event at a time:

```sh
while event=$(rared-avi watch --fence inbox --events item.added --once --compact); do
  # read .item.name / .item.ext from $event, decide, then:
  rared-avi item move "$(echo "$event" | jq -r .item.id)" --to Docs
done
```

**Restyle every fence.** `snapshot save before-style` (covers geometry, not settings). Then `fence set --all opacity clear`, `fence set --all iconSize 48`, `fence set --all titleSize small`: each fence is set one by one, hosted tabs are skipped, and the result lists every fence's outcome (exit 1 if one failed). Check `adjusted` in the replies: icon size and spacing snap the windows to whole columns and rows.

## AGENTS.md snippet

```markdown
## Desktop fences (rared-avi)
- `rared-avi` controls Rariverid (Windows desktop fences) and prints JSON; `rared-avi describe` lists every command.
- Exit 3 = Rariverid is not running (ask the user to start it); exit 4 = timeout (a menu or dialog is open in the app).
- Start with `rared-avi status` and `rared-avi fence list --fields id,title,kind,itemCount`.
- Run `rared-avi snapshot save <name>` before bulk changes and `--dry-run` before moves that touch folder portals.
- Never edit Rariverid's config.json directly; use the commands (`config check` validates a file offline).
```
)GUIDE";

}  // namespace

std::string_view skill_guide() { return kSkillGuide; }

}  // namespace rared::cli
