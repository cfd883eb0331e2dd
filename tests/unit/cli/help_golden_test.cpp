// Whole help pages, byte for byte.
#include "cli/args/grammar.h"

#include <gtest/gtest.h>

namespace rared::cli {
namespace {

// Runs the real parser on the arguments (no program name) and returns the page a ParseExit
// carries. On a full parse it returns "<parsed>", which no help page equals, so the caller's
// EXPECT_EQ fails with a readable diff.
std::string help_of(std::vector<std::string> args) {
  auto out = parse_command_line(args);
  // std::get_if gives null when the variant holds the parsed command instead of an early exit.
  const auto* e = std::get_if<ParseExit>(&out);
  if (!e) return "<parsed>";
  // A help page is a successful exit: stdout with code 0. EXPECT rather than ASSERT, so the text
  // is still returned and compared when these fail.
  EXPECT_EQ(e->stream, OutStream::Stdout);
  EXPECT_EQ(e->exit_code, 0);
  return e->text;
}

// The root page lists top-level commands in grammar order, then global options. Any change to
// wording, order, column alignment or defaults in the grammar changes these bytes and must be
// copied here.
TEST(HelpGolden, Root) {
  EXPECT_EQ(help_of({"--help"}), R"(Control a running Morvane Ruvor (Windows desktop organizer) from the terminal.
Every command prints JSON (pretty on a terminal, one line otherwise); errors go to stderr as JSON.
Agents: start with `rared-avi describe` (command catalog) and `rared-avi skill` (usage guide).

Usage: rared-avi [OPTIONS] <COMMAND>

Commands:
  status    App version, pid, config path and counters (also the "is it running?" probe)
  monitor   Monitors
  describe  Machine-readable catalog of commands, exit codes and JSON Schemas (works offline)
  skill     Print the bundled SKILL.md for coding agents (Claude Code, Codex)
  fence     Fences (virtual fences, folder portals, tabs)
  item      Desktop items (icons) inside fences
  settings  Global settings (see `describe --schema Settings` for the keys)
  rule      Auto-sorting rules
  snapshot  Layout snapshots
  config    Configuration file export / import
  backup    Daily configuration backups the app keeps
  peek      Peek (float every fence above other windows)
  watch     Stream desktop events as JSON lines (item added/removed/moved, fence created/deleted/changed) until Ctrl+C
  log       Print the app's log file as text (not JSON); -f keeps following it until Ctrl+C
  paths     Where Rariverid keeps its files: config, backups, log, crash dumps (works offline)

Options:
      --instance <NAME>    Talk to a named test instance (RARIVERID_INSTANCE)
      --timeout <MS>       Milliseconds to wait for the app's reply [default: 15000]
      --pretty             Indent the JSON output (default when stdout is a terminal)
      --compact            Single-line JSON output (default when stdout is not a terminal)
      --fields <PATH,...>  Keep only these keys of the result (dotted paths, comma-separated; lists element-wise)
      --ascii              Escape every non-ASCII character as \uXXXX (readers that decode stdout with the ANSI code page)
  -h, --help               Print help
  -V, --version            Print version
)");
}

// The fence group page ends with the same global options as the root, so options declared once at
// the top show up under each command group.
TEST(HelpGolden, Fence) {
  // Each subcommand's one-line summary here is the same text that heads that subcommand's own
  // page, as fence set shows below.
  EXPECT_EQ(help_of({"fence", "--help"}), R"(Fences (virtual fences, folder portals, tabs)

Usage: rared-avi fence [OPTIONS] <COMMAND>

Commands:
  list          Fences of the active layout with geometry and options
  get           One fence
  create        New virtual fence, or a folder portal with --portal
  delete        Delete a fence; its items return to the desktop (inbox) fence, rules targeting it are removed
  rename        Rename a fence
  move          Move a fence: absolute --rect, new --x/--y, or another --monitor
  fit           Size a fence so all of its items show without scrolling (see `fit` in `fence get`)
  resize        Resize a fence (physical px); position is kept
  set           Set a per-fence option (title, iconSize, spacing, autoHeight, locked, excludeFromQuickHide, opacity, tint, tintTitleOnly, tabColor, titleColor, titleSize, titleOnHover, layout, sort, reverse, groupByDate, labelLines, portalNavigate, portalTitleIcon, hideWhenEmpty); `fence rename` is the friendlier way to set title
  roll          Roll a fence up to its title bar
  unroll        Expand a rolled-up fence
  dock-top      Dock a fence to the top edge of its monitor (rolled up, expands on hover)
  merge         Merge a fence into another one as a tab
  detach        Split a tab out into its own window
  hide-all      Quick-hide every fence
  show-all      Show every fence again
  open-options  Open the Settings window on this fence's options page

Options:
      --instance <NAME>    Talk to a named test instance (RARIVERID_INSTANCE)
      --timeout <MS>       Milliseconds to wait for the app's reply [default: 15000]
      --pretty             Indent the JSON output (default when stdout is a terminal)
      --compact            Single-line JSON output (default when stdout is not a terminal)
      --fields <PATH,...>  Keep only these keys of the result (dotted paths, comma-separated; lists element-wise)
      --ascii              Escape every non-ASCII character as \uXXXX (readers that decode stdout with the ANSI code page)
  -h, --help               Print help
  -V, --version            Print version
)");
}

// A leaf command with two usage forms: a positional FENCE, or --all in its place. Its own options
// come before the globals, followed by the Arguments and Example sections.
TEST(HelpGolden, FenceSet) {
  // Wrapped so the long first line, with its 21 option names, stays one line; the grammar must not
  // wrap or reflow it.
  EXPECT_EQ(
      help_of({"fence", "set", "--help"}),
      R"(Set a per-fence option (title, iconSize, spacing, autoHeight, locked, excludeFromQuickHide, opacity, tint, tintTitleOnly, tabColor, titleColor, titleSize, titleOnHover, layout, sort, reverse, groupByDate, labelLines, portalNavigate, portalTitleIcon, hideWhenEmpty); `fence rename` is the friendlier way to set title

Usage: rared-avi fence set [OPTIONS] <FENCE> <PROP> <VALUE>
       rared-avi fence set [OPTIONS] --all <PROP> <VALUE>

Options:
      --all                Apply to every fence (one call per fence; hosted tabs are skipped)
      --string             Treat VALUE as a string even if it parses as JSON (e.g. title 2024)
      --instance <NAME>    Talk to a named test instance (RARIVERID_INSTANCE)
      --timeout <MS>       Milliseconds to wait for the app's reply [default: 15000]
      --pretty             Indent the JSON output (default when stdout is a terminal)
      --compact            Single-line JSON output (default when stdout is not a terminal)
      --fields <PATH,...>  Keep only these keys of the result (dotted paths, comma-separated; lists element-wise)
      --ascii              Escape every non-ASCII character as \uXXXX (readers that decode stdout with the ANSI code page)
  -h, --help               Print help
  -V, --version            Print version

Arguments:
  <FENCE>  Fence: id, unique id prefix (>=6 hex), or title (exact, then unique substring)
  <PROP>   Option name as shown by `fence get` (title: prefer `fence rename`)
  <VALUE>  JSON value or bare text: 48, true, list, null; quote # colours: "#ff8800" or '"#ff8800"'

Example: rared-avi fence set Work layout list
         rared-avi fence set Work tint "#ff8800"
         rared-avi fence set --all opacity clear
)");
}

}  // namespace
}  // namespace rared::cli
