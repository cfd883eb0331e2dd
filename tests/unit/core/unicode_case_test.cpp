// Lower-casing of whole strings and of single characters, and the glob matcher
// that compares characters through it.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/glob.h"
#include "core/unicode_case.h"
#include "platform/text.h"

namespace rared::core {
namespace {

struct LowerCase {
  std::string in;
  std::string out;
};

void PrintTo(const LowerCase& c, std::ostream* os) { *os << c.in; }

class LowerUnicode : public ::testing::TestWithParam<LowerCase> {};

TEST_P(LowerUnicode, LowersTheWholeString) { EXPECT_EQ(to_lower_unicode(GetParam().in), GetParam().out); }

INSTANTIATE_TEST_SUITE_P(
    Cases, LowerUnicode,
    ::testing::Values(LowerCase{"", ""}, LowerCase{".PDF", ".pdf"},
                      LowerCase{"\xC3\x84pfel", "\xC3\xA4pfel"},  // Äpfel
                                                                  // U+0130 has a two-character mapping (SpecialCasing).
                      LowerCase{"\xC4\xB0", "i\xCC\x87"},
                      // Capital sigma: final form at the end of a word only.
                      LowerCase{"\xCE\x9F\xCE\xA3", "\xCE\xBF\xCF\x82"},                    // ΟΣ -> ος
                      LowerCase{"\xCE\xA3\xCE\x9F", "\xCF\x83\xCE\xBF"},                    // ΣΟ -> σο
                      LowerCase{"\xCE\xA3", "\xCF\x83"},                                    // Σ alone -> σ
                      LowerCase{"\xCE\x9F\xCE\xA3 \xCE\x9F", "\xCE\xBF\xCF\x82 \xCE\xBF"},  // ΟΣ Ο -> ος ο
                      // A case-ignorable apostrophe between does not break the word.
                      LowerCase{"\xCE\x9F\xCE\xA3'", "\xCE\xBF\xCF\x82'"},
                      LowerCase{"\xCE\x9F'\xCE\xA3\xCE\x9F", "\xCE\xBF'\xCF\x83\xCE\xBF"},
                      // Kelvin sign, fullwidth letter, Deseret (4-byte) letter.
                      LowerCase{"\xE2\x84\xAA", "k"}, LowerCase{"\xEF\xBC\xA1", "\xEF\xBD\x81"},
                      LowerCase{"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},
                      // Invalid bytes come out as U+FFFD.
                      LowerCase{"A\xFF", "a\xEF\xBF\xBD"}));

TEST(LowerAscii, OnlyAsciiLettersFold) {
  EXPECT_EQ(to_lower_ascii("PROGRAMS \xC3\x84"), "programs \xC3\x84");
  EXPECT_TRUE(equals_ignore_ascii_case(".PDF", ".pdf"));
  EXPECT_FALSE(equals_ignore_ascii_case("\xC3\x84", "\xC3\xA4"));
  EXPECT_FALSE(equals_ignore_ascii_case(".pdf", ".pdfx"));
}

TEST(CharsEqual, UseTheFullMappings) {
  EXPECT_TRUE(chars_equal_ignore_case(U'A', U'a'));
  EXPECT_TRUE(chars_equal_ignore_case(U'\u00C4', U'\u00E4'));
  EXPECT_TRUE(chars_equal_ignore_case(U'\u212A', U'k'));  // Kelvin sign
  EXPECT_TRUE(chars_equal_ignore_case(U'\u03A3', U'\u03C3'));
  EXPECT_FALSE(chars_equal_ignore_case(U'\u03A3', U'\u03C2'));  // no final form for single characters
  EXPECT_FALSE(chars_equal_ignore_case(U'\u0130', U'i'));       // maps to two characters
  EXPECT_FALSE(chars_equal_ignore_case(U'a', U'b'));
}

struct GlobCase {
  std::string pattern;
  std::string text;
  bool matches;
};

void PrintTo(const GlobCase& c, std::ostream* os) { *os << c.pattern << " / " << c.text; }

class Glob : public ::testing::TestWithParam<GlobCase> {};

TEST_P(Glob, Matches) {
  const GlobCase& c = GetParam();
  EXPECT_EQ(GlobPattern(c.pattern).matches(c.text), c.matches) << c.pattern << " vs " << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Glob,
    ::testing::Values(GlobCase{"*.PDF", "Report.pdf", true}, GlobCase{"?", "", false}, GlobCase{"", "", true},
                      GlobCase{"", "a", false}, GlobCase{"a*", "a", true}, GlobCase{"*", "", true},
                      GlobCase{"**", "", true}, GlobCase{"a?c", "abbc", false}, GlobCase{"a?c", "abc", true},
                      GlobCase{"a*c", "abbc", true}, GlobCase{"*b*", "abc", true}, GlobCase{"*x*", "abc", false},
                      GlobCase{"*.txt", "notes.txt.bak", false}, GlobCase{"*a", "banana", true},
                      GlobCase{"a*b*c", "aXbYbZc", true}, GlobCase{"a*b?", "ab", false}, GlobCase{"a*b?", "abb", true},
                      // Non-ASCII: one "?" is one character, however many bytes it takes.
                      GlobCase{"\xC3\xA4*", "\xC3\x84pfel.txt", true}, GlobCase{"?pfel.txt", "\xC3\x84pfel.txt", true},
                      GlobCase{"??pfel.txt", "\xC3\x84pfel.txt", false},
                      GlobCase{"*\xCF\x83", "\xCE\xA3", true},                   // σ matches Σ
                      GlobCase{"\xF0\x9F\x93\x81?", "\xF0\x9F\x93\x81x", true},  // emoji
                      GlobCase{"*.K", "file.\xE2\x84\xAA", true},                // Kelvin sign
                      // No escapes or classes: these are ordinary characters.
                      GlobCase{"[ab]", "a", false}, GlobCase{"[ab]", "[AB]", true}, GlobCase{"a\\b", "a\\b", true},
                      // "*" and "?" in the text are plain characters.
                      GlobCase{"a", "*", false}, GlobCase{"?", "*", true},
                      // Patterns that made a backtracking matcher take exponential time
                      // or recurse once per "*".
                      GlobCase{"*a*a*a*a*a*a*a*a*a*a*a*a*b", std::string(60, 'a'), false},
                      GlobCase{"*a*a*a*a*a*a*a*a*a*a*a*a*b", std::string(60, 'a') + "b", true},
                      GlobCase{std::string(131071, '*'), "report.pdf", true},
                      GlobCase{std::string(131071, '*') + "x", "report.pdf", false}));

// The matcher against the definition taken literally: "*" tries the rest of
// the pattern after taking 0, 1, 2, ... characters, then all of them.
bool glob_by_definition(std::u32string_view p, std::u32string_view t) {
  if (t.empty()) return p.find_first_not_of(U'*') == std::u32string_view::npos;
  if (p.empty()) return false;
  if (p.front() == U'*') {
    for (std::size_t k = 0; k <= t.size(); ++k) {
      if (glob_by_definition(p.substr(1), t.substr(k))) return true;
    }
    return false;
  }
  if (p.front() != U'?' && !chars_equal_ignore_case(p.front(), t.front())) return false;
  return glob_by_definition(p.substr(1), t.substr(1));
}

TEST(Glob, AgreesWithTheDefinitionOnGeneratedPatterns) {
  // Few letters so that matches are common; case pairs, a letter whose lower
  // case is two characters, and "*" and "?" also inside the texts.
  const std::vector<std::string> pattern_chars = {"*", "*",        "?",        "a",        "a", "b",
                                                  "A", "\xC3\xA4", "\xC3\x84", "\xC4\xB0", "i", "."};
  const std::vector<std::string> text_chars = {"a",        "a", "b", "A", "\xC3\xA4", "\xC3\x84",
                                               "\xC4\xB0", "i", ".", "*", "?"};
  std::uint32_t state = 12345;
  auto next = [&state](std::size_t below) {
    state = state * 1664525u + 1013904223u;
    return static_cast<std::size_t>((state >> 8) % below);
  };
  int matched = 0;
  constexpr int rounds = 20000;
  for (int round = 0; round < rounds; ++round) {
    std::string pattern;
    for (std::size_t n = next(9); n > 0; --n) pattern += pattern_chars[next(pattern_chars.size())];
    std::string text;
    for (std::size_t n = next(11); n > 0; --n) text += text_chars[next(text_chars.size())];
    const bool want = glob_by_definition(platform::utf8_to_utf32(pattern), platform::utf8_to_utf32(text));
    matched += want ? 1 : 0;
    ASSERT_EQ(GlobPattern(pattern).matches(text), want) << pattern << " vs " << text;
  }
  // Both outcomes are well represented, or the comparison says little.
  EXPECT_GT(matched, rounds / 20);
  EXPECT_LT(matched, rounds - rounds / 20);
}

TEST(GlobPattern, MatchesManyTexts) {
  const GlobPattern pattern("*.jpg");
  EXPECT_TRUE(pattern.matches(std::string_view("holiday.JPG")));
  EXPECT_FALSE(pattern.matches(std::string_view("holiday.jpeg")));
}

}  // namespace
}  // namespace rared::core
