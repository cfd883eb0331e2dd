#pragma once
// Wildcard matching of names: "*" matches any run of characters (also none),
// "?" exactly one; every other character matches itself regardless of letter
// case (chars_equal_ignore_case). There is no escape and no character class:
// "[", "]" and "\" are ordinary characters.

#include <string>
#include <string_view>

namespace rared::core {

// A pattern decoded once, for matching many texts. Both are UTF-8; a match
// takes the whole text.
class GlobPattern {
 public:
  explicit GlobPattern(std::string_view pattern);
  bool matches(std::string_view text) const;
  bool matches(std::u32string_view text) const;

 private:
  std::u32string pattern_;
};

}  // namespace rared::core
