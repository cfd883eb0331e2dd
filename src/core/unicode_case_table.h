#pragma once
// The Unicode case data, generated at build time from the Unicode character
// database (scripts/gen_unicode_case.py). Every table is sorted by code point.

#include <cstddef>
#include <cstdint>

namespace rared::core::unicode_tables {

// A code point whose full lower-case mapping differs from itself.
struct LowerMapping {
  char32_t from;
  char32_t to[3];
  std::uint8_t length;  // 1 to 3
};

// An inclusive range of code points.
struct CodePointRange {
  char32_t first;
  char32_t last;
};

extern const LowerMapping lower_case_mappings[];
extern const std::size_t lower_case_mapping_count;
// The derived properties Cased and Case_Ignorable, for the final-sigma rule.
extern const CodePointRange cased_ranges[];
extern const std::size_t cased_ranges_count;
extern const CodePointRange case_ignorable_ranges[];
extern const std::size_t case_ignorable_ranges_count;

}  // namespace rared::core::unicode_tables
