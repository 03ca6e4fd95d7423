// Unit-word resolution: typed words as users write them, resolved against
// the loaded catalogue the way the unit parser asks for them.
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include <stdexcept>

#include "catalogue/exchange_rate.h"
#include "catalogue/unit_names.h"

namespace zx {
namespace {

// Catalogue names, plurals and irregular plurals, aliases and rewritten
// abbreviations, national words, money spellings, names found only as
// typed, and misses that go on to the prefix search.
constexpr std::array<std::string_view, 24> kWords = {
    "Mile", "Yard",      "Newtons", "feet",   "inches",         "Centuries",  "gausses", "lbs",
    "ft",   "psi",       "cuyd",    "sqm",    "AmericanGallon", "GallonUSA",  "HZ",      "$",
    "US|",  "DollarsUS", "|SCAN",   "stokes", "calories",       "kilometres", "KG",      "foobars",
};

// None of the words asks a question.
class NoQuestions : public UnitQuestions {
 public:
  Text answer(const UnitQuestion&) override { throw std::logic_error("a question was asked"); }
};

void BM_ResolveUnitWord(benchmark::State& state) {
  const UnitCatalogue catalogue = buildCatalogue(kDefaultExchangeRate);
  NoQuestions questions;
  std::size_t found = 0;
  UnitWord resolved;  // reused from word to word, as the parser does
  for (auto _ : state) {
    for (std::string_view word : kWords) {
      resolved.typedSuffix = {};
      resolveUnitWord(catalogue, questions, 5, word, resolved);
      if (resolved.unit) ++found;
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kWords.size()));
}
BENCHMARK(BM_ResolveUnitWord);

}  // namespace
}  // namespace zx
