// The wildcard matcher on its own: an everyday pattern over a file name, and
// patterns that drive a backtracking matcher into exponential time (many
// "*" that each can take almost any split of the name) or deep recursion (a
// very long run of "*"). The matcher's cost must grow with
// pattern length x name length at most.

#include <benchmark/benchmark.h>

#include <string>

#include "core/glob.h"

namespace {

using rared::core::GlobPattern;

void match(benchmark::State& state, const std::string& pattern, const std::string& name) {
  const GlobPattern compiled(pattern);
  const std::u32string text(name.begin(), name.end());  // ASCII names
  bool matched = false;
  for (auto _ : state) {
    matched = compiled.matches(std::u32string_view(text));
    benchmark::DoNotOptimize(matched);
  }
  state.counters["matched"] = matched ? 1 : 0;
}

// "*a*a*...*a*b": `stars` stars against a name of `length` "a" that never ends in "b".
std::string many_stars(int stars) {
  std::string pattern;
  for (int i = 1; i < stars; ++i) pattern += "*a";
  return pattern + "*b";
}

void BM_GlobEveryday(benchmark::State& state) { match(state, "*.pdf", "Quarterly report 2026 (final).pdf"); }
BENCHMARK(BM_GlobEveryday);

void BM_GlobManyStars(benchmark::State& state) {
  const auto stars = static_cast<int>(state.range(0));
  const auto length = static_cast<std::size_t>(state.range(1));
  match(state, many_stars(stars), std::string(length, 'a'));
}
// Ten and twelve stars against 30 characters were seconds to minutes for a
// matcher that backtracks without memory.
BENCHMARK(BM_GlobManyStars)->Args({10, 30})->Args({12, 30})->Args({12, 255})->Args({64, 4096});

void BM_GlobLongStarRun(benchmark::State& state) {
  match(state, std::string(static_cast<std::size_t>(state.range(0)), '*') + "x", "Quarterly report.pdf");
}
BENCHMARK(BM_GlobLongStarRun)->Arg(131071);

}  // namespace

BENCHMARK_MAIN();
