// Running a program with its standard input fed through a pipe and its
// output gathered, timed from its start to its end, for the benchmarks that
// measure the real program beside GNU units.
#pragma once

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace zx {

struct RunResult {
  bool ok = false;
  double seconds = 0;
  long peakKiB = 0;  // when asked for
  std::string output;
};

// The peak resident memory of a process, from /proc, or 0.
inline long peakResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

// Waits for the end of a child, and with `traced` reads its peak memory at
// its exit stop.
inline int waitForEnd(pid_t pid, bool traced, long& peakKiB) {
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
inline RunResult runPiped(const std::vector<std::string>& argv, const std::string& input, bool measureMemory = false) {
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

inline std::size_t count(const std::string& text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// One piped run, in seconds per conversion; 0 when the run failed or did
// not give `answers` answers (counted by `answerMark`).
inline double perConversion(const std::vector<std::string>& argv, const std::string& input,
                            std::string_view answerMark, std::size_t answers, int conversions) {
  RunResult r = runPiped(argv, input);
  if (!r.ok || count(r.output, answerMark) != answers) return 0;
  return r.seconds / conversions;
}

// A program fed its conversions through a pipe, and how it marks an answer.
struct PipedSide {
  std::vector<std::string> argv;
  std::string input;
  std::string_view answerMark;
};

// The program and GNU units on the same `conversions`, `runs` runs each in
// turns, so that a machine whose speed changes during the runs changes both
// alike; the best run of each counts, and each must answer every
// conversion. The counters: the time per conversion of each and how many
// times faster the program is.
inline void countBesideUnits(benchmark::State& state, int runs, int conversions, const PipedSide& ours,
                             const PipedSide& units) {
  const auto answers = static_cast<std::size_t>(conversions);
  double best = 0, peer = 0;
  for (int run = 0; run < runs; ++run) {
    const double one = perConversion(ours.argv, ours.input, ours.answerMark, answers, conversions);
    if (one == 0) {
      state.SkipWithError("the program did not answer every conversion");
      return;
    }
    const double theirs = perConversion(units.argv, units.input, units.answerMark, answers, conversions);
    if (theirs == 0) {
      state.SkipWithError("GNU units (units) did not run: install the Debian package units");
      return;
    }
    if (best == 0 || one < best) best = one;
    if (peer == 0 || theirs < peer) peer = theirs;
  }
  state.counters["zephalux_us_per_conversion"] = best * 1e6;
  state.counters["units_us_per_conversion"] = peer * 1e6;
  state.counters["times_faster"] = peer / best;
}

// The peak resident memory of `argv` fed `input(n)` for 1, 10,000 and
// 100,000 conversions, as the counters peak_KiB_1 and so on.
template <typename Input>
void countPeakMemory(benchmark::State& state, const std::vector<std::string>& argv, Input input) {
  for (int conversions : {1, 10000, 100000}) {
    RunResult r = runPiped(argv, input(conversions), true);
    if (!r.ok || r.peakKiB == 0) {
      state.SkipWithError("the program failed, or its memory could not be read");
      return;
    }
    state.counters["peak_KiB_" + std::to_string(conversions)] = static_cast<double>(r.peakKiB);
  }
}

}  // namespace zx
