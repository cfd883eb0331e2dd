#include "cli/output.h"

#include <gtest/gtest.h>

#include "json_lit.h"

namespace rared::cli {
namespace {

using testing::J;
using Fields = std::vector<std::string>;

TEST(SplitFieldPath, TrimsSplitsAndSkipsUnusableEntries) {
  struct Case {
    Fields fields;
    std::vector<FieldPath> want;
  };
  const Case cases[] = {
      {{"id", "title"}, {{"id"}, {"title"}}},
      {{"rect.w"}, {{"rect", "w"}}},
      {{"rect..w", ".rect.w.", "..rect.w"}, {{"rect", "w"}, {"rect", "w"}, {"rect", "w"}}},
      {{"  id\t"}, {{"id"}}},
      {{"\u00a0id\u3000"}, {{"id"}}},   // Unicode white space, not just ASCII
      {{"", "   ", "...", " . "}, {}},  // nothing usable
      {{"rect. w"}, {{"rect", " w"}}},  // segments are not trimmed
      {{"a", "", "b"}, {{"a"}, {"b"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(split_field_path(c.fields), c.want) << ::testing::PrintToString(c.fields);
  }
}

json::Value project(std::string_view value, const Fields& fields) {
  return project_fields(J(value), split_field_path(fields));
}

TEST(ProjectFields, Table) {
  struct Case {
    const char* value;
    Fields fields;
    const char* want;
  };
  const Case cases[] = {
      // A list of fences keeps only the named members of each element.
      {R"([{"id":"a","title":"W","kind":"virtual"},{"id":"b","title":"G"}])",
       {"id", "title"},
       R"([{"id":"a","title":"W"},{"id":"b","title":"G"}])"},
      {R"({"id":"a","rect":{"x":1,"y":2,"w":3,"h":4}})", {"rect.w"}, R"({"rect":{"w":3}})"},
      {R"([{"rect":{"x":1,"w":3}},{"rect":{"w":5}}])", {"rect.w"}, R"([{"rect":{"w":3}},{"rect":{"w":5}}])"},
      // A path that ends at a member keeps it whole, whatever the other paths say.
      {R"({"rect":{"x":1,"y":2,"w":3,"h":4}})", {"rect", "rect.w"}, R"({"rect":{"x":1,"y":2,"w":3,"h":4}})"},
      {R"({"rect":{"x":1,"y":2,"w":3,"h":4}})", {"rect.w", "rect"}, R"({"rect":{"x":1,"y":2,"w":3,"h":4}})"},
      {R"({"rect":{"x":1,"y":2,"w":3,"h":4}})", {"rect.w", "rect.h"}, R"({"rect":{"w":3,"h":4}})"},
      // Case-insensitive fallback; the output key is the path's spelling.
      {R"({"title":"Work"})", {"TITLE"}, R"({"TITLE":"Work"})"},
      // One input member feeds one output member only.
      {R"({"id":5})", {"ID", "id"}, R"({"ID":5,"id":null})"},
      {R"({"id":5})", {"id", "ID"}, R"({"id":5,"ID":null})"},
      // Fallback takes the first case-insensitive match in key order.
      {R"({"Id":1,"iD":2})", {"ID"}, R"({"ID":1})"},
      {R"({"Id":1,"iD":2})", {"ID", "id"}, R"({"ID":1,"id":2})"},
      {R"({"a":1})", {"missing"}, R"({"missing":null})"},
      {R"({"a":5})", {"a.b"}, R"({"a":null})"},
      {R"([1,{"x":2,"y":3}])", {"x"}, R"([null,{"x":2}])"},
      {R"({"a":[{"b":1,"c":2},3]})", {"a.b"}, R"({"a":[{"b":1},null]})"},
      {R"({"a":{"b":{"c":1,"d":2}}})", {"a.b.c"}, R"({"a":{"b":{"c":1}}})"},
      {R"([])", {"x"}, R"([])"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(project(c.value, c.fields), J(c.want)) << c.value << " " << ::testing::PrintToString(c.fields);
  }
}

TEST(AttachWarning, ObjectGainsMemberOtherValuesAreWrapped) {
  EXPECT_EQ(attach_warning(J(R"({"a":1})"), std::nullopt), J(R"({"a":1})"));
  EXPECT_EQ(attach_warning(J("[1]"), std::nullopt), J("[1]"));
  EXPECT_EQ(attach_warning(J(R"({"a":1})"), "w"), J(R"({"a":1,"warning":"w"})"));
  EXPECT_EQ(attach_warning(J(R"({"warning":"old"})"), "new"), J(R"({"warning":"new"})"));
  EXPECT_EQ(attach_warning(J("[1,2]"), "w"), J(R"({"result":[1,2],"warning":"w"})"));
  EXPECT_EQ(attach_warning(J("null"), "w"), J(R"({"result":null,"warning":"w"})"));
  EXPECT_EQ(attach_warning(J("\"s\""), ""), J(R"({"result":"s","warning":""})"));
}

TEST(ShapeOutput, ProjectsThenMergesTheWarning) {
  struct Case {
    const char* value;
    std::optional<std::string> warning;
    Fields fields;
    const char* want;
  };
  const Case cases[] = {
      {R"({"id":"a","title":"W"})", "careful", {"id"}, R"({"id":"a","warning":"careful"})"},
      // The projection cannot remove the warning even when a path names it.
      {R"({"id":"a","warning":"x"})", "careful", {"id"}, R"({"id":"a","warning":"careful"})"},
      {R"([{"id":"a","title":"W"}])", "careful", {"id"}, R"({"result":[{"id":"a"}],"warning":"careful"})"},
      // A scalar result is never projected.
      {"true", std::nullopt, {"x"}, "true"},
      {"null", std::nullopt, {"x"}, "null"},
      // No usable path: no projection.
      {R"({"id":"a","title":"W"})", std::nullopt, {" ", "..."}, R"({"id":"a","title":"W"})"},
      {R"({"id":"a","title":"W"})", std::nullopt, {}, R"({"id":"a","title":"W"})"},
  };
  for (const Case& c : cases) {
    CommandOutput out{c.warning, J(c.value), 0};
    EXPECT_EQ(shape_output(c.fields, std::move(out)), J(c.want)) << c.value;
  }
}

}  // namespace
}  // namespace rared::cli
