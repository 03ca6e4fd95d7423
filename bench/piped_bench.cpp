// 5,000 conversions of a fixed mix piped through the program in plain-text
// mode, and the same conversions piped through GNU units (`units -q -t`) in
// the same run: the time per conversion of each and their ratio (how many
// times faster the program is). Each is run a few times and the best run
// counts, so a busy moment of a shared machine weighs less. The peak
// resident memory of the program for one conversion, 10,000 and 100,000
// shows that a long run needs no more memory than a short one (beyond its
// fixed input and output buffers, which a long run fills); it is read from
// /proc as the program ends (stopped there by ptrace), as the rusage of a
// child also counts the copy of this process it was before its exec.
//
// The time of a run is from starting the process to its end, start-up
// included, divided by the number of conversions.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace zx {
namespace {

struct Conversion {
  std::string_view what;
  std::string_view to;
};

// Quantities and targets that mean the same to both programs.
constexpr Conversion kMix[] = {
    {"62 miles per hour", "km per hour"},
    {"3.8 kilograms per foot^2", "pounds per inch^2"},
    {"8000 btu per hour", "watts"},
    {"5 feet", "inches"},
    {"100 acres", "hectares"},
    {"2 litres", "inch^3"},
    {"1 lightyear", "km"},
    {"26.2 miles", "km"},
    {"12 ounces", "grams"},
    {"(6*5) metres per second", "miles per hour"},
};
constexpr int kConversions = 5000;
constexpr int kRuns = 3;

// The program first answers the rate dialog with Enter.
std::string programSession(int conversions) {
  std::string s = "\n";
  for (int i = 0; i < conversions; ++i) {
    const Conversion& c = kMix[static_cast<std::size_t>(i) % std::size(kMix)];
    s.append(c.what).append("\n").append(c.to).append("\n");
  }
  return s;
}

std::string unitsSession(int conversions) { return programSession(conversions).substr(1); }

struct RunResult {
  bool ok = false;
  double seconds = 0;
  long peakKiB = 0;  // when asked for
  std::string output;
};

// The peak resident memory of a process, from /proc, or 0.
long peakResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

// Waits for the end of a child, and with `traced` reads its peak memory at
// its exit stop.
int waitForEnd(pid_t pid, bool traced, long& peakKiB) {
  for (;;) {
    int status = 0;
    if (::waitpid(pid, &status, 0) < 0) return -1;
    if (WIFEXITED(status) || WIFSIGNALED(status)) return status;
    if (!traced || !WIFSTOPPED(status)) continue;
    int pass = 0;
    if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      peakKiB = peakResidentKiB(pid);
    } else if (WSTOPSIG(status) != SIGTRAP) {
      pass = WSTOPSIG(status);
    }
    ::ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(pass)));
  }
}

// Starts `argv` with `input` written into its standard input through a pipe
// and its output into a scratch file; waits for its end. With `measureMemory`
// the child runs under ptrace to be stopped at its exit.
RunResult runPiped(const std::vector<std::string>& argv, const std::string& input, bool measureMemory = false) {
  RunResult result;
  std::FILE* out = std::tmpfile();
  int fds[2];
  if (out == nullptr || ::pipe(fds) != 0) return result;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (measureMemory) ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    ::dup2(fds[0], 0);
    ::dup2(fileno(out), 1);
    ::close(fds[0]);
    ::close(fds[1]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  ::close(fds[0]);
  if (measureMemory) {
    // The child stops at its exec; from there it is stopped once more, at
    // its exit.
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(PTRACE_O_TRACEEXIT)));
    ::ptrace(PTRACE_CONT, pid, nullptr, nullptr);
  }
  std::signal(SIGPIPE, SIG_IGN);
  for (std::size_t done = 0; done < input.size();) {
    const ssize_t n = ::write(fds[1], input.data() + done, input.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(fds[1]);
  const int status = waitForEnd(pid, measureMemory, result.peakKiB);
  const auto end = std::chrono::steady_clock::now();
  result.seconds = std::chrono::duration<double>(end - start).count();
  result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::rewind(out);
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, out)) > 0) result.output.append(buffer, n);
  std::fclose(out);
  return result;
}

std::size_t count(const std::string& text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The best of kRuns runs, in seconds per conversion; 0 when a run failed or
// did not answer every conversion.
double bestPerConversion(const std::vector<std::string>& argv, const std::string& input, std::string_view answerMark,
                         std::size_t answers) {
  double best = 0;
  for (int i = 0; i < kRuns; ++i) {
    RunResult r = runPiped(argv, input);
    if (!r.ok || count(r.output, answerMark) != answers) return 0;
    const double each = r.seconds / kConversions;
    if (best == 0 || each < best) best = each;
  }
  return best;
}

void BM_PipedConversionsBesideGnuUnits(benchmark::State& state) {
  const std::string program = ZX_PROGRAM;
  const std::string session = programSession(kConversions);
  const std::string peerSession = unitsSession(kConversions);
  for (auto _ : state) {
    const double ours = bestPerConversion({program}, session, " RESULT is:", kConversions);
    if (ours == 0) {
      state.SkipWithError("the program did not answer every conversion");
      return;
    }
    state.counters["zephalux_us_per_conversion"] = ours * 1e6;
    const double peer = bestPerConversion({"units", "-q", "-t"}, peerSession, "\n", kConversions);
    if (peer == 0) {
      state.SkipWithError("GNU units (units) did not run: install the Debian package units");
      return;
    }
    state.counters["units_us_per_conversion"] = peer * 1e6;
    state.counters["times_faster"] = peer / ours;
  }
}
BENCHMARK(BM_PipedConversionsBesideGnuUnits)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PipedMemoryOneAndManyConversions(benchmark::State& state) {
  const std::string program = ZX_PROGRAM;
  for (auto _ : state) {
    for (int conversions : {1, 10000, 100000}) {
      RunResult r = runPiped({program}, programSession(conversions), true);
      if (!r.ok || r.peakKiB == 0) {
        state.SkipWithError("the program failed, or its memory could not be read");
        return;
      }
      state.counters["peak_KiB_" + std::to_string(conversions)] = static_cast<double>(r.peakKiB);
    }
  }
}
BENCHMARK(BM_PipedMemoryOneAndManyConversions)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zx
