// Command lines through the whole parser: the parsed record, or the exact
// reason with its stream and exit code.
#include "cli/args/grammar.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cli/args/tree.h"

namespace rared::cli {
namespace {

using Args = std::vector<std::string>;

// Joins the words with single spaces for failure messages; an empty list gives an empty string.
std::string joined(const Args& args) {
  std::string s;
  for (const auto& a : args) s += (s.empty() ? "" : " ") + a;
  return s;
}

// The message of a usage error: the text after "error: " up to the first empty line.
std::string message_of(const ParseExit& e) {
  // Text without the prefix is returned marked, so the comparison fails and shows the whole text.
  const std::string prefix = "error: ";
  if (e.text.compare(0, prefix.size(), prefix) != 0) return "<no error prefix> " + e.text;
  // With no empty line, end is npos and npos minus the prefix length still exceeds the text, so
  // substr keeps everything after the prefix.
  std::size_t end = e.text.find("\n\n");
  return e.text.substr(prefix.size(), end - prefix.size());
}

// ---------------------------------------------------------------------------
// Usage errors: every one goes to stderr with exit code 2.

struct ErrorCase {
  // The words of a command line and the message expected after "error: ".
  Args args;
  std::string message;
};

// Value-parameterised fixture: each INSTANTIATE below feeds ErrorCase values to
// ReportsExactReason.
class UsageErrors : public ::testing::TestWithParam<ErrorCase> {};

// The line must end in a ParseExit, and only the message between "error: " and the first empty
// line is compared.
TEST_P(UsageErrors, ReportsExactReason) {
  const ErrorCase& c = GetParam();
  auto out = parse_command_line(c.args);
  const auto* e = std::get_if<ParseExit>(&out);
  // The streamed message is built only when the check fails, which happens only when out holds a
  // Cli, so std::get cannot throw here.
  ASSERT_NE(e, nullptr) << joined(c.args) << " parsed as " << debug_describe(std::get<Cli>(out));
  EXPECT_EQ(e->stream, OutStream::Stderr) << joined(c.args);
  EXPECT_EQ(e->exit_code, 2) << joined(c.args);
  EXPECT_EQ(message_of(*e), c.message) << joined(c.args);
}

// The list printed when the root gets no subcommand, in tree order. The fifteen names match the
// count in the Tree test.
const std::string kSubcommands =
    "status, monitor, describe, skill, fence, item, settings, rule, snapshot, config, backup, peek, watch, log, "
    "paths";

// Root-level cases. Options repeated at one level are refused, and a conflict is named in the
// order its two words appear. --timeout is read as a signed number and then range-checked: "-1"
// and "4294967296" give "is not in 0..=4294967295", while values past int64 give too large or too
// small. A word starting with '-' right after --timeout counts as no value, so only the "=" form
// reaches the number reader. Flags refuse "=value".
INSTANTIATE_TEST_SUITE_P(
    Root, UsageErrors,
    ::testing::Values(
        ErrorCase{{"--compact"},
                  "'rared-avi' requires a subcommand but one was not provided\n  [subcommands: " + kSubcommands + "]"},
        ErrorCase{{"help"}, "unrecognized subcommand 'help'"},
        ErrorCase{{"frobnicate"}, "unrecognized subcommand 'frobnicate'"},
        ErrorCase{{"--pretty", "--compact", "fence", "list"},
                  "the argument '--pretty' cannot be used with '--compact'"},
        ErrorCase{{"fence", "list", "--compact", "--pretty"},
                  "the argument '--compact' cannot be used with '--pretty'"},
        ErrorCase{{"--instance", "a", "--instance", "b", "status"},
                  "the argument '--instance <NAME>' cannot be used multiple times"},
        ErrorCase{{"status", "--timeout", "1", "--timeout", "2"},
                  "the argument '--timeout <MS>' cannot be used multiple times"},
        ErrorCase{{"--pretty", "--pretty", "status"}, "the argument '--pretty' cannot be used multiple times"},
        ErrorCase{{"status", "--ascii", "--ascii"}, "the argument '--ascii' cannot be used multiple times"},
        ErrorCase{{"--timeout", "4294967296", "status"},
                  "invalid value '4294967296' for '--timeout <MS>': 4294967296 is not in 0..=4294967295"},
        ErrorCase{{"--timeout=-1", "status"}, "invalid value '-1' for '--timeout <MS>': -1 is not in 0..=4294967295"},
        ErrorCase{{"--timeout", "1e3", "status"},
                  "invalid value '1e3' for '--timeout <MS>': invalid digit found in string"},
        ErrorCase{{"--timeout=", "status"},
                  "invalid value '' for '--timeout <MS>': cannot parse integer from empty string"},
        ErrorCase{{"--timeout", "99999999999999999999", "status"},
                  "invalid value '99999999999999999999' for '--timeout <MS>': number too large to fit in target type"},
        ErrorCase{{"--timeout=-99999999999999999999", "status"},
                  "invalid value '-99999999999999999999' for '--timeout <MS>': number too small to fit in target type"},
        ErrorCase{{"--timeout", "-1", "status"}, "a value is required for '--timeout <MS>' but none was supplied"},
        ErrorCase{{"status", "--timeout"}, "a value is required for '--timeout <MS>' but none was supplied"},
        ErrorCase{{"--pretty=false", "status"}, "unexpected value 'false' for '--pretty' found; no more were expected"},
        ErrorCase{{"status", "extra"}, "unexpected argument 'extra' found"},
        ErrorCase{{"status", "-x"}, "unexpected argument '-x' found"},
        ErrorCase{{"--prety", "status"}, "unexpected argument '--prety' found"},
        ErrorCase{{"--help=1"}, "unexpected value '1' for '--help' found; no more were expected"}));

// Top-level cases. A flag right after --schema counts as a missing value, and the ITEM list
// conflicts with both --glob and --from. --keep-ext takes only the exact words true and false.
// --lines is unsigned: "-5" in the "=" form is an invalid digit rather than a range error, and
// "18446744073709551616", one past the largest uint64, is too large. "-4" is refused as a settings
// key, though the Accepted cases take it as a value.
INSTANTIATE_TEST_SUITE_P(
    TopLevel, UsageErrors,
    ::testing::Values(
        ErrorCase{
            {"item", "--pretty"},
            "'rared-avi item' requires a subcommand but one was not provided\n  [subcommands: list, rename, move]"},
        ErrorCase{{"item", "frob"}, "unrecognized subcommand 'frob'"},
        ErrorCase{{"describe", "--schema"}, "a value is required for '--schema <NAME>' but none was supplied"},
        ErrorCase{{"describe", "--schema", "--pretty"},
                  "a value is required for '--schema <NAME>' but none was supplied"},
        ErrorCase{{"item", "move", "--to", "Work"},
                  "the following required arguments were not provided:\n  <ITEM...|--glob <PATTERN>>"},
        ErrorCase{{"item", "move", "a", "--glob", "*.pdf", "--to", "Work"},
                  "the argument '[ITEM]...' cannot be used with '--glob <PATTERN>'"},
        ErrorCase{{"item", "move", "a", "--from", "Games", "--to", "Work"},
                  "the argument '[ITEM]...' cannot be used with '--from <FENCE>'"},
        ErrorCase{{"item", "move", "a"}, "the following required arguments were not provided:\n  --to <FENCE>"},
        ErrorCase{{"item", "rename", "x", "y", "--keep-ext", "False"},
                  "invalid value 'False' for '--keep-ext <BOOL>'\n  [possible values: true, false]"},
        ErrorCase{{"item", "rename", "x", "y", "--keep-ext"},
                  "a value is required for '--keep-ext <BOOL>' but none was supplied"},
        ErrorCase{{"item", "rename", "x"}, "the following required arguments were not provided:\n  <NAME>"},
        ErrorCase{{"settings", "set", "snapping.gapPx", "-x"}, "unexpected argument '-x' found"},
        ErrorCase{{"settings", "set", "-4", "x"}, "unexpected argument '-4' found"},
        ErrorCase{{"settings", "get", "a", "b"}, "unexpected argument 'b' found"},
        ErrorCase{{"log", "-n", "1e3"}, "invalid value '1e3' for '--lines <N>': invalid digit found in string"},
        ErrorCase{{"log", "-n="}, "invalid value '' for '--lines <N>': cannot parse integer from empty string"},
        ErrorCase{{"log", "--lines", "18446744073709551616"},
                  "invalid value '18446744073709551616' for '--lines <N>': number too large to fit in target type"},
        ErrorCase{{"log", "--lines=-5"}, "invalid value '-5' for '--lines <N>': invalid digit found in string"},
        ErrorCase{{"log", "-n", "+"}, "invalid value '+' for '--lines <N>': invalid digit found in string"},
        ErrorCase{{"watch", "--once", "--once"}, "the argument '--once' cannot be used multiple times"},
        ErrorCase{{"watch", "--fence", "a", "--fence", "b"},
                  "the argument '--fence <FENCE>' cannot be used multiple times"},
        ErrorCase{{"snapshot", "save"}, "the following required arguments were not provided:\n  <NAME>"},
        ErrorCase{{"backup", "restore"}, "the following required arguments were not provided:\n  <FILE>"},
        ErrorCase{{"config", "export"}, "the following required arguments were not provided:\n  <FILE>"},
        ErrorCase{{"monitor", "list", "x"}, "unexpected argument 'x' found"}));

// Fence cases. An empty "--monitor=" still counts as given and conflicts. --rect needs exactly
// four numbers and --size two, both positive. --x is checked against the int32 range, so
// 2147483648 fails. fence set needs two or three words. A selector and --all conflict in either
// order and are named in the order they appear. For fence move, all four ways to place the fence
// form one required group.
INSTANTIATE_TEST_SUITE_P(
    Fence, UsageErrors,
    ::testing::Values(
        ErrorCase{{"fence", "create"}, "the following required arguments were not provided:\n  --title <TITLE>"},
        ErrorCase{{"fence", "create", "--title", "a", "--rect", "1,2,3,4", "--monitor", "m"},
                  "the argument '--rect <X,Y,W,H>' cannot be used with '--monitor <ID>'"},
        ErrorCase{{"fence", "create", "--title", "a", "--below", "b", "--left-of", "c"},
                  "the argument '--below <FENCE>' cannot be used with '--left-of <FENCE>'"},
        ErrorCase{{"fence", "create", "--title", "x", "--left-of", "a", "--monitor=", "--above", "b"},
                  "the argument '--left-of <FENCE>' cannot be used with '--monitor <ID>'"},
        ErrorCase{{"fence", "create", "--title", "a", "--rect", "1,2"},
                  "invalid value '1,2' for '--rect <X,Y,W,H>': expected x,y,w,h but got 1,2"},
        ErrorCase{{"fence", "create", "--title", "a", "--size", "300"},
                  "invalid value '300' for '--size <W,H>': expected W,H but got 300"},
        ErrorCase{{"fence", "create", "--title", "a", "--size", "0,5"},
                  "invalid value '0,5' for '--size <W,H>': width and height must be positive in 0,5"},
        ErrorCase{{"fence", "create", "--title", "--pretty"},
                  "a value is required for '--title <TITLE>' but none was supplied"},
        ErrorCase{{"fence", "move", "Work"},
                  "the following required arguments were not provided:\n"
                  "  <--rect <X,Y,W,H>|--x <X>|--y <Y>|--monitor <ID>>"},
        ErrorCase{{"fence", "move", "Work", "--rect", "0,0,1,1", "--x", "5"},
                  "the argument '--rect <X,Y,W,H>' cannot be used with '--x <X>'"},
        ErrorCase{{"fence", "move", "Work", "--monitor", "m", "--y", "5"},
                  "the argument '--monitor <ID>' cannot be used with '--y <Y>'"},
        ErrorCase{{"fence", "move", "Work", "--x", "2147483648"},
                  "invalid value '2147483648' for '--x <X>': 2147483648 is not in -2147483648..=2147483647"},
        ErrorCase{{"fence", "move", "Work", "--x", "-1.5"},
                  "invalid value '-1.5' for '--x <X>': invalid digit found in string"},
        ErrorCase{{"fence", "move", "--x", "5"}, "the following required arguments were not provided:\n  <FENCE>"},
        ErrorCase{{"fence", "resize", "Work"},
                  "the following required arguments were not provided:\n  <--w <W>|--h <H>>"},
        ErrorCase{{"fence", "resize", "Work", "--w", "-5"}, "a value is required for '--w <W>' but none was supplied"},
        ErrorCase{{"fence", "set", "Work"}, "2 values required by '<ARGS>...'; only 1 was provided"},
        ErrorCase{{"fence", "set", "a", "b", "c", "d"}, "unexpected argument 'd' found"},
        ErrorCase{{"fence", "set"}, "the following required arguments were not provided:\n  <ARGS>..."},
        ErrorCase{{"fence", "roll"}, "the following required arguments were not provided:\n  <FENCE>"},
        ErrorCase{{"fence", "roll", "Work", "--all"}, "the argument '[FENCE]' cannot be used with '--all'"},
        ErrorCase{{"fence", "unroll", "--all", "Work"}, "the argument '--all' cannot be used with '[FENCE]'"},
        ErrorCase{{"fence", "unroll"}, "the following required arguments were not provided:\n  <FENCE>"},
        ErrorCase{{"fence", "merge", "Games"}, "the following required arguments were not provided:\n  --into <FENCE>"},
        ErrorCase{{"fence", "rename", "Work"}, "the following required arguments were not provided:\n  <TITLE>"},
        ErrorCase{{"fence", "get"}, "the following required arguments were not provided:\n  <FENCE>"}));

// Rule cases. rule add needs at least one condition from the listed group plus both --name and
// --to, each missing one on its own line. --folders-only and --files-only exclude each other.
// Indexes are unsigned: "-1" after a space is a missing value, and "--to=-1" is an invalid digit,
// as with --lines.
INSTANTIATE_TEST_SUITE_P(
    Rule, UsageErrors,
    ::testing::Values(
        ErrorCase{{"rule", "add", "--name", "a", "--to", "b"},
                  "the following required arguments were not provided:\n"
                  "  <--ext <EXT,...>|--type <TYPE,...>|--name-contains <TEXT>|--name-not-contains <TEXT>|"
                  "--starts-with <TEXT>|--ends-with <TEXT>|--name-is <TEXT>|--glob <PATTERN>|--folders-only|"
                  "--files-only|--json <COND-ARRAY-JSON>>"},
        ErrorCase{{"rule", "add", "--ext", "pdf"},
                  "the following required arguments were not provided:\n  --name <NAME>\n  --to <FENCE|inbox>"},
        ErrorCase{{"rule", "add", "--name", "a", "--to", "b", "--folders-only", "--files-only"},
                  "the argument '--folders-only' cannot be used with '--files-only'"},
        ErrorCase{{"rule", "add", "--name", "a", "--name", "b", "--to", "c", "--ext", "x"},
                  "the argument '--name <NAME>' cannot be used multiple times"},
        ErrorCase{{"rule", "add", "--name", "a", "--to", "b", "--glob", "x", "--index", "-1"},
                  "a value is required for '--index <N>' but none was supplied"},
        ErrorCase{{"rule", "move", "r", "--to", "-1"}, "a value is required for '--to <INDEX>' but none was supplied"},
        ErrorCase{{"rule", "move", "r", "--to=-1"},
                  "invalid value '-1' for '--to <INDEX>': invalid digit found in string"},
        ErrorCase{{"rule", "move", "r", "--to", "1.5"},
                  "invalid value '1.5' for '--to <INDEX>': invalid digit found in string"},
        ErrorCase{{"rule", "move", "r"}, "the following required arguments were not provided:\n  --to <INDEX>"},
        ErrorCase{{"rule", "remove", "a", "b"}, "unexpected argument 'b' found"},
        ErrorCase{{"rule", "apply", "--dry-run", "--dry-run"},
                  "the argument '--dry-run' cannot be used multiple times"},
        ErrorCase{{"rule", "import"}, "the following required arguments were not provided:\n  <FILE>"}));

// When several errors apply: unknown words and bad values left to right, then
// conflicts, then missing requirements, then the missing sub-command.
INSTANTIATE_TEST_SUITE_P(
    Order, UsageErrors,
    ::testing::Values(ErrorCase{{"fence", "move", "--x", "bad", "--frob"},
                                "invalid value 'bad' for '--x <X>': invalid digit found in string"},
                      ErrorCase{{"fence", "move", "--frob", "--x", "bad"}, "unexpected argument '--frob' found"},
                      ErrorCase{{"fence", "move", "--rect", "0,0,1,1", "--x", "1"},
                                "the argument '--rect <X,Y,W,H>' cannot be used with '--x <X>'"},
                      ErrorCase{{"--pretty", "--compact"}, "the argument '--pretty' cannot be used with '--compact'"},
                      ErrorCase{{"fence", "--pretty", "--compact"},
                                "the argument '--pretty' cannot be used with '--compact'"},
                      ErrorCase{{"fence", "roll", "--all", "--frob", "x"}, "unexpected argument '--frob' found"},
                      ErrorCase{{"fence", "create", "--rect", "1,2,3,4", "--monitor", "m"},
                                "the argument '--rect <X,Y,W,H>' cannot be used with '--monitor <ID>'"}));

// ---------------------------------------------------------------------------
// Suggestions for mistyped names.

TEST(Suggestions, CloseNamesAreOffered) {
  // Each tip stands on its own line as "  tip: ...". The cases cover subcommand names at the root
  // and under a group, and long options at any level.
  struct Case {
    Args args;
    std::string tip;
  } cases[] = {
      {{"fence", "lst"}, "a similar subcommand exists: 'list'"},
      {{"fense", "list"}, "a similar subcommand exists: 'fence'"},
      {{"staus"}, "a similar subcommand exists: 'status'"},
      {{"--prety", "status"}, "a similar argument exists: '--pretty'"},
      {{"fence", "move", "W", "--monitr", "m"}, "a similar argument exists: '--monitor'"},
      {{"fence", "list", "--compcat"}, "a similar argument exists: '--compact'"},
  };
  for (const auto& c : cases) {
    auto out = parse_command_line(c.args);
    const auto* e = std::get_if<ParseExit>(&out);
    ASSERT_NE(e, nullptr) << joined(c.args);
    EXPECT_NE(e->text.find("\n  tip: " + c.tip + "\n"), std::string::npos) << e->text;
  }
}

// Words far from every known name, such as "frobnicate" or "--zzzzzz", get no tip line at all.
TEST(Suggestions, FarNamesAreNot) {
  for (const Args& args : {Args{"frobnicate"}, Args{"fence", "x"}, Args{"status", "--zzzzzz"}}) {
    auto out = parse_command_line(args);
    ASSERT_TRUE(std::holds_alternative<ParseExit>(out));
    EXPECT_EQ(std::get<ParseExit>(out).text.find("tip:"), std::string::npos) << joined(args);
  }
}

// The full text of a usage error: the error line and what is missing, an empty line, the usage
// line of the leaf reached, an empty line, the help pointer, and a final newline. message_of stops
// at the first empty line.
TEST(UsageErrorText, HasUsageLineAndHelpPointer) {
  auto out = parse_command_line({"fence", "get"});
  EXPECT_EQ(std::get<ParseExit>(out).text,
            "error: the following required arguments were not provided:\n"
            "  <FENCE>\n"
            "\n"
            "Usage: rared-avi fence get [OPTIONS] <FENCE>\n"
            "\n"
            "For more information, try '--help'.\n");
}

// fence set replaces the generated usage line with its two forms, the second aligned under the
// first.
TEST(UsageErrorText, FenceSetUsesTheUsageOverride) {
  auto out = parse_command_line({"fence", "set", "x"});
  const std::string& text = std::get<ParseExit>(out).text;
  EXPECT_NE(text.find("\nUsage: rared-avi fence set [OPTIONS] <FENCE> <PROP> <VALUE>\n"
                      "       rared-avi fence set [OPTIONS] --all <PROP> <VALUE>\n"),
            std::string::npos)
      << text;
}

// The "tip: to pass '...'" advice suggests the "=" form and appears only for options whose value
// is free text.
TEST(UsageErrorText, HyphenValueTipOnlyWhereSuchAValueCanBeValid) {
  // A text value may begin with "-".
  for (const auto& [args, tip] : {std::pair<Args, std::string>{{"--instance", "-1", "status"}, "'--instance=-1'"},
                                  {{"fence", "create", "--title", "-x"}, "'--title=-x'"}}) {
    auto out = parse_command_line(args);
    const auto* e = std::get_if<ParseExit>(&out);
    ASSERT_NE(e, nullptr) << joined(args);
    EXPECT_NE(e->text.find("tip: to pass '"), std::string::npos) << e->text;
    // The tip joins the option and the refused word with "=", as in '--instance=-1'.
    EXPECT_NE(e->text.find(tip), std::string::npos) << e->text;
  }
  // Numbers that cannot be negative, and sizes that must be positive: the
  // "=" form would only fail again.
  for (const Args& args :
       {Args{"--timeout", "-1", "status"}, Args{"log", "-n", "-1"}, Args{"fence", "resize", "W", "--w", "-5"},
        Args{"rule", "move", "1", "--to", "-1"}, Args{"fence", "create", "--below", "W", "--size", "-1,2"}}) {
    auto out = parse_command_line(args);
    const auto* e = std::get_if<ParseExit>(&out);
    ASSERT_NE(e, nullptr) << joined(args);
    // The error must still be the missing-value one, so the hyphen word was not taken as the
    // value.
    EXPECT_NE(e->text.find("error: a value is required for '"), std::string::npos) << e->text;
    EXPECT_EQ(e->text.find("tip:"), std::string::npos) << e->text;
  }
}

// ---------------------------------------------------------------------------
// Invalid UTF-8 anywhere in the words is a usage error.

TEST(InvalidUtf8, IsAUsageError) {
  // The 0xFF byte can never appear in UTF-8, so this text is refused wherever it stands.
  const std::string bad =
      "a\xff"
      "b";
  const std::string surrogate = "\xed\xa0\x80";  // an unpaired UTF-16 surrogate carried over from Windows
  // The bad bytes sit in an option value, in the "=" form, in a positional, as the only word and
  // in a fence set value, and the message is the same each time.
  for (const Args& args :
       {Args{"--instance", bad, "status"}, Args{"--instance=" + bad, "status"}, Args{"fence", "get", bad},
        Args{"--fields", surrogate, "status"}, Args{bad}, Args{"fence", "set", "w", "title", surrogate}}) {
    auto out = parse_command_line(args);
    const auto* e = std::get_if<ParseExit>(&out);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->exit_code, 2);
    EXPECT_EQ(message_of(*e), "invalid UTF-8 was detected in one or more arguments");
  }
}

TEST(InvalidUtf8, ValidNonAsciiPasses) {
  // Two-, three- and four-byte characters pass into the record unchanged.
  auto out = parse_command_line({"fence", "rename", "Arbeit", "Büro ✓ 𝄞"});
  // Checking the alternative first keeps the std::get below from throwing.
  ASSERT_TRUE(std::holds_alternative<Cli>(out));
  EXPECT_EQ(std::get<Cli>(out).command,
            (CliCommand{CliCommand::Fence{FenceCmd{FenceCmd::Rename{"Arbeit", "Büro ✓ 𝄞"}}}}));
}

// ---------------------------------------------------------------------------
// Help, version and the bare-command cases.

TEST(HelpAndVersion, HelpFlagsPrintTheSamePageOnStdout) {
  // For the root, a group and a few leaves, -h and --help give identical results on stdout with
  // exit code 0.
  for (const Args& path : {Args{}, Args{"fence"}, Args{"fence", "create"}, Args{"rule", "add"}, Args{"log"}}) {
    Args short_form = path, long_form = path;
    short_form.push_back("-h");
    long_form.push_back("--help");
    auto a = parse_command_line(short_form);
    auto b = parse_command_line(long_form);
    ASSERT_TRUE(std::holds_alternative<ParseExit>(a));
    // Whole ParseExit values compare equal: text, stream and exit code.
    EXPECT_EQ(std::get<ParseExit>(a), std::get<ParseExit>(b)) << joined(path);
    EXPECT_EQ(std::get<ParseExit>(a).stream, OutStream::Stdout);
    EXPECT_EQ(std::get<ParseExit>(a).exit_code, 0);
  }
}

// The root or a group given no subcommand prints the same page as its --help, but on stderr with
// exit code 2. A global option before the group does not change this.
TEST(HelpAndVersion, BareRootAndGroupsPrintHelpOnStderr) {
  for (const Args& path : {Args{}, Args{"fence"}, Args{"item"}, Args{"rule"}, Args{"monitor"}, Args{"peek"},
                           Args{"--pretty", "settings"}}) {
    auto bare = parse_command_line(path);
    Args asked = path;
    asked.push_back("--help");
    auto help = parse_command_line(asked);
    const auto& e = std::get<ParseExit>(bare);
    EXPECT_EQ(e.stream, OutStream::Stderr) << joined(path);
    EXPECT_EQ(e.exit_code, 2) << joined(path);
    // The whole page is compared, so the bare form prints the help page itself, not a shorter
    // error.
    EXPECT_EQ(e.text, std::get<ParseExit>(help).text) << joined(path);
  }
}

// -V and --version work at every depth and before required arguments are checked, so "rule add -V"
// prints the version without --name or --to.
TEST(HelpAndVersion, VersionAtAnyDepth) {
  for (const Args& args : {Args{"-V"}, Args{"--version"}, Args{"fence", "list", "--version"}, Args{"rule", "add", "-V"},
                           Args{"--pretty", "item", "-V"}}) {
    auto out = parse_command_line(args);
    EXPECT_EQ(std::get<ParseExit>(out), (ParseExit{"rared-avi 0.2.2\n", OutStream::Stdout, 0})) << joined(args);
  }
}

// Words are read left to right, and the first help request or usage error met decides the outcome.
// Required arguments are checked later, so a missing --into does not stop --help.
TEST(HelpAndVersion, HelpIsHonouredWhereMetLeftToRight) {
  auto later_error = parse_command_line({"status", "--help", "--frob"});
  EXPECT_EQ(std::get<ParseExit>(later_error).exit_code, 0);
  // Here the unknown --frob comes before --help, so the usage error wins with exit code 2.
  auto earlier_error = parse_command_line({"status", "--frob", "--help"});
  EXPECT_EQ(std::get<ParseExit>(earlier_error).exit_code, 2);
  // A missing requirement does not stop a help request.
  auto missing = parse_command_line({"fence", "merge", "--help"});
  EXPECT_EQ(std::get<ParseExit>(missing).exit_code, 0);
}

TEST(HelpAndVersion, LeafHelpStartsWithAboutAndEndsWithAfterHelp) {
  // A leaf's help page begins with its about text and an empty line, and ends with an empty line,
  // its after-help text and a newline. After-help lines may be indented to line up the examples.
  struct Case {
    Args path;
    std::string about;
    std::string after_help;
  } cases[] = {
      {{"status"},
       "App version, pid, config path and counters (also the \"is it running?\" probe)",
       "Example: rared-avi status"},
      {{"config", "check"},
       "Validate a config.json or export file without the app: parse, then cross-check rule targets, portal "
       "folders, tabs, $schema",
       "Example: rared-avi config check C:\\Users\\me\\Desktop\\rariverid.json\n"
       "         rared-avi config check            (the running or default config.json)\n"
       "\n"
       "Exit 0 = loads and no errors (warnings may be listed); exit 1 = the app would reject it or a problem was "
       "found."},
      {{"rule", "apply"},
       "Re-file every desktop item through the rules now; --dry-run only lists what would move",
       "Example: rared-avi rule apply --dry-run\n         rared-avi rule apply"},
      {{"fence", "fit"},
       "Size a fence so all of its items show without scrolling (see `fit` in `fence get`)",
       "Example: rared-avi fence fit Tools\n\nThe height becomes fit.fittingHeight. A tab resizes its host window; "
       "only the tab currently shown\ncan be measured."},
  };
  for (const auto& c : cases) {
    Args args = c.path;
    args.push_back("--help");
    // std::get throws if the page did not come back as a ParseExit, and that fails the test.
    const std::string text = std::get<ParseExit>(parse_command_line(args)).text;
    // The about text and the two newlines after it are compared in one check.
    EXPECT_EQ(text.substr(0, c.about.size() + 2), c.about + "\n\n") << joined(c.path);
    const std::string tail = "\n\n" + c.after_help + "\n";
    // Guards the subtraction below, which would wrap for a page shorter than the expected tail.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << joined(c.path);
  }
}

// The help line of an argument: the line that begins with `left` (after the
// indent), with the padding between the two columns removed.
std::string help_line(const std::string& page, const std::string& left) {
  // The search includes the newline before left, so the page's first line never matches, and the
  // line must have a space after left.
  std::size_t at = page.find("\n" + left + " ");
  if (at == std::string::npos) return "<no line for " + left + ">";
  // On the last line find returns npos and end - at - 1 wraps to a huge count, so substr takes the
  // rest.
  std::size_t end = page.find('\n', at + 1);
  std::string line = page.substr(at + 1, end - at - 1);
  // gap is the first non-space after the left column, so "  -n, --lines <N>      Number ..."
  // becomes "  -n, --lines <N> | Number ...". Only the first line of a wrapped description is
  // kept.
  std::size_t gap = line.find_first_not_of(' ', left.size());
  return line.substr(0, left.size()) + " | " + line.substr(gap);
}

// Descriptions end with "[default: ...]" and "[possible values: ...]" where the argument has them,
// and global options such as --timeout appear on a leaf's page.
TEST(HelpAndVersion, ArgumentHelpTexts) {
  // Takes the words by value so each call adds its own --help to a fresh copy.
  auto page = [](Args args) {
    args.push_back("--help");
    return std::get<ParseExit>(parse_command_line(args)).text;
  };
  // The selector text comes from the shared constant, so this check follows any change to its
  // wording.
  EXPECT_EQ(help_line(page({"fence", "detach"}), "  <FENCE>"), std::string("  <FENCE> | ") + FENCE_SELECTOR_HELP);
  EXPECT_EQ(help_line(page({"item", "rename"}), "      --keep-ext <BOOL>"),
            "      --keep-ext <BOOL> | Keep the current extension [default: true] [possible values: true, false]");
  EXPECT_EQ(help_line(page({"log"}), "  -n, --lines <N>"),
            "  -n, --lines <N> | Number of trailing lines to print first (0 = whole file) [default: 50]");
  // Square brackets mark an optional positional; its default is described in words rather than by
  // a [default: ...] suffix.
  EXPECT_EQ(help_line(page({"config", "check"}), "  [FILE]"),
            "  [FILE] | File to check (default: the config.json in use, see `paths`)");
  EXPECT_EQ(help_line(page({"rule", "add"}), "      --to <FENCE|inbox>"),
            "      --to <FENCE|inbox> | Target fence selector, or `inbox` for the desktop fence");
  EXPECT_EQ(help_line(page({"fence", "move"}), "      --timeout <MS>"),
            "      --timeout <MS> | Milliseconds to wait for the app's reply [default: 15000]");
}

// ---------------------------------------------------------------------------
// Accepted command lines and the record they yield.

struct OkCase {
  // A command line that must parse, and the command record it must give.
  Args args;
  CliCommand command;
};

class Accepted : public ::testing::TestWithParam<OkCase> {};

// Only the command part is compared; global options are checked in the GlobalOptions tests.
TEST_P(Accepted, YieldsRecord) {
  const OkCase& c = GetParam();
  auto out = parse_command_line(c.args);
  const auto* cli = std::get_if<Cli>(&out);
  ASSERT_NE(cli, nullptr) << joined(c.args) << "\n" << std::get<ParseExit>(out).text;
  // want holds default global options plus the expected command, only so debug_describe can print
  // it next to the parsed record.
  Cli want;
  want.command = c.command;
  // The streamed words and both records are printed only when the comparison fails.
  EXPECT_TRUE(cli->command == c.command) << joined(c.args) << "\n got: " << debug_describe(*cli)
                                         << "\nwant: " << debug_describe(want);
}

using C = CliCommand;

// Starts from a default-built Create and lets the lambda set only the fields a case gives, so
// every other field keeps its default in the expected record.
FenceCmd::Create create_with(auto&& fill) {
  FenceCmd::Create c;
  fill(c);
  return c;
}

// Top-level accepted lines. "--schema=" gives an empty name, not an absent one. --events splits at
// every comma, keeps empty pieces and appends across repeats. log defaults to 50 lines, "-fn5"
// joins two short options with an attached value, and the largest uint64 is accepted. --keep-ext
// defaults to true, and "--" ends option parsing so "-odd" is an item. settings set takes "-4",
// "-0.5", "-1e3" and the empty string as values. config check keeps the spaces around a path.
INSTANTIATE_TEST_SUITE_P(
    TopLevel, Accepted,
    ::testing::Values(
        OkCase{{"status"}, {C::Status{}}}, OkCase{{"skill"}, {C::Skill{}}}, OkCase{{"paths"}, {C::Paths{}}},
        OkCase{{"monitor", "list"}, {C::Monitor{{MonitorCmd::List{}}}}}, OkCase{{"describe"}, {C::Describe{}}},
        OkCase{{"describe", "--schema", "Cond"}, {C::Describe{"Cond"}}},
        OkCase{{"describe", "--schema="}, {C::Describe{""}}}, OkCase{{"watch"}, {C::Watch{}}},
        OkCase{{"watch", "--events", "item.added,fence.changed", "--events", "item.moved", "--once", "--heartbeat",
                "--fence", "inbox"},
               {C::Watch{"inbox", {"item.added", "fence.changed", "item.moved"}, true, true}}},
        OkCase{{"watch", "--events", "a,,b,"}, {C::Watch{std::nullopt, {"a", "", "b", ""}, false, false}}},
        OkCase{{"log"}, {C::Log{false, 50}}}, OkCase{{"log", "-n", "0"}, {C::Log{false, 0}}},
        OkCase{{"log", "-n", "+7", "-f"}, {C::Log{true, 7}}}, OkCase{{"log", "-fn5"}, {C::Log{true, 5}}},
        OkCase{{"log", "--lines=18446744073709551615", "--follow"}, {C::Log{true, 18446744073709551615ull}}},
        OkCase{{"item", "list"}, {C::Item{{ItemCmd::List{}}}}},
        OkCase{{"item", "list", "--fence", "inbox", "--kind", "documents", "--ext", "pdf"},
               {C::Item{{ItemCmd::List{"inbox", "documents", "pdf"}}}}},
        OkCase{{"item", "rename", "x", "y"}, {C::Item{{ItemCmd::Rename{"x", "y", true}}}}},
        OkCase{{"item", "rename", "x", "y", "--keep-ext", "false"}, {C::Item{{ItemCmd::Rename{"x", "y", false}}}}},
        OkCase{{"item", "rename", "--keep-ext=true", "x", "y"}, {C::Item{{ItemCmd::Rename{"x", "y", true}}}}},
        OkCase{{"item", "move", "a", "b", "c", "--to", "Work"},
               {C::Item{{ItemCmd::Move{{"a", "b", "c"}, std::nullopt, std::nullopt, "Work", false}}}}},
        OkCase{{"item", "move", "--glob", "*.pdf", "--from", "Games", "--to", "Work", "--dry-run"},
               {C::Item{{ItemCmd::Move{{}, "*.pdf", "Games", "Work", true}}}}},
        OkCase{{"item", "move", "--to", "W", "--", "-odd"},
               {C::Item{{ItemCmd::Move{{"-odd"}, std::nullopt, std::nullopt, "W", false}}}}},
        OkCase{{"settings", "get"}, {C::Settings{{SettingsCmd::Get{}}}}},
        OkCase{{"settings", "get", "peek.enabled"}, {C::Settings{{SettingsCmd::Get{"peek.enabled"}}}}},
        OkCase{{"settings", "set", "snapping.gapPx", "-4"},
               {C::Settings{{SettingsCmd::Set{"snapping.gapPx", "-4", false}}}}},
        OkCase{{"settings", "set", "a", "-0.5", "--string"}, {C::Settings{{SettingsCmd::Set{"a", "-0.5", true}}}}},
        OkCase{{"settings", "set", "a", "-1e3"}, {C::Settings{{SettingsCmd::Set{"a", "-1e3", false}}}}},
        OkCase{{"settings", "set", "a", ""}, {C::Settings{{SettingsCmd::Set{"a", "", false}}}}},
        OkCase{{"settings", "open-ui"}, {C::Settings{{SettingsCmd::OpenUi{}}}}},
        OkCase{{"snapshot", "list"}, {C::Snapshot{{SnapshotCmd::List{}}}}},
        OkCase{{"snapshot", "save", "before-cleanup"}, {C::Snapshot{{SnapshotCmd::Save{"before-cleanup"}}}}},
        OkCase{{"snapshot", "restore", "3f9c"}, {C::Snapshot{{SnapshotCmd::Restore{"3f9c"}}}}},
        OkCase{{"snapshot", "delete", "3f9c"}, {C::Snapshot{{SnapshotCmd::Delete{"3f9c"}}}}},
        OkCase{{"config", "export", "C:\\x.json"}, {C::Config{{ConfigCmd::Export{"C:\\x.json"}}}}},
        OkCase{{"config", "import", "f"}, {C::Config{{ConfigCmd::Import{"f"}}}}},
        OkCase{{"config", "check"}, {C::Config{{ConfigCmd::Check{}}}}},
        OkCase{{"config", "check", "  f "}, {C::Config{{ConfigCmd::Check{"  f "}}}}},
        OkCase{{"backup", "list"}, {C::Backup{{BackupCmd::List{}}}}},
        OkCase{{"backup", "restore", "f"}, {C::Backup{{BackupCmd::Restore{"f"}}}}},
        OkCase{{"peek", "start"}, {C::Peek{{PeekCmd::Start{}}}}},
        OkCase{{"peek", "end"}, {C::Peek{{PeekCmd::End{}}}}}));

// Fence accepted lines. fence create needs no --title when --portal is given. Negative coordinates
// work bare for --x and inside --rect, down to int32 min. fence resize accepts zero and, in the
// "=" form, negative sizes. fence set takes --all before or after its two words, and --string only
// sets the flag, leaving the words as text.
INSTANTIATE_TEST_SUITE_P(
    Fence, Accepted,
    ::testing::Values(
        OkCase{{"fence", "list"}, {C::Fence{{FenceCmd::List{}}}}},
        OkCase{{"fence", "get", "Work"}, {C::Fence{{FenceCmd::Get{"Work"}}}}},
        OkCase{{"fence", "create", "--portal", "C:\\Games"},
               {C::Fence{{create_with([](auto& c) { c.portal = "C:\\Games"; })}}}},
        OkCase{{"fence", "create", "--title", "a", "--portal", "p", "--rect", "1,2,3,4"},
               {C::Fence{{create_with([](auto& c) {
                 c.title = "a";
                 c.rect = Rect{1, 2, 3, 4};
                 c.portal = "p";
               })}}}},
        OkCase{{"fence", "create", "--title", "t", "--size", "1152,400"}, {C::Fence{{create_with([](auto& c) {
                 c.title = "t";
                 c.size = SizeArg{1152, 400};
               })}}}},
        OkCase{{"fence", "create", "--title", "Tools", "--below", "Games", "--size", "1152,400"},
               {C::Fence{{create_with([](auto& c) {
                 c.title = "Tools";
                 c.below = "Games";
                 c.size = SizeArg{1152, 400};
               })}}}},
        OkCase{{"fence", "create", "--rect", "-1920,0,800,600", "--title", "x"}, {C::Fence{{create_with([](auto& c) {
                 c.title = "x";
                 c.rect = Rect{-1920, 0, 800, 600};
               })}}}},
        OkCase{{"fence", "create", "--title", "x", "--right-of", "a", "--portal", "p"},
               {C::Fence{{create_with([](auto& c) {
                 c.title = "x";
                 c.portal = "p";
                 c.right_of = "a";
               })}}}},
        OkCase{{"fence", "delete", "Temp"}, {C::Fence{{FenceCmd::Delete{"Temp"}}}}},
        OkCase{{"fence", "rename", "Work", "Projects"}, {C::Fence{{FenceCmd::Rename{"Work", "Projects"}}}}},
        OkCase{{"fence", "move", "Work", "--x", "-1800"},
               {C::Fence{{FenceCmd::Move{"Work", std::nullopt, -1800, std::nullopt, std::nullopt}}}}},
        OkCase{{"fence", "move", "Work", "--x", "-100", "--y", "20"},
               {C::Fence{{FenceCmd::Move{"Work", std::nullopt, -100, 20, std::nullopt}}}}},
        OkCase{{"fence", "move", "Work", "--x", "-2147483648"},
               {C::Fence{{FenceCmd::Move{"Work", std::nullopt, -2147483648, std::nullopt, std::nullopt}}}}},
        OkCase{{"fence", "move", "Work", "--rect", "-1,-2,3,4"},
               {C::Fence{{FenceCmd::Move{"Work", Rect{-1, -2, 3, 4}, std::nullopt, std::nullopt, std::nullopt}}}}},
        OkCase{{"fence", "move", "Work", "--monitor", "m2"},
               {C::Fence{{FenceCmd::Move{"Work", std::nullopt, std::nullopt, std::nullopt, "m2"}}}}},
        OkCase{{"fence", "fit", "Tools"}, {C::Fence{{FenceCmd::Fit{"Tools"}}}}},
        OkCase{{"fence", "resize", "Work", "--w", "800"}, {C::Fence{{FenceCmd::Resize{"Work", 800, std::nullopt}}}}},
        OkCase{{"fence", "resize", "Work", "--w", "0", "--h", "5"}, {C::Fence{{FenceCmd::Resize{"Work", 0, 5}}}}},
        OkCase{{"fence", "resize", "Work", "--h=-5"}, {C::Fence{{FenceCmd::Resize{"Work", std::nullopt, -5}}}}},
        OkCase{{"fence", "set", "Work", "layout", "list"},
               {C::Fence{{FenceCmd::Set{{"Work", "layout", "list"}, false, false}}}}},
        OkCase{{"fence", "set", "--all", "locked", "true"},
               {C::Fence{{FenceCmd::Set{{"locked", "true"}, true, false}}}}},
        OkCase{{"fence", "set", "opacity", "clear", "--all"},
               {C::Fence{{FenceCmd::Set{{"opacity", "clear"}, true, false}}}}},
        OkCase{{"fence", "set", "Work", "opacity", "-1"},
               {C::Fence{{FenceCmd::Set{{"Work", "opacity", "-1"}, false, false}}}}},
        OkCase{{"fence", "set", "--string", "Work", "title", "2024"},
               {C::Fence{{FenceCmd::Set{{"Work", "title", "2024"}, false, true}}}}},
        OkCase{{"fence", "roll", "--all"}, {C::Fence{{FenceCmd::Roll{std::nullopt, true}}}}},
        OkCase{{"fence", "roll", "Work"}, {C::Fence{{FenceCmd::Roll{"Work", false}}}}},
        OkCase{{"fence", "unroll", "--all"}, {C::Fence{{FenceCmd::Unroll{std::nullopt, true}}}}},
        OkCase{{"fence", "unroll", "Work"}, {C::Fence{{FenceCmd::Unroll{"Work", false}}}}},
        OkCase{{"fence", "dock-top", "Work"}, {C::Fence{{FenceCmd::DockTop{"Work"}}}}},
        OkCase{{"fence", "merge", "Games", "--into", "Work"}, {C::Fence{{FenceCmd::Merge{"Games", "Work"}}}}},
        OkCase{{"fence", "detach", "Games"}, {C::Fence{{FenceCmd::Detach{"Games"}}}}},
        OkCase{{"fence", "hide-all"}, {C::Fence{{FenceCmd::HideAll{}}}}},
        OkCase{{"fence", "show-all"}, {C::Fence{{FenceCmd::ShowAll{}}}}},
        OkCase{{"fence", "open-options", "Work"}, {C::Fence{{FenceCmd::OpenOptions{"Work"}}}}}));

// Rule accepted lines. --ext splits at commas, keeps empty pieces and appends later --ext values,
// and unset RuleAddArgs fields keep their defaults. "+3" gives index 3, and rule enable keeps "0"
// as a text selector. --to may come before the positional, and a lone "-" is taken as a file name,
// not an option.
INSTANTIATE_TEST_SUITE_P(
    Rule, Accepted,
    ::testing::Values(
        OkCase{{"rule", "list"}, {C::Rule{{RuleCmd::List{}}}}},
        OkCase{{"rule", "add", "--name", "PDFs", "--to", "Docs", "--ext", "pdf,txt", "--type", "images"},
               {C::Rule{{RuleCmd::Add{
                   RuleAddArgs{.name = "PDFs", .to = "Docs", .ext = {"pdf", "txt"}, .types = {"images"}}}}}}},
        OkCase{{"rule", "add", "--name", "n", "--to", "inbox", "--ext", "pdf,,docx", "--ext", "txt"},
               {C::Rule{{RuleCmd::Add{RuleAddArgs{.name = "n", .to = "inbox", .ext = {"pdf", "", "docx", "txt"}}}}}}},
        OkCase{{"rule",
                "add",
                "--name",
                "n",
                "--to",
                "t",
                "--name-contains",
                "a",
                "--name-not-contains",
                "b",
                "--starts-with",
                "c",
                "--ends-with",
                "d",
                "--name-is",
                "e",
                "--glob",
                "f",
                "--folders-only",
                "--json",
                "[]",
                "--index",
                "+3"},
               {C::Rule{{RuleCmd::Add{RuleAddArgs{.name = "n",
                                                  .to = "t",
                                                  .name_contains = "a",
                                                  .name_not_contains = "b",
                                                  .starts_with = "c",
                                                  .ends_with = "d",
                                                  .name_is = "e",
                                                  .glob = "f",
                                                  .folders_only = true,
                                                  .json = "[]",
                                                  .index = 3}}}}}},
        OkCase{{"rule", "add", "--files-only", "--name", "n", "--to", "t"},
               {C::Rule{{RuleCmd::Add{RuleAddArgs{.name = "n", .to = "t", .files_only = true}}}}}},
        OkCase{{"rule", "remove", "PDFs"}, {C::Rule{{RuleCmd::Remove{"PDFs"}}}}},
        OkCase{{"rule", "enable", "0"}, {C::Rule{{RuleCmd::Enable{"0"}}}}},
        OkCase{{"rule", "disable", "PDFs"}, {C::Rule{{RuleCmd::Disable{"PDFs"}}}}},
        OkCase{{"rule", "move", "PDFs", "--to", "0"}, {C::Rule{{RuleCmd::Move{"PDFs", 0}}}}},
        OkCase{{"rule", "move", "--to", "+2", "PDFs"}, {C::Rule{{RuleCmd::Move{"PDFs", 2}}}}},
        OkCase{{"rule", "import", "-"}, {C::Rule{{RuleCmd::Import{"-"}}}}},
        OkCase{{"rule", "apply"}, {C::Rule{{RuleCmd::Apply{false}}}}},
        OkCase{{"rule", "apply", "--dry-run"}, {C::Rule{{RuleCmd::Apply{true}}}}}));

// ---------------------------------------------------------------------------
// The global options.

Cli parsed(const Args& args) {
  // On a refused line the failure is recorded and a default Cli returned, so the calling test goes
  // on and its checks fail against the defaults.
  auto out = parse_command_line(args);
  if (auto* e = std::get_if<ParseExit>(&out)) {
    ADD_FAILURE() << joined(args) << "\n" << e->text;
    return {};
  }
  return std::get<Cli>(out);
}

TEST(GlobalOptions, DefaultsWhenAbsent) {
  // The 15000 default matches the one shown on the --timeout help line.
  Cli cli = parsed({"fence", "list"});
  EXPECT_EQ(cli.instance, std::nullopt);
  EXPECT_EQ(cli.timeout, 15000u);
  EXPECT_FALSE(cli.pretty);
  EXPECT_FALSE(cli.compact);
  EXPECT_TRUE(cli.fields.empty());
  EXPECT_FALSE(cli.ascii);
}

// Global options are accepted at the root, at a group or at the leaf, and the "=" form reads the
// same as the spaced one.
TEST(GlobalOptions, AcceptedBeforeOrAfterTheCommandPath) {
  Cli before = parsed({"--pretty", "--ascii", "--instance", "lab", "--timeout", "250", "fence", "list"});
  Cli after = parsed({"fence", "list", "--pretty", "--ascii", "--instance", "lab", "--timeout", "250"});
  Cli between = parsed({"fence", "--pretty", "--ascii", "list", "--instance=lab", "--timeout=250"});
  // Whole records are compared, so the command must also come out the same from all three lines.
  EXPECT_EQ(before, after);
  EXPECT_EQ(before, between);
  EXPECT_TRUE(before.pretty);
  EXPECT_TRUE(before.ascii);
  EXPECT_EQ(before.instance, "lab");
  EXPECT_EQ(before.timeout, 250u);
}

// Both ends of the 32-bit range are accepted, and a leading plus sign and leading zeros read as
// plain decimal.
TEST(GlobalOptions, TimeoutRange) {
  EXPECT_EQ(parsed({"--timeout", "0", "status"}).timeout, 0u);
  EXPECT_EQ(parsed({"--timeout", "4294967295", "status"}).timeout, 4294967295u);
  EXPECT_EQ(parsed({"--timeout", "+250", "status"}).timeout, 250u);
  EXPECT_EQ(parsed({"--timeout", "007", "status"}).timeout, 7u);
}

// Every comma splits, so "," gives two empty names and "--fields=" gives one.
TEST(GlobalOptions, FieldsSplitAtEveryCommaKeepingEmptyPieces) {
  EXPECT_EQ(parsed({"--fields", "id,title", "--fields", "rect.w", "status"}).fields,
            (std::vector<std::string>{"id", "title", "rect.w"}));
  EXPECT_EQ(parsed({"status", "--fields", "a,,b"}).fields, (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(parsed({"status", "--fields", ","}).fields, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(parsed({"status", "--fields="}).fields, (std::vector<std::string>{""}));
  // Levels are collected in command-line order.
  EXPECT_EQ(parsed({"--fields", "a", "fence", "--fields", "b,c", "list", "--fields", "d"}).fields,
            (std::vector<std::string>{"a", "b", "c", "d"}));
}

// --instance is neither trimmed nor checked, and a lone "-" is taken as the value, while "-1" is
// refused with the hyphen tip.
TEST(GlobalOptions, InstanceIsPassedOnUnchanged) {
  EXPECT_EQ(parsed({"--instance", "", "status"}).instance, "");
  EXPECT_EQ(parsed({"--instance=", "status"}).instance, "");
  EXPECT_EQ(parsed({"--instance", " lab ", "status"}).instance, " lab ");
  EXPECT_EQ(parsed({"--instance", "-", "status"}).instance, "-");
}

// Each level counts its own options: the later level's --instance and --timeout are the ones kept.
// --pretty and --compact at different levels are both set without a conflict.
TEST(GlobalOptions, OncePerLevelCountsEachLevelOnItsOwn) {
  Cli cli = parsed({"--instance", "a", "--timeout", "1", "fence", "--instance", "b", "list", "--timeout", "2"});
  EXPECT_EQ(cli.instance, "b");
  EXPECT_EQ(cli.timeout, 2u);
  Cli both = parsed({"--pretty", "fence", "list", "--compact"});
  EXPECT_TRUE(both.pretty);
  // The same flag at two levels is allowed and simply stays set.
  EXPECT_TRUE(both.compact);
  Cli twice = parsed({"--ascii", "status", "--ascii"});
  EXPECT_TRUE(twice.ascii);
}

// ---------------------------------------------------------------------------
// Read-back errors: they can only arise when the tree and the records disagree,
// so they are driven with hand-made matches.

TEST(ReadBack, ReportsTheThreeErrors) {
  CommandDef root = build_cli_command();
  const CommandDef* fence = root.find_subcommand("fence");
  const CommandDef* get = fence->find_subcommand("get");

  // The third LevelMatches field is 1 on each level that has another after it and 0 on the last.
  // With only the root, the reader asks for a subcommand.
  ArgMatches none{{LevelMatches{&root, {}, 0}}};
  EXPECT_EQ(command_from_arg_matches(none).error().message, "a subcommand is required but one was not provided");

  // A group as the last level is likewise missing its subcommand.
  ArgMatches group_only{{LevelMatches{&root, {}, 1}, LevelMatches{fence, {}, 0}}};
  EXPECT_EQ(command_from_arg_matches(group_only).error().message, "a subcommand is required but one was not provided");

  CommandDef stranger;
  stranger.name = "stranger";
  // A command that the tree does not hold is not recognized, whether at the top or under a group,
  // and the message gives its name.
  ArgMatches unknown{{LevelMatches{&root, {}, 1}, LevelMatches{&stranger, {}, 0}}};
  EXPECT_EQ(command_from_arg_matches(unknown).error().message, "the subcommand 'stranger' wasn't recognized");

  ArgMatches unknown_leaf{{LevelMatches{&root, {}, 1}, LevelMatches{fence, {}, 1}, LevelMatches{&stranger, {}, 0}}};
  EXPECT_EQ(command_from_arg_matches(unknown_leaf).error().message, "the subcommand 'stranger' wasn't recognized");

  // A leaf with no value for its required positional reports the argument's id, "fence", rather
  // than its display form "<FENCE>".
  ArgMatches no_fence{{LevelMatches{&root, {}, 1}, LevelMatches{fence, {}, 1}, LevelMatches{get, {}, 0}}};
  EXPECT_EQ(command_from_arg_matches(no_fence).error().message,
            "the following required argument was not provided: fence");

  const CommandDef* log = root.find_subcommand("log");
  ArgMatches no_lines{{LevelMatches{&root, {}, 1}, LevelMatches{log, {}, 0}}};
  // Matches are keyed by argument id. With follow set but no lines value, the reader reports
  // lines, which a real parse fills with its default of 50.
  no_lines.levels[1].args["follow"].values.push_back(false);
  EXPECT_EQ(command_from_arg_matches(no_lines).error().message,
            "the following required argument was not provided: lines");
}

TEST(Tree, FifteenCommandsAndFortyNineLeaves) {
  // The Accepted suites above parse a line for every one of these leaves.
  CommandDef root = build_cli_command();
  std::size_t leaves = 0;
  // A top-level command without subcommands counts as one leaf, and otherwise each direct
  // subcommand counts; deeper levels are not walked.
  for (const auto& top : root.subcommands) leaves += top.subcommands.empty() ? 1 : top.subcommands.size();
  EXPECT_EQ(root.subcommands.size(), 15u);
  // Forty-nine is the same count the describe catalog's command list is checked against.
  EXPECT_EQ(leaves, 49u);
}

}  // namespace
}  // namespace rared::cli
