// Reply readers that pick what a command needs out of the reply line while
// reading it (`item move --glob`'s ids, a batch's `changed`): the selection
// must match the rules, and a reply that the plain reader refuses must be
// refused with the very same message and position.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "cli/commands/items.h"
#include "cli/commands/pulled_reply.h"
#include "ipc/response.h"

namespace rared::cli {
namespace {

// One table row. name becomes the test's suffix, pattern and from_given go to
// glob_selecting_reply_reader, reply is the raw reply line, and ids is the expected selection in
// reply order.
struct SelectCase {
  const char* name;
  std::string pattern;
  bool from_given;
  std::string reply;
  // nullopt expects no result at all, as for a null or absent result. An empty Ids expects an
  // empty array, as when result is an object.
  std::optional<std::vector<std::string>> ids;  // nullopt: no result
};

class GlobReplySelects : public ::testing::TestWithParam<SelectCase> {};

TEST_P(GlobReplySelects, TheIdsOfTheMatchingItems) {
  const SelectCase& c = GetParam();
  // The factory builds a reader for the pattern and the from flag, which is applied straight to
  // the reply text.
  auto read = glob_selecting_reply_reader(c.pattern, c.from_given)(c.reply);
  // Every row must be accepted; refusals are covered by GlobReplyFailures.
  ASSERT_TRUE(read.ok()) << read.error();
  if (!c.ids) {
    EXPECT_FALSE(read->result.has_value());
    return;
  }
  ASSERT_TRUE(read->result.has_value());
  // The expected result is a JSON array of the id strings, compared with json::Value equality.
  json::Array expected;
  for (const std::string& id : *c.ids) expected.emplace_back(id);
  EXPECT_EQ(*read->result, json::Value(expected));
}

using Ids = std::vector<std::string>;

// The first row shows that an item matches by its path's file name or by its name. a matches
// through x.txt, b through name y.txt, and c on neither. Portal-assigned items count only when
// from_given is set. The last lambda names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlobReplySelects,
    ::testing::Values(
        SelectCase{"file_name_then_name", "*.txt", false,
                   R"({"ok":true,"result":[{"id":"a","path":"C:\\d\\x.txt","name":"x"},)"
                   R"({"id":"b","path":"/home/x.pdf","name":"y.txt"},{"id":"c","path":"C:\\x.pdf","name":"z"}]})",
                   Ids{"a", "b"}},
        // The last of a repeated member counts, even when it is not a string.
        SelectCase{"repeated_member", "*.txt", false,
                   R"({"ok":true,"result":[{"id":"a","name":"x","name":"b.txt"},{"id":"b","name":"b.txt","name":3},)"
                   R"({"id":1,"id":"c","name":"c.txt"},{"id":"d","id":null,"name":"d.txt"}]})",
                   Ids{"a", "c"}},
        SelectCase{
            "portal_items_need_from", "*", false,
            R"({"ok":true,"result":[{"id":"a","name":"a","assignedBy":"portal"},{"id":"b","name":"b","assignedBy":"user"}]})",
            Ids{"b"}},
        SelectCase{"from_takes_portal_items", "*", true,
                   R"({"ok":true,"result":[{"id":"a","name":"a","assignedBy":"portal"},{"id":"b","name":"b"}]})",
                   Ids{"a", "b"}},
        // Empty names and paths ending in a separator select nothing by themselves.
        SelectCase{"empty_names", "*", false,
                   R"({"ok":true,"result":[{"id":"a","name":"","path":"C:\\dir\\"},{"id":"b","name":"","path":"x"}]})",
                   Ids{"b"}},
        SelectCase{
            "other_elements_and_members_passed_over", "*", false,
            R"({"ok":true,"result":["x",1,null,[{"id":"n","name":"n"}],{"id":"a","name":"a","deep":{"id":"z","l":[1,2.5,-3,true,false,null,"\u00e9"]}}]})",
            Ids{"a"}},
        SelectCase{"result_not_an_array", "*", false, R"({"ok":true,"result":{"id":"a","name":"a"}})", Ids{}},
        SelectCase{"result_null", "*", false, R"({"ok":true,"result":null})", std::nullopt},
        SelectCase{"result_absent", "*", false, R"({"ok":true})", std::nullopt},
        SelectCase{"array_form", "*", false, R"([true,[{"id":"a","name":"a"}]])", Ids{"a"}}),
    [](const ::testing::TestParamInfo<SelectCase>& info) { return std::string(info.param.name); });

// read_changed_only keeps a result object's own changed member only when its last occurrence is
// true. Take {"changed":true,"changed":1}: the last value is 1, so the result is {}. A nested
// fence.changed is ignored, an array result yields {}, and a null or absent result yields none.
TEST(ChangedOnlyReply, KeepsChangedWhenTrue) {
  struct Case {
    const char* reply;
    std::optional<json::Value> result;
  };
  // The kept form: an object holding only changed: true.
  json::Value changed = json::Value::object();
  changed.set("changed", true);
  const Case cases[] = {
      {R"({"ok":true,"result":{"changed":true,"fence":{"id":"x","changed":false}}})", changed},
      {R"({"ok":true,"result":{"changed":false}})", json::Value::object()},
      {R"({"ok":true,"result":{"changed":true,"changed":1}})", json::Value::object()},
      {R"({"ok":true,"result":{"changed":1,"changed":true}})", changed},
      {R"({"ok":true,"result":[{"changed":true}]})", json::Value::object()},
      {R"({"ok":true,"result":null})", std::nullopt},
      {R"({"ok":true})", std::nullopt},
  };
  // SCOPED_TRACE attaches the reply to any failure in this iteration, since the table rows have no
  // names.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    auto read = read_changed_only(c.reply);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read->result, c.result);
  }
}

// Replies and their failures: each must fare as with the plain reader.
const char* const kReplies[] = {
    R"({"ok":true,"result":[{"id":"a","x":"\ud800"}]})",  // a lone surrogate inside a passed-over member
    R"({"ok":true,"result":[{"id":"a","name":"\udc00"}]})",
    R"({"ok":true,"result":[{"id":"a","n":1e999}]})",
    R"({"ok":true,"result":[1e999]})",
    R"({"ok":true,"result":[{"id":"a","name":"x")",
    R"({"ok":true,"result":[{"id":"a",}]})",
    R"({"ok":true,"result":[{"id":"a","name":}]})",
    R"({"ok":true,"result":[{"id":"a","name":"a":1}]})",
    R"({"ok":true,"result":[{"id":"a" "name":"a"}]})",
    R"({"ok":true,"result":[{1:2}]})",
    R"({"ok":true,"result":[1,]})",
    R"({"ok":true,"result":[1 2]})",
    R"({"ok":true,"result":[tru]})",
    R"({"ok":true,"result":[{"id":nul}]})",
    R"({"ok":true,"result":[{"id":"a\x"}]})",
    R"({"ok":true,"result":[{"id":"a"})",
    R"({"ok":true,"result":[)",
    R"({"ok":true,"result":)",
    R"({"ok":true,"result":{"a":tru}})",
    R"({"ok":true,"result":nul})",
    R"({"ok":true,"result":[],"result":[]})",
    R"({"result":[]})",
    R"({"ok":"yes","result":[]})",
    R"({"ok":true,"result":[]} x)",
    R"({"ok":true,"result":{"changed":tru}})",
    R"({"ok":true,"result":{"changed":true,}})",
    R"({"ok":true,"result":{"changed":"\ud800"}})",
    R"({"ok":true,"result":{"changed":true,"fence":{"x":1e999}}})",
    R"({"ok":true,"result":{"changed":true,"fence":)",
    R"({"ok":true,"result":[01]})",
    R"([true])",
    R"([true,[{"id":"a"}],null,null,1])",
    R"({"ok":false,"error":{"code":"nope","message":"m"},"result":[]})",
    R"({"ok":false,"result":[{"id":"a","name":"a"}],"error":{"code":"internal","message":"m"},"warning":"w"})",
};

// Both pulling readers must agree with ipc::deserialize_response_json on every reply: same
// success, and on failure the same error text, position included.
TEST(GlobReplyFailures, AsThePlainReader) {
  // Copied into a vector so that replies nested too deep to write by hand can be appended.
  std::vector<std::string> replies(std::begin(kReplies), std::end(kReplies));
  // Nesting past the budget inside an item, where a skip would not count it.
  replies.push_back(R"({"ok":true,"result":[{"id":"a","deep":)" + std::string(130, '[') + std::string(130, ']') +
                    "}]}");
  // A shallower nesting of 120 inside the same member, so the readers must also agree with the
  // plain reader at that depth, whichever way it decides.
  replies.push_back(R"({"ok":true,"result":[{"id":"a","deep":)" + std::string(120, '[') + std::string(120, ']') +
                    "}]}");
  for (const std::string& reply : replies) {
    SCOPED_TRACE(reply);
    // The plain reader is the reference outcome for this reply.
    auto plain = ipc::deserialize_response_json(reply);
    // The same reply goes through a glob reader matching everything and through read_changed_only
    // wrapped as an ipc::ReplyReader.
    for (const ipc::ReplyReader& read :
         {glob_selecting_reply_reader("*", false), ipc::ReplyReader(read_changed_only)}) {
      auto pulled = read(reply);
      // On a mismatch, prints the error of whichever side failed.
      ASSERT_EQ(plain.ok(), pulled.ok()) << (plain.ok() ? pulled.error() : plain.error());
      if (!plain.ok()) {
        EXPECT_EQ(pulled.error(), plain.error());
        continue;
      }
      // result is not compared, since each reader keeps only a selection of it; ok, error and
      // warning must still come out as the plain reader reads them.
      EXPECT_EQ(pulled->ok, plain->ok);
      EXPECT_EQ(pulled->error, plain->error);
      EXPECT_EQ(pulled->warning, plain->warning);
    }
  }
}

}  // namespace
}  // namespace rared::cli
