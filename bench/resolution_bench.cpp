// Unit-word resolution: typed words as users write them, resolved against
// the loaded catalogue the way the unit parser asks for them.
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "catalogue/exchange_rate.h"
#include "catalogue/unit_names.h"
#include "console/console.h"
#include "console/keyboard.h"
#include "console/screen.h"

namespace zx {
namespace {

// Catalogue names, plurals and irregular plurals, aliases and rewritten
// abbreviations, national words, money spellings, names found only as
// typed, and misses that go on to the prefix search.
constexpr std::array<std::string_view, 24> kWords = {
    "Mile",     "Yard",      "Newtons",    "feet",       "inches",         "Centuries", "gausses", "lbs",
    "ft",       "psi",       "cuyd",       "sqm",        "AmericanGallon", "GallonUSA", "HZ",      "$",
    "US|",      "DollarsUS", "|SCAN",      "stokes",     "calories",       "kilometres", "KG",     "foobars",
};

void BM_ResolveUnitWord(benchmark::State& state) {
  Screen screen;
  ScriptedKeyboard keys;  // no keys: none of the words asks a question
  Console console(screen, keys);
  const UnitCatalogue catalogue = buildCatalogue(kDefaultExchangeRate);
  ConversionState s;
  s.numberPartText = "5 ";
  std::size_t found = 0;
  for (auto _ : state) {
    for (std::string_view word : kWords) {
      s.term = word;
      s.irregularSpelling = false;
      s.currencyFlag = false;
      if (resolveUnitWord(console, catalogue, s)) ++found;
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kWords.size()));
}
BENCHMARK(BM_ResolveUnitWord);

}  // namespace
}  // namespace zx
