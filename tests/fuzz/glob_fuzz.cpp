// The glob matcher against the recursive definition of wildcard matching,
// memoised so that the reference stays quick whatever the pattern. Inputs are
// kept short: a pattern of at most 12 bytes, a name of at most 16.
//
// Input: one byte giving the pattern's length, the pattern, then the name.

#include <string>
#include <vector>

#include "core/glob.h"
#include "core/unicode_case.h"
#include "fuzz_check.h"
#include "platform/text.h"

using namespace rared;

namespace {

constexpr std::size_t kMaxPattern = 12;
constexpr std::size_t kMaxName = 16;

// match(p, t) = p empty:        t empty
//               p[0] is '*':    match(p+1, t) or (t not empty and match(p, t+1))
//               t empty:        false
//               p[0] is '?' or the same letter ignoring case: match(p+1, t+1)
class Reference {
 public:
  Reference(std::u32string p, std::u32string t)
      : p_(std::move(p)), t_(std::move(t)), memo_((p_.size() + 1) * (t_.size() + 1), -1) {}
  bool match(std::size_t i, std::size_t j) {
    signed char& m = memo_[i * (t_.size() + 1) + j];
    if (m < 0) m = compute(i, j) ? 1 : 0;
    return m == 1;
  }

 private:
  bool compute(std::size_t i, std::size_t j) {
    if (i == p_.size()) return j == t_.size();
    if (p_[i] == U'*') return match(i + 1, j) || (j < t_.size() && match(i, j + 1));
    if (j == t_.size()) return false;
    if (p_[i] != U'?' && !core::chars_equal_ignore_case(p_[i], t_[j])) return false;
    return match(i + 1, j + 1);
  }
  std::u32string p_, t_;
  std::vector<signed char> memo_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest = fuzz::as_text(data + 1, size - 1);
  const std::size_t plen = std::min<std::size_t>(data[0] % (kMaxPattern + 1), rest.size());
  const std::string_view pattern = rest.substr(0, plen);
  const std::string_view name = rest.substr(plen, kMaxName);

  Reference ref(platform::utf8_to_utf32(pattern), platform::utf8_to_utf32(name));
  const bool expected = ref.match(0, 0);
  const bool got = core::GlobPattern(pattern).matches(name);
  const std::string shown = std::string(pattern) + " / " + std::string(name);
  fuzz::check(got == expected, expected ? "the glob misses a match" : "the glob matches wrongly", shown);
  return 0;
}
