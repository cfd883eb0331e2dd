#include "core/glob.h"

#include "core/unicode_case.h"
#include "platform/text.h"

namespace rared::core {

namespace {

// "*" matches any run of characters, so only the most recent "*" ever needs
// to be revisited: whatever the earlier stars took, the latest one can take
// any text up to the point the rest of the pattern needs, so trying other
// splits for them cannot turn a failure into a match. On a mismatch the
// latest star takes one more character and the pattern after it starts
// again; the resume point only ever moves on, so a match costs at most
// pattern length x text length comparisons and needs no recursion.
bool match_whole(std::u32string_view p, std::u32string_view t) {
  std::size_t pi = 0;
  std::size_t ti = 0;
  std::size_t star = std::u32string_view::npos;  // the position after the last "*" seen
  std::size_t resume = 0;                        // where the text goes on when that "*" takes one more
  while (ti < t.size()) {
    if (pi < p.size() && p[pi] == U'*') {
      star = ++pi;
      resume = ti;
      continue;
    }
    if (pi < p.size() && (p[pi] == U'?' || chars_equal_ignore_case(p[pi], t[ti]))) {
      ++pi;
      ++ti;
      continue;
    }
    if (star == std::u32string_view::npos) return false;
    pi = star;
    ti = ++resume;
  }
  while (pi < p.size() && p[pi] == U'*') ++pi;
  return pi == p.size();
}

}  // namespace

GlobPattern::GlobPattern(std::string_view pattern) : pattern_(platform::utf8_to_utf32(pattern)) {}

bool GlobPattern::matches(std::u32string_view text) const { return match_whole(pattern_, text); }

bool GlobPattern::matches(std::string_view text) const {
  return matches(std::u32string_view(platform::utf8_to_utf32(text)));
}

}  // namespace rared::core
