#include "platform/env.h"

#include <gtest/gtest.h>

#include "platform/files.h"

namespace {

using namespace rared::platform;

TEST(Env, ReadsUnsetEmptyAndNonAsciiValues) {
  const std::string name = "RARED_UNIT_ENV_VALUE";
  ASSERT_TRUE(unset_env(name).ok());
  EXPECT_EQ(get_env(name).state, EnvValue::State::not_set);
  EXPECT_FALSE(get_env_path(name).has_value());

  ASSERT_TRUE(set_env(name, "").ok());
  EnvValue empty = get_env(name);
  EXPECT_EQ(empty.state, EnvValue::State::value);
  EXPECT_EQ(empty.value, "");

  // Beyond the ANSI code page on Windows: must come through the wide API.
  const std::string text =
      "Gr\xC3\xBC\xC3\x9F"
      "e \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x8E\x89\xC2\xA0";
  ASSERT_TRUE(set_env(name, text).ok());
  EnvValue v = get_env(name);
  EXPECT_EQ(v.state, EnvValue::State::value);
  EXPECT_EQ(v.value, text);
  ASSERT_TRUE(get_env_path(name).has_value());
  EXPECT_EQ(path_to_utf8(*get_env_path(name)), text);
  ASSERT_TRUE(unset_env(name).ok());
}

TEST(Env, ValueThatIsNotUnicodeIsToldApart) {
  const std::string name = "RARED_UNIT_ENV_BROKEN";
  // Windows: an unpaired surrogate (written in its 3-byte form); POSIX: a
  // byte that starts no UTF-8 sequence.
  const std::string broken = kIsWindows ? "a\xED\xA0\x80z" : "a\xFFz";
  ASSERT_TRUE(set_env(name, broken).ok());
  const EnvValue v = get_env(name);
  EXPECT_EQ(v.state, EnvValue::State::not_unicode);
  EXPECT_TRUE(v.is_set());
  // Still usable as an operating-system string.
  const auto p = get_env_path(name);
  ASSERT_TRUE(p.has_value());
  EXPECT_FALSE(path_to_utf8_exact(*p).has_value());
  EXPECT_EQ(path_to_utf8(*p), "a\xEF\xBF\xBDz");
  ASSERT_TRUE(unset_env(name).ok());
}

}  // namespace
