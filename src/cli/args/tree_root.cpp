// The root command `rared-avi` and its six global options.
#include "cli/args/tree.h"
#include "version.h"

namespace rared::cli {

CommandDef build_cli_command() {
  CommandDef root;
  root.name = "rared-avi";
  // Every option here is global, and read_globals collects them over every matched level,
  // requiring timeout and the three flags to appear at some level. The timeout default, given as
  // the text 15000 and read as a U32, is what a command line without --timeout ends up with.
  root.args = {
      option("instance", "NAME", "Talk to a named test instance (RARIVERID_INSTANCE)").make_global(),
      option("timeout", "MS", "Milliseconds to wait for the app's reply")
          .of(ValueKind::U32)
          .default_value("15000")
          .make_global(),
      flag("pretty", "Indent the JSON output (default when stdout is a terminal)")
          .conflicts_with({"compact"})
          .make_global(),
      flag("compact", "Single-line JSON output (default when stdout is not a terminal)").make_global(),
      option("fields", "PATH,...",
             "Keep only these keys of the result (dotted paths, comma-separated; lists element-wise)")
          .comma_list()
          .make_global(),
      flag("ascii", "Escape every non-ASCII character as \\uXXXX (readers that decode stdout with the ANSI code page)")
          .make_global(),
  };
  add_top_level_commands(root);
  // pretty is declared in conflict with compact, while read_globals still ORs each flag across
  // levels.
  root.subcommand_required = true;
  root.help_when_bare = true;
  root.version = std::string(kToolVersion);
  root.about =
      "Control a running Morvane Ruvor (Windows desktop organizer) from the terminal.\n"
      "Every command prints JSON (pretty on a terminal, one line otherwise); errors go to stderr as JSON.\n"
      "Agents: start with `rared-avi describe` (command catalog) and `rared-avi skill` (usage guide).";
  return root;
}

}  // namespace rared::cli
