#pragma once
// Patching the configuration fixture: each edit replaces a fragment that must
// occur exactly once. A marker "@^" in a replacement stands right after the
// byte at which the reader is expected to stop; it is removed, and its line and
// column (lines from 1, the column counting the bytes of the line up to the
// marker) complete the expected message with " at line L column C".

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "config_fixture.h"

namespace rared::testing {

inline constexpr std::string_view kMarker = "@^";

struct Edit {
  std::string find;  // empty: replace the whole text
  std::string replace;
};

struct Patched {
  std::string text;
  std::string position;  // " at line L column C", or empty without a marker
};

inline Patched patch_fixture(const std::vector<Edit>& edits, std::string_view base = kConfigFixture) {
  std::string text(base);
  for (const Edit& e : edits) {
    if (e.find.empty()) {
      text = e.replace;
      continue;
    }
    std::size_t at = text.find(e.find);
    EXPECT_NE(at, std::string::npos) << "fragment not in the fixture: " << e.find;
    if (at == std::string::npos) continue;
    EXPECT_EQ(text.find(e.find, at + 1), std::string::npos) << "fragment occurs twice: " << e.find;
    text.replace(at, e.find.size(), e.replace);
  }
  Patched out;
  std::size_t m = text.find(kMarker);
  if (m != std::string::npos) {
    text.erase(m, kMarker.size());
    std::size_t line = 1;
    std::size_t line_start = 0;
    for (std::size_t i = 0; i < m; ++i) {
      if (text[i] == '\n') {
        ++line;
        line_start = i + 1;
      }
    }
    out.position = " at line " + std::to_string(line) + " column " + std::to_string(m - line_start);
  }
  out.text = std::move(text);
  return out;
}

// A compact fence that passes every check: desktop source, 300 x 200.
inline std::string fence_json(std::string_view id, std::string_view title, std::string_view kind) {
  return std::string(R"({"id": ")") + std::string(id) + R"(", "title": ")" + std::string(title) + R"(", "kind": ")" +
         std::string(kind) +
         R"(", "source": {"kind": "desktop"}, "geometry": ["M", 0, 0, 300, 200, 1920, 1040, "center"], )"
         R"("rolledUp": false, "expandedH": 200, "view": [48, "manual", 1, false]})";
}

// The n-th generated fence id (n below 65536).
inline std::string generated_id(unsigned n) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "bbbbbbbb-0000-4000-8000-%012x", n);
  return buf;
}

// Text for `count` extra fences, each followed by a comma.
inline std::string extra_fences(unsigned count) {
  std::string out;
  for (unsigned i = 0; i < count; ++i) {
    std::string title = "F";
    title += std::to_string(i);
    out += fence_json(generated_id(i), title, "virtual");
    out += ",\n";
  }
  return out;
}

// A second layout after the fixture's one, holding the given fences text.
inline Edit second_layout(const std::string& fences) {
  return {"\"shown\": 3\n    }", "\"shown\": 3\n    },\n    {\"fingerprint\": [], \"fences\": [" + fences + "]}"};
}

// A JSON string literal of the text (backslashes and quotes escaped).
inline std::string json_string(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace rared::testing
