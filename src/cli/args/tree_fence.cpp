// The seventeen sub-commands of `fence`.
#include "cli/args/tree.h"

namespace rared::cli {

namespace {

// Builds a new required FENCE positional on each call, so every subcommand gets its own ArgDef by
// value.
ArgDef fence_arg() { return positional("fence", "FENCE", FENCE_SELECTOR_HELP).need(); }

CommandDef fence_only(std::string name, std::string about, std::string after_help) {
  // A leaf whose only argument is the required fence selector; get, delete, fit, dock-top, detach
  // and open-options are built this way.
  return leaf(std::move(name), std::move(about), std::move(after_help), {fence_arg()});
}

// Shared help text for the --rect option of both create and move.
constexpr const char* kRectHelp = "x,y,w,h in physical pixels, virtual-screen coordinates";

CommandDef roll_like(std::string name, std::string about, std::string after_help) {
  // The fence is declared required unless all is given and in conflict with all, so these commands
  // expect either one fence or --all; roll and unroll share this shape.
  return leaf(std::move(name), std::move(about), std::move(after_help),
              {
                  positional("fence", "FENCE", FENCE_SELECTOR_HELP).need_unless("all").conflicts_with({"all"}),
                  flag("all", "Every fence"),
              });
}

}  // namespace

// Each entry is a leaf CommandDef with its word, one-line help, after-help text and arguments,
// tagged with a catalog id by in_catalog; the list is returned in push order.
std::vector<CommandDef> fence_subcommands() {
  std::vector<CommandDef> subs;
  subs.push_back(leaf("list", "Fences of the active layout with geometry and options", "Example: rared-avi fence list")
                     .in_catalog("fences.list"));
  // The three-argument in_catalog form gives the catalog its own description and example, while
  // the one-argument form used by list passes only the catalog id.
  subs.push_back(fence_only("get", "One fence", "Example: rared-avi fence get Work")
                     .in_catalog("fences.get", "One fence: geometry, options, tabs and how its items fit",
                                 "rared-avi fence get Work"));
  // --rect, --monitor and the four beside-options sit in the place group, whose GroupDef flags are
  // both false, unlike the where and size groups of move and resize; --title is required unless
  // --portal is given, and --size is declared of kind Size, a width,height pair.
  subs.push_back(
      leaf("create", "New virtual fence, or a folder portal with --portal",
           "Example: rared-avi fence create --title Work --rect 100,100,600,400\n"
           "         rared-avi fence create --title Tools --below Games --size 1152,400\n"
           "\n"
           "--below/--above/--right-of/--left-of place the fence next to another one, edges aligned and\n"
           "the snapping gap between them; the size defaults to that fence's.",
           {
               option("title", "TITLE", "Title of the new fence (defaults to the folder name with --portal)")
                   .need_unless("portal"),
               option("rect", "X,Y,W,H", kRectHelp)
                   .of(ValueKind::Rect)
                   .in_group("place")
                   .hyphen_values(HyphenValues::Any),
               option("monitor", "ID", "Monitor id (see `monitor list`) to place the fence on when --rect is omitted")
                   .in_group("place"),
               option("portal", "DIR", "Folder path: show this folder as a portal instead of a virtual fence"),
               option("below", "FENCE", "Place under this fence (left edges aligned)").in_group("place"),
               option("above", "FENCE", "Place above this fence (left edges aligned)").in_group("place"),
               option("right-of", "FENCE", "Place to the right of this fence (top edges aligned)").in_group("place"),
               option("left-of", "FENCE", "Place to the left of this fence (top edges aligned)").in_group("place"),
               option("size", "W,H",
                      "Size in physical px with --below/--above/--right-of/--left-of (default: that fence's)")
                   .of(ValueKind::Size),
           },
           {GroupDef{"place", false, false}})
          .in_catalog("fences.create",
                      "New virtual fence (--rect, --monitor, or beside another fence with "
                      "--below/--above/--right-of/--left-of), "
                      "or a folder portal with --portal",
                      "rared-avi fence create --title Work --rect 100,100,600,400"));
  // delete is fence-only; its catalog text drops the parenthesised desktop wording of the command
  // help.
  subs.push_back(
      fence_only("delete",
                 "Delete a fence; its items return to the desktop (inbox) fence, rules targeting it are removed",
                 "Example: rared-avi fence delete Temp")
          .in_catalog("fences.delete",
                      "Delete a fence; its items return to the inbox fence, rules targeting it are removed",
                      "rared-avi fence delete Temp"));
  // rename takes two required positionals in order: the fence selector, then the new title.
  subs.push_back(leaf("rename", "Rename a fence", "Example: rared-avi fence rename Work Projects",
                      {fence_arg(), positional("title", "TITLE", "New title").need()})
                     .in_catalog("fences.rename"));
  // In the where group --rect conflicts with --x, --y and --monitor, and --x and --y each conflict
  // with --monitor but not with each other, so the two may be combined. --rect uses
  // HyphenValues::Any and --x and --y use NegativeNumber, so a value starting with a minus, such
  // as -1800, can follow them. The catalog entry names fences.setBounds and mentions
  // fences.moveToMonitor in its text for --monitor.
  subs.push_back(
      leaf("move", "Move a fence: absolute --rect, new --x/--y, or another --monitor",
           "Example: rared-avi fence move Work --x 1200 --y 80",
           {
               fence_arg(),
               option("rect", "X,Y,W,H", kRectHelp)
                   .of(ValueKind::Rect)
                   .in_group("where")
                   .conflicts_with({"x", "y", "monitor"})
                   .hyphen_values(HyphenValues::Any),
               option("x", "X", "New left edge (physical px, virtual screen); keeps size")
                   .of(ValueKind::I32)
                   .in_group("where")
                   .conflicts_with({"monitor"})
                   .hyphen_values(HyphenValues::NegativeNumber),
               option("y", "Y", "New top edge (physical px, virtual screen); keeps size")
                   .of(ValueKind::I32)
                   .in_group("where")
                   .conflicts_with({"monitor"})
                   .hyphen_values(HyphenValues::NegativeNumber),
               option("monitor", "ID", "Move to this monitor id, keeping the relative position").in_group("where"),
           },
           {GroupDef{"where", true, true}})
          .in_catalog("fences.setBounds", "--rect or --x/--y (fences.setBounds), or --monitor (fences.moveToMonitor)",
                      "rared-avi fence move Work --x 1200 --y 80"));
  subs.push_back(fence_only("fit", "Size a fence so all of its items show without scrolling (see `fit` in `fence get`)",
                            "Example: rared-avi fence fit Tools\n"
                            "\n"
                            "The height becomes fit.fittingHeight. A tab resizes its host window; only the tab "
                            "currently shown\n"
                            "can be measured.")
                     .in_catalog("fences.fit",
                                 "Resize a fence so every item shows without scrolling (height = fit.fittingHeight)",
                                 "rared-avi fence fit Tools"));
  // resize puts --w and --h in the size group with the same GroupDef flags as move's where group,
  // and shares the fences.setBounds catalog id with move.
  subs.push_back(leaf("resize", "Resize a fence (physical px); position is kept",
                      "Example: rared-avi fence resize Work --w 800",
                      {
                          fence_arg(),
                          option("w", "W", "New width").of(ValueKind::I32).in_group("size"),
                          option("h", "H", "New height").of(ValueKind::I32).in_group("size"),
                      },
                      {GroupDef{"size", true, true}})
                     .in_catalog("fences.setBounds", "Resize a fence with --w/--h (physical px); its position is kept",
                                 "rared-avi fence resize Work --w 800"));
  // FENCE PROP VALUE is one hidden positional of two or three words, because --all drops the
  // fence: fence set Work layout list gives three words, fence set --all opacity clear gives two.
  CommandDef set =
      leaf("set",
           "Set a per-fence option (title, iconSize, spacing, autoHeight, locked, excludeFromQuickHide, opacity, tint, "
           "tintTitleOnly, tabColor, titleColor, titleSize, titleOnHover, layout, sort, reverse, groupByDate, "
           "labelLines, "
           "portalNavigate, portalTitleIcon, hideWhenEmpty); `fence rename` is the friendlier way to set title",
           "Arguments:\n"
           "  <FENCE>  Fence: id, unique id prefix (>=6 hex), or title (exact, then unique substring)\n"
           "  <PROP>   Option name as shown by `fence get` (title: prefer `fence rename`)\n"
           "  <VALUE>  JSON value or bare text: 48, true, list, null; quote # colours: \"#ff8800\" or '\"#ff8800\"'\n"
           "\n"
           "Example: rared-avi fence set Work layout list\n"
           "         rared-avi fence set Work tint \"#ff8800\"\n"
           "         rared-avi fence set --all opacity clear",
           {
               positional("args", "ARGS", "FENCE PROP VALUE, or PROP VALUE with --all")
                   .need()
                   .words(2, 3)
                   .hide()
                   .hyphen_values(HyphenValues::NegativeNumber),
               flag("all", "Apply to every fence (one call per fence; hosted tabs are skipped)"),
               flag("string", "Treat VALUE as a string even if it parses as JSON (e.g. title 2024)"),
           })
          .in_catalog(
              "fences.setOption",
              "Per-fence option (--string forces text); --all applies to every fence one by one, skipping hosted tabs",
              "rared-avi fence set Work layout list");
  // Assigned while set is still a local, before it is moved into the list; the two lines show the
  // one-fence and --all forms that the hidden args positional stands for.
  set.usage_override =
      "rared-avi fence set [OPTIONS] <FENCE> <PROP> <VALUE>\n"
      "       rared-avi fence set [OPTIONS] --all <PROP> <VALUE>";
  subs.push_back(std::move(set));
  // roll and unroll share the fences.roll catalog id and differ only in word, help and catalog
  // text.
  subs.push_back(roll_like("roll", "Roll a fence up to its title bar", "Example: rared-avi fence roll Work")
                     .in_catalog("fences.roll", "Roll a fence up to its title bar; --all rolls every fence",
                                 "rared-avi fence roll Work"));
  subs.push_back(roll_like("unroll", "Expand a rolled-up fence", "Example: rared-avi fence unroll --all")
                     .in_catalog("fences.roll", "Expand a rolled-up fence; --all expands every fence",
                                 "rared-avi fence unroll --all"));
  // dock-top is a fence-only leaf whose catalog entry uses the one-argument in_catalog form.
  subs.push_back(fence_only("dock-top", "Dock a fence to the top edge of its monitor (rolled up, expands on hover)",
                            "Example: rared-avi fence dock-top Work")
                     .in_catalog("fences.dockTop"));
  // merge needs both the fence to move and the host named by the required --into option.
  subs.push_back(leaf("merge", "Merge a fence into another one as a tab",
                      "Example: rared-avi fence merge Games --into Work",
                      {fence_arg(), option("into", "FENCE", "Host fence that receives the tab").need()})
                     .in_catalog("fences.merge", "Merge a fence into another one (--into) as a tab",
                                 "rared-avi fence merge Games --into Work"));
  // detach, like dock-top and open-options, passes in_catalog only the id.
  subs.push_back(fence_only("detach", "Split a tab out into its own window", "Example: rared-avi fence detach Games")
                     .in_catalog("fences.detach"));
  // hide-all and show-all take no arguments and both map to fences.setVisible.
  subs.push_back(
      leaf("hide-all", "Quick-hide every fence", "Example: rared-avi fence hide-all").in_catalog("fences.setVisible"));
  subs.push_back(
      leaf("show-all", "Show every fence again", "Example: rared-avi fence show-all").in_catalog("fences.setVisible"));
  subs.push_back(fence_only("open-options", "Open the Settings window on this fence's options page",
                            "Example: rared-avi fence open-options Work")
                     .in_catalog("fences.openOptions"));
  return subs;
}

}  // namespace rared::cli
