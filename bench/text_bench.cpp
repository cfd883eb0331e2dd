// The UTF-8 validator over 16 MB texts: ASCII (logs, JSON, configuration
// files), text with some accented letters, and text mostly of three-byte
// characters; and over one read of `log` (256 KB of log lines). Beside it,
// the same check done one decoded character at a time, to show what skipping
// ASCII by words (and by vectors, where the processor has them) buys.
// Reported as bytes per second.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <string>

#include "platform/text.h"

namespace {

// `share` in percent: how many of the words are written in a script beyond ASCII.
std::string text_of(const char* foreign_word, unsigned share) {
  std::mt19937 rng(7);
  const char* ascii_words[] = {"fence", "inbox", "portal", "2024-05-01T10:00:00Z", "{\"id\":17}", "rule"};
  std::string out;
  while (out.size() < 16u * 1024u * 1024u) {
    out += rng() % 100 < share ? foreign_word : ascii_words[rng() % 6];
    out += rng() % 10 == 0 ? '\n' : ' ';
  }
  return out;
}

const std::string& ascii_text() {
  static const std::string text = text_of("", 0);
  return text;
}
const std::string& accented_text() {
  static const std::string text = text_of("B\xc3\xbcro", 20);
  return text;
}
const std::string& cjk_text() {
  static const std::string text = text_of("\xe6\x96\x87\xe6\xa1\xa3\xe6\xa1\x8c\xe9\x9d\xa2", 90);
  return text;
}

// Lines of a log with an accented word in each, as much as `log` reads at
// once: the check then runs on bytes that are still in the cache.
const std::string& log_chunk() {
  static const std::string text = [] {
    std::string out;
    for (int i = 0; out.size() < 256u * 1024u; ++i) {
      out += "2026-12-16T15:00:00.000Z INFO  fence.changed id=" + std::to_string(i) +
             " title=B\xC3\xBCro rect=10,20,300,200\n";
    }
    out.resize(256u * 1024u - 40u);  // within a line: whole characters only
    return out;
  }();
  return text;
}

void validate(benchmark::State& state, const std::string& text) {
  for (auto _ : state) benchmark::DoNotOptimize(rared::platform::is_valid_utf8(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void validate_char_by_char(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    bool valid = true;
    for (std::size_t i = 0; i < text.size() && valid;) {
      const rared::platform::Utf8Char c = rared::platform::decode_utf8_char(text, i);
      valid = c.valid;
      i += c.length;
    }
    benchmark::DoNotOptimize(valid);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Utf8ValidateAscii(benchmark::State& state) { validate(state, ascii_text()); }
void BM_Utf8ValidateAccented(benchmark::State& state) { validate(state, accented_text()); }
void BM_Utf8ValidateCjk(benchmark::State& state) { validate(state, cjk_text()); }
void BM_Utf8ValidateLogChunk(benchmark::State& state) { validate(state, log_chunk()); }
void BM_Utf8CharByCharAscii(benchmark::State& state) { validate_char_by_char(state, ascii_text()); }
void BM_Utf8CharByCharAccented(benchmark::State& state) { validate_char_by_char(state, accented_text()); }
void BM_Utf8CharByCharCjk(benchmark::State& state) { validate_char_by_char(state, cjk_text()); }

BENCHMARK(BM_Utf8ValidateAscii)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8ValidateAccented)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8ValidateCjk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8ValidateLogChunk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Utf8CharByCharAscii)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8CharByCharAccented)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8CharByCharCjk)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
