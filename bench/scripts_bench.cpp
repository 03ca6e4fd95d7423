// The script forms measured as scripts use them.
//
// A stream: 10,000 conversions of the fixed mix through `zephalux --batch`
// (one WHAT TAB TO line each) and the same pairs through GNU units reading
// them from a pipe (`units -t`), in the same run, each the best of a few
// runs, start-up included: the time per conversion of each and how many
// times faster the program is.
//
// The peak resident memory of a stream of one conversion, 10,000 and
// 100,000: a long stream needs no more than a short one.
//
// One conversion from the command line, from spawn to exit, beside a static
// program that only prints a line: the median of many starts of each,
// taken in turns so that both meet the same moments of a shared machine, and
// the difference between the two.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "conversion_mix.h"
#include "piped_run.h"

extern char** environ;

namespace zx {
namespace {

constexpr int kStreamConversions = 10000;
constexpr int kStreamRuns = 7;
constexpr int kStarts = 400;

std::string batchLines(int conversions) { return mixLines(conversions, "\t"); }
std::string unitsPairs(int conversions) { return mixLines(conversions, "\n"); }

void BM_BatchConversionsBesideGnuUnits(benchmark::State& state) {
  // Each answers every conversion with one line.
  const PipedSide ours{{ZX_PROGRAM, "--batch"}, batchLines(kStreamConversions), "\n"};
  const PipedSide units{{"units", "-t"}, unitsPairs(kStreamConversions), "\n"};
  for (auto _ : state) countBesideUnits(state, kStreamRuns, kStreamConversions, ours, units);
}
BENCHMARK(BM_BatchConversionsBesideGnuUnits)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BatchMemoryOneAndManyConversions(benchmark::State& state) {
  for (auto _ : state) countPeakMemory(state, {ZX_PROGRAM, "--batch"}, batchLines);
}
BENCHMARK(BM_BatchMemoryOneAndManyConversions)->Iterations(1)->Unit(benchmark::kMillisecond);

// Seconds from spawning `argv` (its output to /dev/null) to its end; 0 when
// it did not end with status 0.
double spawnToExit(const std::vector<std::string>& argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return 0;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return 0;
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
  return std::chrono::duration<double>(end - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_OneConversionBesideStaticPrint(benchmark::State& state) {
  const std::vector<std::string> conversion = {ZX_PROGRAM, "62 miles per hour", "km per hour"};
  const std::vector<std::string> printLine = {ZX_PRINT_LINE};
  for (auto _ : state) {
    std::vector<double> ours, floor;
    for (int i = 0; i < kStarts; ++i) {
      const double a = spawnToExit(conversion);
      const double b = spawnToExit(printLine);
      if (a == 0 || b == 0) {
        state.SkipWithError("a start failed");
        return;
      }
      ours.push_back(a);
      floor.push_back(b);
    }
    const double zephalux = median(ours);
    const double printer = median(floor);
    state.counters["zephalux_ms"] = zephalux * 1e3;
    state.counters["print_line_ms"] = printer * 1e3;
    state.counters["difference_ms"] = (zephalux - printer) * 1e3;
  }
}
BENCHMARK(BM_OneConversionBesideStaticPrint)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zx
