// 5,000 conversions of a fixed mix piped through the program in plain-text
// mode, and the same conversions piped through GNU units (`units -q -t`) in
// the same run: the time per conversion of each and their ratio (how many
// times faster the program is). Each is run a few times, the two in turns,
// and the best run counts, so a busy moment of a shared machine weighs less.
// The peak resident memory of the program for one conversion, 10,000 and
// 100,000 shows that a long run needs no more memory than a short one (beyond its
// fixed input and output buffers, which a long run fills); it is read from
// /proc as the program ends (stopped there by ptrace), as the rusage of a
// child also counts the copy of this process it was before its exec.
//
// The time of a run is from starting the process to its end, start-up
// included, divided by the number of conversions.
#include <benchmark/benchmark.h>

#include <string>

#include "conversion_mix.h"
#include "piped_run.h"

namespace zx {
namespace {

constexpr int kConversions = 5000;
constexpr int kRuns = 3;

// The program first answers the rate dialog with Enter.
std::string programSession(int conversions) { return "\n" + mixLines(conversions, "\n"); }

std::string unitsSession(int conversions) { return programSession(conversions).substr(1); }

void BM_PipedConversionsBesideGnuUnits(benchmark::State& state) {
  const PipedSide ours{{ZX_PROGRAM}, programSession(kConversions), " RESULT is:"};
  const PipedSide units{{"units", "-q", "-t"}, unitsSession(kConversions), "\n"};
  for (auto _ : state) countBesideUnits(state, kRuns, kConversions, ours, units);
}
BENCHMARK(BM_PipedConversionsBesideGnuUnits)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PipedMemoryOneAndManyConversions(benchmark::State& state) {
  for (auto _ : state) countPeakMemory(state, {ZX_PROGRAM}, programSession);
}
BENCHMARK(BM_PipedMemoryOneAndManyConversions)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zx
