// describe and skill as processes: offline, with the exit codes and streams
// the output rules give them.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "harness.h"
#include "platform/files.h"

namespace {

using namespace rared::e2e;

// The guide exactly as the repository stores it.
std::string stored_guide() {
  // Binary mode keeps line endings as stored, so the comparison below is byte for byte.
  std::ifstream in(rared::platform::path_from_utf8(std::string(RARED_SOURCE_DIR) + "/src/cli/commands/skill_guide.md"),
                   std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Describe, SkillPrintsTheStoredGuideByteForByteWithoutTheApplication) {
  const std::string guide = stored_guide();
  // If the file could not be opened the guide would be empty; this floor stops an empty comparison
  // from passing.
  ASSERT_GT(guide.size(), 1000u);
  const ProcessResult r = run_tool({"--instance", unique_instance(), "skill"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Sizes are compared first so a mismatch shows both lengths. The plain == then avoids dumping
  // the whole guide into the failure message.
  EXPECT_EQ(r.out.size(), guide.size());
  EXPECT_TRUE(r.out == guide) << "the printed guide differs from the stored one";
}

TEST(Describe, CatalogOffline) {
  // The instance name is unique and nobody serves it, so the catalog must come from the tool
  // itself.
  const ProcessResult r = run_tool({"--instance", unique_instance(), "describe", "--compact"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  ASSERT_TRUE(r.out.ends_with("}\n"));
  // If the first newline is the last character, the compact catalog is a single line.
  EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line";
  const json cat = json::parse(r.out);
  EXPECT_EQ(cat["cli"], "0.2.2");
  EXPECT_EQ(cat["commands"].size(), 49u);
  EXPECT_EQ(cat["schemas"].size(), 19u);

  const ProcessResult pretty = run_tool({"describe", "--pretty"});
  ASSERT_EQ(pretty.exit_code, 0) << pretty.err;
  // The pretty form must indent by two spaces and begin with cli, protocol and exitCodes in that
  // order. Parsed, it must equal the compact catalog.
  EXPECT_TRUE(pretty.out.starts_with("{\n  \"cli\": \"0.2.2\",\n  \"protocol\": 1,\n  \"exitCodes\": {\n"))
      << pretty.out.substr(0, 200);
  EXPECT_EQ(json::parse(pretty.out), cat);
}

TEST(Describe, SchemaByNameAndUnknownName) {
  // " settings ", with outer spaces and in lower case, still selects the schema titled Settings.
  const ProcessResult ok = run_tool({"describe", "--schema", " settings ", "--compact"});
  ASSERT_EQ(ok.exit_code, 0) << ok.err;
  EXPECT_EQ(json::parse(ok.out)["title"], "Settings");

  const ProcessResult bad = run_tool({"describe", "--schema", "Foo"});
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_EQ(bad.out, "");
  const json err = json::parse(bad.err)["error"];
  EXPECT_EQ(err["code"], "usage");
  EXPECT_EQ(err["message"], "unknown schema \"Foo\"");
  // Nineteen allowed names, the same count as the catalog's schemas.
  EXPECT_EQ(err["details"]["allowed"].size(), 19u);
}

}  // namespace
