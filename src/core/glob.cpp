#include "core/glob.h"

#include "core/unicode_case.h"
#include "platform/text.h"

namespace rared::core {

namespace {

// The pattern is consumed left to right. "*" first tries the rest of the
// pattern after consuming as few text characters as possible; when every
// split fails it takes the whole remaining text. Backtracking keeps no memo:
// patterns are short command-line texts and the texts are file names.
bool match_from(std::u32string_view p, std::u32string_view t) {
  while (!t.empty()) {
    if (p.empty()) return false;
    const char32_t pc = p.front();
    if (pc == U'*') {
      const std::u32string_view rest = p.substr(1);
      for (std::size_t k = 0; k < t.size(); ++k) {
        if (match_from(rest, t.substr(k))) return true;
      }
      t = {};
      p = rest;
      continue;
    }
    if (pc != U'?' && !chars_equal_ignore_case(pc, t.front())) return false;
    p.remove_prefix(1);
    t.remove_prefix(1);
  }
  for (char32_t pc : p) {
    if (pc != U'*') return false;
  }
  return true;
}

}  // namespace

GlobPattern::GlobPattern(std::string_view pattern) : pattern_(platform::utf8_to_utf32(pattern)) {}

bool GlobPattern::matches(std::u32string_view text) const { return match_from(pattern_, text); }

bool GlobPattern::matches(std::string_view text) const { return matches(std::u32string_view(platform::utf8_to_utf32(text))); }

bool glob_match(std::string_view pattern, std::string_view text) { return GlobPattern(pattern).matches(text); }

}  // namespace rared::core
