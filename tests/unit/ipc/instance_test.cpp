// Instance names from the option and the environment, and the names derived
// from them.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "ipc/instance.h"
#include "platform/env.h"

namespace rared::ipc {
namespace {

// Checks how an instance name is chosen from an explicit option or from two environment variables,
// and how that name becomes a pipe-name suffix and log file names. Most tests inject a lookup
// built by fake, so no process state is touched, and the ProcessEnvironment fixture repeats the
// same rules through the real environment. The chain under test runs resolve_instance_name, then
// instance_suffix, then pipe_name_for_suffix. The cases show that the name and the suffix steps
// trim surrounding spaces, but reading the raw variable does not.
const std::string kNbsp = "\xC2\xA0";
const std::string kIdeographicSpace = "\xE3\x80\x80";
// An encoded lone surrogate: not valid UTF-8 on POSIX; on Windows the
// environment helper turns it into an unpaired UTF-16 unit.
const std::string kLoneSurrogate = "\xED\xA0\x80";

using Env = std::map<std::string, platform::EnvValue>;

// Copies env into the lambda, so the lookup outlives the caller's map. When asked is given, each
// queried name is appended in order, which lets a test prove which variables were read and in
// which order. A name missing from env yields a default EnvValue, which the cases treat as absent.
EnvLookup fake(const Env& env, std::vector<std::string>* asked = nullptr) {
  return [env, asked](const std::string& name) {
    if (asked) asked->push_back(name);
    auto it = env.find(name);
    return it == env.end() ? platform::EnvValue{} : it->second;
  };
}

// Wraps a string as a present, readable variable value.
platform::EnvValue text(std::string s) { return {platform::EnvValue::State::value, std::move(s)}; }
const platform::EnvValue kNotUnicode{platform::EnvValue::State::not_unicode, {}};

// Runs the whole chain from option and fake environment to a pipe name, so each case checks
// resolution, suffix and pipe formatting together.
std::string pipe_for(const std::optional<std::string>& option, const Env& env) {
  return pipe_name_for_suffix(instance_suffix(resolve_instance_name(option, fake(env))));
}

TEST(InstanceName, Resolution) {
  const std::string legacy = legacy_instance_env_var();
  EXPECT_EQ(legacy, "REZORURIZ_INSTANCE");
  struct Case {
    const char* what;
    std::optional<std::string> option;
    Env env;
    std::string pipe;
  };
  // With no resolved name the pipe has no suffix, and otherwise the trimmed name follows a dot:
  // the option "  test  " gives .test. An empty or blank option still counts as given, so it stops
  // the environment from being read. An empty or non-Unicode RARIVERID_INSTANCE likewise stops the
  // fallback to the legacy variable.
  const std::vector<Case> cases = {
      {"main by default", std::nullopt, {}, R"(\\.\pipe\Rariverid)"},
      {"option trimmed", "  test  ", {}, R"(\\.\pipe\Rariverid.test)"},
      {"option beats env", "a", {{"RARIVERID_INSTANCE", text("b")}}, R"(\\.\pipe\Rariverid.a)"},
      {"empty option means main", "", {{"RARIVERID_INSTANCE", text("other")}}, R"(\\.\pipe\Rariverid)"},
      {"blank option means main", " \t ", {{"RARIVERID_INSTANCE", text("other")}}, R"(\\.\pipe\Rariverid)"},
      {"env", std::nullopt, {{"RARIVERID_INSTANCE", text(" dev ")}}, R"(\\.\pipe\Rariverid.dev)"},
      {"empty env hides legacy",
       std::nullopt,
       {{"RARIVERID_INSTANCE", text("")}, {legacy, text("old")}},
       R"(\\.\pipe\Rariverid)"},
      {"legacy", std::nullopt, {{legacy, text("old")}}, R"(\\.\pipe\Rariverid.old)"},
      {"non-Unicode env hides legacy",
       std::nullopt,
       {{"RARIVERID_INSTANCE", kNotUnicode}, {legacy, text("old")}},
       R"(\\.\pipe\Rariverid)"},
      {"Unicode spaces trimmed, inner kept",
       kNbsp + kIdeographicSpace + "my test" + kNbsp + "\n",
       {},
       R"(\\.\pipe\Rariverid.my test)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pipe_for(c.option, c.env), c.pipe);
  }
}

TEST(InstanceName, EnvironmentIsNotReadWhenTheOptionIsGiven) {
  std::vector<std::string> asked;
  // An empty option resolves to no name, yet asked must stay empty: a given option ends the search
  // before any lookup.
  EXPECT_EQ(resolve_instance_name(std::string(""), fake({}, &asked)), std::nullopt);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(resolve_instance_name(std::nullopt, fake({}, &asked)), std::nullopt);
  // With no option the new variable is read first; the legacy one is read only because the first
  // is absent.
  EXPECT_EQ(asked, (std::vector<std::string>{"RARIVERID_INSTANCE", "REZORURIZ_INSTANCE"}));
}

TEST(InstanceName, FromEnvDoesNotTrim) {
  // The raw value comes back untouched; trimming belongs to the later steps.
  auto r = instance_from_env(fake({{"RARIVERID_INSTANCE", text("  x ")}}));
  EXPECT_EQ(r.state, platform::EnvValue::State::value);
  EXPECT_EQ(r.value, "  x ");
}

TEST(InstanceName, SuffixTrimsItself) {
  // No name, an empty name, or a name that trims to nothing, such as a lone ideographic space, all
  // give an empty suffix.
  EXPECT_EQ(instance_suffix(std::optional<std::string>()), "");
  EXPECT_EQ(instance_suffix(std::optional<std::string>("test")), ".test");
  EXPECT_EQ(instance_suffix(std::optional<std::string>(" test\t")), ".test");
  EXPECT_EQ(instance_suffix(std::optional<std::string>(kIdeographicSpace)), "");
  EXPECT_EQ(instance_suffix(std::optional<std::string>("")), "");
}

TEST(InstanceName, LogFileNames) {
  // The suffix and the second part, each carrying its own dot, sit between rariverid and .log in
  // that order, and empty parts drop out: ".test" with ".prev" gives rariverid.test.prev.log.
  EXPECT_EQ(log_file_name("", ""), "rariverid.log");
  EXPECT_EQ(log_file_name("", ".prev"), "rariverid.prev.log");
  EXPECT_EQ(log_file_name(".test", ""), "rariverid.test.log");
  EXPECT_EQ(log_file_name(".test", ".prev"), "rariverid.test.prev.log");
  EXPECT_EQ(log_file_name(".test", ".share"), "rariverid.test.share.log");
}

// The same rules through the process environment.
class ProcessEnvironment : public ::testing::Test {
 protected:
  // Clearing before and after each test keeps variables from leaking between tests. The unset
  // results are ignored because a variable may already be absent.
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }
  static void clear() {
    (void)platform::unset_env("RARIVERID_INSTANCE");
    (void)platform::unset_env("REZORURIZ_INSTANCE");
  }
  static void set(const char* name, const std::string& value) { ASSERT_TRUE(platform::set_env(name, value).ok()); }
};

TEST_F(ProcessEnvironment, VariablesAndTheirPrecedence) {
  EXPECT_EQ(resolve_instance_name(std::nullopt), std::nullopt);
  set("REZORURIZ_INSTANCE", "old");
  // The legacy variable is used while the new one is unset.
  EXPECT_EQ(resolve_instance_name(std::nullopt), "old");
  set("RARIVERID_INSTANCE", "");
  // Once set, even to empty, the new variable hides the legacy "old".
  EXPECT_EQ(resolve_instance_name(std::nullopt), std::nullopt);
  set("RARIVERID_INSTANCE", kLoneSurrogate);
  // The encoded lone surrogate is reported as not_unicode on either platform.
  EXPECT_EQ(instance_from_env().state, platform::EnvValue::State::not_unicode);
  // A non-Unicode value also hides the legacy name instead of falling back to it.
  EXPECT_EQ(resolve_instance_name(std::nullopt), std::nullopt);
  set("RARIVERID_INSTANCE", kIdeographicSpace + "new" + kNbsp);
  EXPECT_EQ(resolve_instance_name(std::nullopt), "new");
  // A blank option overrides the environment name "new" and resolves to no name.
  EXPECT_EQ(resolve_instance_name(std::string("  ")), std::nullopt);
}

}  // namespace
}  // namespace rared::ipc
