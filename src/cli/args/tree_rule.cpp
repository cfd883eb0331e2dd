// The eight sub-commands of `rule`.
#include "cli/args/tree.h"

namespace rared::cli {

// Each of the eight leaves is tagged with a rules catalog id; only add, remove, import and apply
// pass their own catalog description and example.
std::vector<CommandDef> rule_subcommands() {
  // One help string shared by the RULE positionals of remove, enable, disable and move.
  const char* rule_help = "Rule: id, 0-based index, or name";
  std::vector<CommandDef> subs;
  // list is tagged with the rules.get catalog id.
  subs.push_back(
      leaf("list", "Rules in evaluation order, with defaultTarget and keepUpdated", "Example: rared-avi rule list")
          .in_catalog("rules.get"));
  // --name and --to are required; the condition options share the cond group, declared with the
  // same GroupDef flags as move's where group in the fence tree. --ext and --type take
  // comma-separated lists, and --type is given the id types, which differs from its spelling.
  // --index is an unsigned 64-bit position.
  subs.push_back(
      leaf("add", "Add a rule; every given condition must match (AND)",
           "Example: rared-avi rule add --name PDFs --ext pdf --to Docs",
           {
               option("name", "NAME", "Rule name").need(),
               option("to", "FENCE|inbox", "Target fence selector, or `inbox` for the desktop fence").need(),
               option("ext", "EXT,...", "Extensions, comma-separated (pdf,docx or .pdf,.docx)")
                   .comma_list()
                   .in_group("cond"),
               option(
                   "type", "TYPE,...",
                   "Type categories, comma-separated: programs,folders,documents,images,music,video,archives,shortcuts,"
                   "installers")
                   .with_id("types")
                   .comma_list()
                   .in_group("cond"),
               option("name-contains", "TEXT", "File name contains this text (case-insensitive)").in_group("cond"),
               option("name-not-contains", "TEXT", "File name does not contain this text").in_group("cond"),
               option("starts-with", "TEXT", "File name starts with this text").in_group("cond"),
               option("ends-with", "TEXT", "File name ends with this text").in_group("cond"),
               option("name-is", "TEXT", "File name (with extension) equals this text").in_group("cond"),
               option("glob", "PATTERN", "File name matches this pattern (* and ?)").in_group("cond"),
               flag("folders-only", "Only folders").in_group("cond").conflicts_with({"files_only"}),
               flag("files-only", "Only files").in_group("cond"),
               option("json", "COND-ARRAY-JSON",
                      "Extra conditions as a JSON array of Cond objects (see `describe --schema Cond`)")
                   .in_group("cond"),
               option("index", "N", "Insert at this 0-based position instead of appending").of(ValueKind::U64),
           },
           {GroupDef{"cond", true, true}})
          .in_catalog("rules.add",
                      "Add a rule; every given condition must match (AND); --json adds Cond objects, --index inserts",
                      "rared-avi rule add --name PDFs --ext pdf --to Docs"));
  // remove, enable, disable and move each require one RULE positional.
  subs.push_back(
      leaf("remove", "Remove a rule", "Example: rared-avi rule remove PDFs",
           {positional("rule", "RULE", rule_help).need()})
          .in_catalog("rules.remove", "Remove a rule (id, 0-based index, or name)", "rared-avi rule remove PDFs"));
  // enable and disable share the rules.enable catalog id and take the same single selector.
  subs.push_back(leaf("enable", "Enable a rule", "Example: rared-avi rule enable 0",
                      {positional("rule", "RULE", rule_help).need()})
                     .in_catalog("rules.enable"));
  subs.push_back(leaf("disable", "Disable a rule (kept in the list)", "Example: rared-avi rule disable PDFs",
                      {positional("rule", "RULE", rule_help).need()})
                     .in_catalog("rules.enable"));
  // --to here is a required unsigned 64-bit index, unlike add's --to, which names a target fence.
  subs.push_back(leaf("move", "Reorder: place a rule at a 0-based index", "Example: rared-avi rule move PDFs --to 0",
                      {
                          positional("rule", "RULE", rule_help).need(),
                          option("to", "INDEX", "New 0-based position").of(ValueKind::U64).need(),
                      })
                     .in_catalog("rules.move"));
  // The file argument accepts - for stdin; the catalog example uses a file path, while the command
  // help pipes through stdin.
  subs.push_back(leaf("import", "Replace the whole rule set from a RuleSet JSON file (or stdin with -)",
                      "Example: rared-avi rule list | jq '.keepUpdated=false' | rared-avi rule import -",
                      {positional("file", "FILE", "Path to a RuleSet JSON file, or - for stdin").need()})
                     .in_catalog("rules.set", "Replace the whole rule set from a RuleSet JSON file (or stdin with -)",
                                 "rared-avi rule import rules.json"));
  // apply takes only the --dry-run switch, which its help says reports the moves without a
  // snapshot or any change.
  subs.push_back(leaf("apply", "Re-file every desktop item through the rules now; --dry-run only lists what would move",
                      "Example: rared-avi rule apply --dry-run\n"
                      "         rared-avi rule apply",
                      {flag("dry-run", "Report the moves without making them (no snapshot, nothing changes)")})
                     .in_catalog("rules.apply",
                                 "Re-file every desktop item through the rules now; --dry-run only lists the moves",
                                 "rared-avi rule apply --dry-run"));
  return subs;
}

}  // namespace rared::cli
