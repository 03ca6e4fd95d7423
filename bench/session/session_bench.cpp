// The real program in a pseudo-terminal of 80x25, side by side with GNU
// units (a peer run on the same conversions in the same run):
// - lock-step: conversions of a fixed mix, each line sent once the program
//   waits for a key again and all its output has been read; the program's
//   CPU per conversion (from /proc/PID/schedstat), wall time, bytes sent to
//   the terminal per conversion and write() calls per update (from
//   /proc/PID/io);
// - key by key: the same lines one key at a time; CPU per key;
// - start-up: spawn to the first prompt drawn, against GNU units to its
//   first prompt, a static program that only prints a prompt and waits, and
//   a process that only prints a line;
// - the program's own instructions (user space, from the processor's
//   counters of the child, where perf_event_open allows them) per typed
//   key, per lock-step conversion, per help page, to the first prompt and
//   for the first and second fault trap; piped, its instructions and time
//   per conversion beside GNU units (`units -q -t`).
// Prints the figures, the ratios and a table of the targets; it asserts
// nothing about times.
//
// Usage: zx_session_bench PROGRAM [UNITS] (UNITS: the peer's path; "units"
// on the PATH when left out; the peer's figures are skipped without it).
#include <fcntl.h>
#include <linux/perf_event.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../instruction_counter.h"

namespace {

struct Conversion {
  const char* what;  // as Zephalux reads it
  const char* to;
  const char* have;  // as GNU units reads it
  const char* want;
};

// The fixed mix: lengths, prefixes, powers, PER, several dimensions.
constexpr std::array<Conversion, 8> kMix = {{
    {"62 MILES PER HOUR", "km per hour", "62 miles per hour", "km per hour"},
    {"3.8 KILO_GRAMS PER FOOT^2", "pounds per inch^2", "3.8 kilograms per foot^2", "pounds per inch^2"},
    {"5 m", "ft", "5 m", "ft"},
    {"100 kilowatt hours", "joules", "100 kilowatt hour", "joule"},
    {"2 inch^2", "cm^2", "2 inch^2", "cm^2"},
    {"45 degrees", "radians", "45 degree", "radian"},
    {"8000 btu per hour", "watts", "8000 btu per hour", "watt"},
    {"12 feet", "metres", "12 feet", "meter"},
}};

double now() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The instructions a child runs in user space from its exec on, counted by
// the processor; -1 where the machine lets no counter be read.
using ChildInstructions = zx::bench::InstructionCounter;

// Starts argv in a child that waits for the word of its parent before its
// exec, so that the parent can count its instructions from the exec on.
// `inChild` sets the child up (its terminal, its descriptors) first.
template <class InChild>
pid_t startCounted(const std::vector<std::string>& argv, ChildInstructions& counter, pid_t (*fork)(int*), int* master,
                   InChild inChild) {
  int go[2];
  if (pipe(go) != 0) return -1;
  const pid_t pid = fork(master);
  if (pid == 0) {
    close(go[1]);
    char byte = 0;
    if (read(go[0], &byte, 1) != 1) _exit(127);
    close(go[0]);
    inChild();
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(go[0]);
  if (pid > 0) counter = ChildInstructions(pid, true);
  if (write(go[1], "g", 1) != 1) std::perror("write");
  close(go[1]);
  return pid;
}

pid_t forkOnPty(int* master) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  return forkpty(master, nullptr, nullptr, &size);
}

// A program on the slave side of a pseudo-terminal.
class Session {
 public:
  Session(const std::vector<std::string>& argv) {
    started_ = now();
    pid_ = startCounted(argv, counter_, forkOnPty, &master_, [] {
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", "C.UTF-8", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
    });
    if (pid_ < 0) {
      std::perror("forkpty");
      std::exit(1);
    }
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~Session() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(master_);
  }
  // The program's instructions in user space so far, -1 when not counted.
  long long instructions() const { return counter_.count(); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  double started() const { return started_; }
  pid_t pid() const { return pid_; }

  // Everything the program has written so far, read; true when anything came.
  bool drain() {
    bool any = false;
    char buffer[65536];
    while (true) {
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n > 0) {
        output_.append(buffer, static_cast<std::size_t>(n));
        bytes_ += static_cast<std::size_t>(n);
        any = true;
      } else {
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) ended_ = true;
        return any;
      }
    }
  }

  // Waits until the program has gone to sleep again since the last send()
  // and now blocks for input, with all its output read.
  // The program is looked at only once its output has been quiet for
  // kQuietNs: reading its /proc files takes locks the program's own
  // scheduling needs, so looking all the time would slow it down.
  void settle() {
    constexpr long kQuietNs = 30'000;
    while (true) {
      pollfd p{master_, POLLIN, 0};
      timespec quiet{0, kQuietNs};
      ppoll(&p, 1, &quiet, nullptr);
      if (drain()) continue;
      if (ended_) return;
      if (sleeps() != sleepsAtSend_ && waitingForInput() && !drain()) return;
    }
  }

  // Waits until the program has ended, its output read.
  void finish() {
    while (!ended_) {
      pollfd p{master_, POLLIN, 0};
      poll(&p, 1, 100);
      drain();
    }
  }

  void send(std::string_view bytes) {
    sleepsAtSend_ = sleeps();
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::perror("write");
  }

  std::string takeOutput() {
    std::string out;
    out.swap(output_);
    return out;
  }
  std::size_t bytes() const { return bytes_; }

  // Nanoseconds the program has run on a processor.
  long long cpuNs() const {
    long long ns = 0;
    std::sscanf(readFile("/proc/" + std::to_string(pid_) + "/schedstat").c_str(), "%lld", &ns);
    return ns;
  }
  // Page faults the program has taken that needed no reading from disk.
  long long minorFaults() const {
    // /proc/PID/stat: the tenth field, after the command's name in brackets.
    const std::string stat = readFile("/proc/" + std::to_string(pid_) + "/stat");
    long long faults = -1;
    if (std::size_t at = stat.rfind(')'); at != std::string::npos) {
      std::sscanf(stat.c_str() + at + 1, " %*c %*d %*d %*d %*d %*d %*u %lld", &faults);
    }
    return faults;
  }
  // The program's peak resident memory in KiB.
  long long peakResidentKiB() const {
    std::string status = readFile("/proc/" + std::to_string(pid_) + "/status");
    std::size_t at = status.find("VmHWM:");
    return at == std::string::npos ? -1 : std::atoll(status.c_str() + at + 6);
  }
  // write() calls the program has made.
  long long writeCalls() const {
    std::string io = readFile("/proc/" + std::to_string(pid_) + "/io");
    std::size_t at = io.find("syscw:");
    return at == std::string::npos ? -1 : std::atoll(io.c_str() + at + 6);
  }

 private:
  // How many times the program has gone to sleep (voluntary context
  // switches).
  long long sleeps() const {
    std::string status = readFile("/proc/" + std::to_string(pid_) + "/status");
    std::size_t at = status.find("voluntary_ctxt_switches:");
    return at == std::string::npos ? -1 : std::atoll(status.c_str() + at + 24);
  }

  // Asleep in a call that waits for input (read, poll, select and their
  // variants).
  bool waitingForInput() const {
    std::string stat = readFile("/proc/" + std::to_string(pid_) + "/stat");
    std::size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] != 'S') return false;
    std::string call = readFile("/proc/" + std::to_string(pid_) + "/syscall");
    long number = -1;
    if (std::sscanf(call.c_str(), "%ld", &number) != 1) return false;
    return number == 0 || number == 7 || number == 23 || number == 270 || number == 271;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  ChildInstructions counter_;
  double started_ = 0;
  std::string output_;
  std::size_t bytes_ = 0;
  bool ended_ = false;
  long long sleepsAtSend_ = -1;
};

struct Figures {
  double cpuPerConversionUs = 0, wallPerConversionUs = 0, bytesPerConversion = 0, writesPerUpdate = 0;
  double cpuPerKeyUs = 0, bytesPerKey = 0;
  double instructionsPerConversion = -1, instructionsPerKey = -1;
  double peakResidentMiB = 0;
  bool resultsSeen = true;
};

enum class Kind { Zephalux, Units, Floor };

struct Peer {
  const char* name;
  std::vector<std::string> argv;
  Kind kind;
  bool zephalux = kind == Kind::Zephalux;
};

// The line for conversion i at step 0 (WHAT / have) or 1 (TO / want).
std::string lineOf(const Peer& peer, int i, int step) {
  const Conversion& c = kMix[static_cast<std::size_t>(i) % kMix.size()];
  if (peer.zephalux) return step == 0 ? c.what : c.to;
  return step == 0 ? c.have : c.want;
}

bool showsResult(const Peer& peer, const std::string& output) {
  if (peer.kind == Kind::Floor) return true;
  return peer.zephalux ? output.find("RESULT is:") != std::string::npos : output.find("* ") != std::string::npos;
}

// A session at its first prompt for conversions (Zephalux: past the rate
// dialog).
void toFirstPrompt(const Peer& peer, Session& s) {
  s.settle();
  if (peer.zephalux) {
    s.send("\r");
    s.settle();
  }
  s.takeOutput();
}

// The peers measured in turns of a tenth of the work each, so that a
// machine whose speed changes during the run changes all of their figures
// alike.
std::vector<Figures> measure(const std::vector<const Peer*>& peers, int conversions, int typedConversions) {
  constexpr int kRounds = 10;
  struct Totals {
    long long cpuNs = 0, writes = 0, typedCpuNs = 0, instructions = 0, typedInstructions = 0;
    double seconds = 0;
    std::size_t bytes = 0, typedBytes = 0;
    long keys = 0;
  };
  std::vector<Figures> figures(peers.size());
  std::vector<Totals> totals(peers.size());
  std::vector<std::unique_ptr<Session>> lockStep, typed;
  for (const Peer* peer : peers) {
    lockStep.push_back(std::make_unique<Session>(peer->argv));
    toFirstPrompt(*peer, *lockStep.back());
    typed.push_back(std::make_unique<Session>(peer->argv));
    toFirstPrompt(*peer, *typed.back());
  }
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t p = 0; p < peers.size(); ++p) {
      const Peer& peer = *peers[p];
      Session& s = *lockStep[p];
      Totals& t = totals[p];
      const long long cpu0 = s.cpuNs(), writes0 = s.writeCalls(), instructions0 = s.instructions();
      const std::size_t bytes0 = s.bytes();
      const double t0 = now();
      for (int i = round * conversions / kRounds; i < (round + 1) * conversions / kRounds; ++i) {
        for (int step = 0; step < 2; ++step) {
          s.send(lineOf(peer, i, step) + "\r");
          s.settle();
        }
        std::string out = s.takeOutput();
        if (i < static_cast<int>(kMix.size()) && !showsResult(peer, out)) {
          std::fprintf(stderr, "%s: no result for %s -> %s\n", peer.name, lineOf(peer, i, 0).c_str(),
                       lineOf(peer, i, 1).c_str());
          figures[p].resultsSeen = false;
        }
      }
      t.seconds += now() - t0;
      t.cpuNs += s.cpuNs() - cpu0;
      t.writes += s.writeCalls() - writes0;
      t.instructions += s.instructions() - instructions0;
      t.bytes += s.bytes() - bytes0;
    }
    for (std::size_t p = 0; p < peers.size(); ++p) {
      const Peer& peer = *peers[p];
      Session& s = *typed[p];
      Totals& t = totals[p];
      const long long cpu0 = s.cpuNs(), instructions0 = s.instructions();
      const std::size_t bytes0 = s.bytes();
      for (int i = round * typedConversions / kRounds; i < (round + 1) * typedConversions / kRounds; ++i) {
        for (int step = 0; step < 2; ++step) {
          for (char ch : lineOf(peer, i, step) + "\r") {
            s.send(std::string_view(&ch, 1));
            s.settle();
            ++t.keys;
          }
        }
        s.takeOutput();
      }
      t.typedCpuNs += s.cpuNs() - cpu0;
      t.typedInstructions += s.instructions() - instructions0;
      t.typedBytes += s.bytes() - bytes0;
    }
  }
  for (std::size_t p = 0; p < peers.size(); ++p) {
    Figures& f = figures[p];
    const Totals& t = totals[p];
    f.cpuPerConversionUs = static_cast<double>(t.cpuNs) / 1e3 / conversions;
    f.wallPerConversionUs = t.seconds * 1e6 / conversions;
    f.bytesPerConversion = static_cast<double>(t.bytes) / conversions;
    f.writesPerUpdate = static_cast<double>(t.writes) / (2.0 * conversions);
    f.peakResidentMiB = static_cast<double>(lockStep[p]->peakResidentKiB()) / 1024.0;
    f.cpuPerKeyUs = static_cast<double>(t.typedCpuNs) / 1e3 / static_cast<double>(t.keys);
    f.bytesPerKey = static_cast<double>(t.typedBytes) / static_cast<double>(t.keys);
    if (lockStep[p]->instructions() >= 0) {
      f.instructionsPerConversion = static_cast<double>(t.instructions) / conversions;
      f.instructionsPerKey = static_cast<double>(t.typedInstructions) / static_cast<double>(t.keys);
    }
  }
  return figures;
}

// The middle one of `v` (sorted here), 0 for none.
double median(std::vector<double>& v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Spawn to the first prompt drawn (the program waits for its first key), or
// for a program that only prints, to its end; the median of 41 starts, the
// programs started in turns. `faults`: the page faults a program that waits
// has taken by then (in its last start), -1 for one that ends; `cpuMs`: the
// median of the processor time it has had by then (from the fork: the
// child's set-up, the exec and the program's own start), 0 for one that
// ends. The processor time leaves out the waits for a processor that a
// loaded machine adds to the time.
std::vector<double> startupMs(const std::vector<std::pair<std::vector<std::string>, bool>>& programs,
                              std::vector<long long>& faults, std::vector<double>& cpuMs) {
  std::vector<std::vector<double>> times(programs.size()), cpu(programs.size());
  faults.assign(programs.size(), -1);
  for (int i = 0; i < 41; ++i) {
    for (std::size_t p = 0; p < programs.size(); ++p) {
      Session s(programs[p].first);
      if (programs[p].second) {
        s.settle();
        faults[p] = s.minorFaults();
        cpu[p].push_back(static_cast<double>(s.cpuNs()) / 1e6);
      } else {
        s.finish();
      }
      times[p].push_back((now() - s.started()) * 1e3);
    }
  }
  std::vector<double> medians;
  cpuMs.clear();
  for (std::size_t p = 0; p < programs.size(); ++p) {
    medians.push_back(median(times[p]));
    cpuMs.push_back(median(cpu[p]));
  }
  return medians;
}

// The program's own work for single screens, in a session of its own:
// instructions to the rate dialog drawn; per help page (Enter walking the
// ring); for the first fault trap of the run and for the second (the line
// sent and the trap's message drawn), in instructions and CPU. The traps'
// CPU is the median over several sessions: one sample of a fraction of a
// millisecond moves with every wake of a shared machine.
constexpr int kFaultSessions = 7;

struct ScreenFigures {
  long long startInstructions = -1;
  double instructionsPerHelpPage = -1;
  long long firstFaultInstructions = -1, secondFaultInstructions = -1;
  long long firstFaultPageFaults = -1, secondFaultPageFaults = -1;
  double firstFaultCpuUs = 0, secondFaultCpuUs = 0;
};

// The line that overflows sent, the trap's message drawn, and the key it
// waits for sent: the trap's instructions and CPU.
void faultTrap(Session& s, long long& instructions, double& cpuUs, long long* pageFaults = nullptr) {
  const long long i0 = s.instructions(), c0 = s.cpuNs(), p0 = s.minorFaults();
  s.send("1D400 m\r");
  s.settle();
  instructions = i0 < 0 ? -1 : s.instructions() - i0;
  if (pageFaults != nullptr) *pageFaults = s.minorFaults() - p0;
  cpuUs = static_cast<double>(s.cpuNs() - c0) / 1e3;
  s.send("x");
  s.settle();
}

ScreenFigures measureScreens(const std::string& program) {
  ScreenFigures f;
  std::vector<double> firstCpu, secondCpu;
  for (int session = 1; session < kFaultSessions; ++session) {
    Session t({program});
    t.settle();
    t.send("\r");
    t.settle();
    long long instructions = 0;
    faultTrap(t, instructions, firstCpu.emplace_back());
    faultTrap(t, instructions, secondCpu.emplace_back());
    t.takeOutput();
  }
  Session s({program});
  s.settle();
  f.startInstructions = s.instructions();
  s.send("\r");
  s.settle();
  faultTrap(s, f.firstFaultInstructions, firstCpu.emplace_back(), &f.firstFaultPageFaults);
  faultTrap(s, f.secondFaultInstructions, secondCpu.emplace_back(), &f.secondFaultPageFaults);
  f.firstFaultCpuUs = median(firstCpu);
  f.secondFaultCpuUs = median(secondCpu);
  constexpr int kRoundsOfTheRing = 4, kPages = 15;
  long long helpInstructions = 0;
  for (int round = 0; round < kRoundsOfTheRing; ++round) {
    s.send("HELP\r");
    s.settle();
    const long long i0 = s.instructions();
    for (int page = 1; page < kPages; ++page) {
      s.send("\r");
      s.settle();
    }
    helpInstructions += s.instructions() - i0;
    s.send("x");  // back to the prompt
    s.settle();
  }
  if (f.startInstructions >= 0) {
    f.instructionsPerHelpPage = static_cast<double>(helpInstructions) / (kRoundsOfTheRing * (kPages - 1));
  }
  s.takeOutput();
  return f;
}

// A run with `input` piped into its standard input and its output thrown
// away: seconds from start to end, its instructions, whether it ended well.
struct PipedRun {
  bool ok = false;
  double seconds = 0;
  long long instructions = -1;
};

pid_t plainFork(int*) { return fork(); }

PipedRun runPiped(const std::vector<std::string>& argv, const std::string& input) {
  PipedRun r;
  int in[2];
  if (pipe(in) != 0) return r;
  ChildInstructions counter;
  const double t0 = now();
  const pid_t pid = startCounted(argv, counter, plainFork, nullptr, [&] {
    dup2(in[0], 0);
    close(in[0]);
    close(in[1]);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
  });
  close(in[0]);
  for (std::size_t done = 0; done < input.size();) {
    const ssize_t n = write(in[1], input.data() + done, input.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  close(in[1]);
  int status = 0;
  // The count is read before the child is reaped, while its counter lives.
  siginfo_t info{};
  waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
  r.instructions = counter.count();
  waitpid(pid, &status, 0);
  r.seconds = now() - t0;
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

// Piped conversions of the mix: the program's instructions per conversion
// (a run of n conversions less a run of none), and the time per conversion
// of the program and of GNU units, each the best of three runs. The two
// programs run in turns, so that a machine whose speed changes during the
// runs changes both figures alike.
struct PipedFigures {
  double instructionsPerConversion = -1;
  double usPerConversion = 0, unitsUsPerConversion = 0;
};

PipedFigures measurePiped(const std::string& program, const std::optional<std::string>& units) {
  constexpr int kConversions = 2000;
  std::string lines = "\n", unitsLines;  // the program first answers the rate dialog
  for (int i = 0; i < kConversions; ++i) {
    const Conversion& c = kMix[static_cast<std::size_t>(i) % kMix.size()];
    lines.append(c.what).append("\n").append(c.to).append("\n");
    unitsLines.append(c.have).append("\n").append(c.want).append("\n");
  }
  PipedFigures f;
  const PipedRun none = runPiped({program}, "\n");
  // The best time so far in `seconds`; a failed run makes it -1 for good.
  const auto keepBest = [](double& seconds, const PipedRun& r) {
    if (seconds < 0) return;
    if (!r.ok) {
      seconds = -1;
    } else if (seconds == 0 || r.seconds < seconds) {
      seconds = r.seconds;
    }
  };
  double ours = 0, theirs = 0;
  PipedRun last;
  for (int i = 0; i < 3; ++i) {
    last = runPiped({program}, lines);
    keepBest(ours, last);
    if (units) keepBest(theirs, runPiped({*units, "-q", "-t"}, unitsLines));
  }
  if (ours > 0) f.usPerConversion = ours * 1e6 / kConversions;
  if (theirs > 0) f.unitsUsPerConversion = theirs * 1e6 / kConversions;
  if (none.ok && last.ok && none.instructions >= 0 && last.instructions >= 0) {
    f.instructionsPerConversion = static_cast<double>(last.instructions - none.instructions) / kConversions;
  }
  return f;
}

std::optional<std::string> onPath(const char* name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

void row(const char* what, double ours, std::optional<double> theirs, const char* unit, const char* target) {
  std::printf("  %-44s %10.2f %-3s", what, ours, unit);
  if (theirs) {
    std::printf(" %10.2f %-3s %7.3f", *theirs, unit, *theirs != 0 ? ours / *theirs : 0.0);
  } else {
    std::printf(" %14s %7s", "-", "-");
  }
  std::printf("   %s\n", target);
}

}  // namespace

// The floor of interactive work: a program that waits for input, reads what
// came and writes a few bytes back (a cursor move and a character), with
// nothing else to do. `withPoll` waits in poll() first, as Zephalux does;
// otherwise it blocks in read(), as GNU units does.
int floorProgram(bool withPoll) {
  termios modes{};
  tcgetattr(0, &modes);
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL);
  tcsetattr(0, TCSANOW, &modes);
  if (write(1, "> ", 2) != 2) return 1;
  char buffer[4096];
  while (true) {
    if (withPoll) {
      pollfd p{0, POLLIN, 0};
      poll(&p, 1, -1);
    }
    if (read(0, buffer, sizeof buffer) <= 0) return 0;
    if (write(1, "\x1b[5;10Hx", 9) != 9) return 1;
  }
}

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--floor-poll") == 0) return floorProgram(true);
  if (argc == 2 && std::strcmp(argv[1], "--floor-read") == 0) return floorProgram(false);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [UNITS]\n", argv[0]);
    return 2;
  }
  signal(SIGPIPE, SIG_IGN);
  const int conversions = 1000, typed = 40;
  Peer zephalux{"Zephalux", {argv[1]}, Kind::Zephalux};
  Peer floorPoll{"floor (poll)", {"/proc/self/exe", "--floor-poll"}, Kind::Floor};
  Peer floorRead{"floor (read)", {"/proc/self/exe", "--floor-read"}, Kind::Floor};
  std::optional<std::string> unitsPath = argc >= 3 ? std::optional<std::string>(argv[2]) : onPath("units");
  std::optional<Peer> units;
  if (unitsPath && access(unitsPath->c_str(), X_OK) == 0) {
    units = Peer{"GNU units", {*unitsPath}, Kind::Units};
  } else {
    std::fprintf(stderr, "GNU units not found: its figures are left out\n");
  }

  std::vector<const Peer*> peers = {&zephalux, &floorPoll, &floorRead};
  if (units) peers.push_back(&*units);
  const std::vector<Figures> figures = measure(peers, conversions, typed);
  const Figures& ours = figures[0];
  const Figures& floorPolled = figures[1];
  const Figures& floorBlocked = figures[2];
  std::optional<Figures> theirs;
  if (units) theirs = figures[3];
  // The static program that prints a prompt and waits lies beside this one.
  std::string promptFloor = argv[0];
  promptFloor = promptFloor.substr(0, promptFloor.rfind('/') + 1) + "zx_prompt_floor";
  std::vector<std::pair<std::vector<std::string>, bool>> starting = {
      {{argv[1]}, true}, {{"/bin/echo", "a line"}, false}, {{promptFloor}, true}};
  if (units) starting.push_back({units->argv, true});
  std::vector<long long> startFaults;
  std::vector<double> startCpu;
  const std::vector<double> starts = startupMs(starting, startFaults, startCpu);
  const double ourStart = starts[0];
  const double floorStart = starts[1];
  const double promptStart = starts[2];
  std::optional<double> theirStart;
  if (units) theirStart = starts[3];
  const ScreenFigures screens = measureScreens(argv[1]);
  const PipedFigures piped = measurePiped(argv[1], unitsPath);

  std::printf(
      "\nThe program in an 80x25 pseudo-terminal (TERM=xterm-256color), %d conversions in lock-step,\n"
      "%d typed key by key; GNU units on the same conversions in the same run.\n\n",
      conversions, typed);
  std::printf("  %-44s %14s %14s %7s   %s\n", "", "Zephalux", "GNU units", "ratio", "target");
  auto peer = [&](double Figures::*field) -> std::optional<double> {
    if (!theirs) return std::nullopt;
    return (*theirs).*field;
  };
  row("lock-step: CPU per conversion", ours.cpuPerConversionUs, peer(&Figures::cpuPerConversionUs), "us",
      "ratio <= 0.25");
  row("lock-step: wall time per conversion", ours.wallPerConversionUs, peer(&Figures::wallPerConversionUs), "us", "");
  row("lock-step: bytes to the terminal per conversion", ours.bytesPerConversion, peer(&Figures::bytesPerConversion),
      "B", "<= 450 B");
  row("lock-step: write() calls per update", ours.writesPerUpdate, peer(&Figures::writesPerUpdate), "", "1");
  row("key by key: CPU per key", ours.cpuPerKeyUs, peer(&Figures::cpuPerKeyUs), "us", "ratio <= 0.25");
  row("key by key: bytes to the terminal per key", ours.bytesPerKey, peer(&Figures::bytesPerKey), "B", "");
  row("peak resident memory after the lock-step run", ours.peakResidentMiB, peer(&Figures::peakResidentMiB), "MiB",
      "<= 4 MiB");
  row("start-up: spawn to the first prompt", ourStart, theirStart, "ms", "");
  std::printf("  %-44s %10.2f ms   (Zephalux %+.2f ms; target within 1 ms)\n",
              "start-up: spawn to a line printed (/bin/echo)", floorStart, ourStart - floorStart);
  std::printf(
      "\n  The floor of the kernel's work in this run: a program that only waits, reads a line or a key\n"
      "  and writes 9 bytes back, waiting in poll() as Zephalux does / blocking in read() as GNU units does:\n");
  std::printf("  %-44s %10.2f us / %.2f us\n", "lock-step: CPU per conversion (two lines)",
              floorPolled.cpuPerConversionUs, floorBlocked.cpuPerConversionUs);
  std::printf("  %-44s %10.2f us / %.2f us\n", "key by key: CPU per key", floorPolled.cpuPerKeyUs,
              floorBlocked.cpuPerKeyUs);
  std::printf("  %-44s %10.2f ms\n", "start-up: a static program's prompt (waits)", promptStart);

  // The targets, each figure of this run beside its target.
  const auto counted = [](double instructions) {
    static char text[4][32];
    static int next = 0;
    char* t = text[next++ % 4];
    if (instructions < 0) {
      std::snprintf(t, 32, "not counted");
    } else {
      std::snprintf(t, 32, "%.0f", instructions);
    }
    return t;
  };
  const double keyFloor = std::min(floorPolled.cpuPerKeyUs, floorBlocked.cpuPerKeyUs);
  std::printf("\n  The targets (instructions: the program's own, in user space; times as ratios):\n");
  std::printf("  %-58s %18s   %s\n", "figure", "this run", "target");
  std::printf("  %-58s %17.2fx   %s\n", "CPU per typed key, pty, vs the key floor (blocking read)",
              keyFloor > 0 ? ours.cpuPerKeyUs / keyFloor : 0.0, "<= 1.10x");
  std::printf("  %-58s %18s   %s\n", "instructions per typed key", counted(ours.instructionsPerKey), "<= 2,000");
  std::printf("  %-58s %18s   %s\n", "instructions per lock-step conversion (two updates)",
              counted(ours.instructionsPerConversion), "<= 30,000");
  std::printf("  %-58s %18s   %s\n", "instructions per help page", counted(screens.instructionsPerHelpPage),
              "<= 80,000");
  std::printf("  %-58s %18s   %s\n", "instructions per piped conversion", counted(piped.instructionsPerConversion),
              "<= 14,000");
  if (piped.unitsUsPerConversion > 0 && piped.usPerConversion > 0) {
    std::printf("  %-58s %17.1fx   %s\n", "piped: times faster than GNU units per conversion",
                piped.unitsUsPerConversion / piped.usPerConversion, ">= 8x");
    std::printf("  %-58s %8.2f / %.2f us\n", "  (piped: Zephalux / GNU units per conversion, best of 3)",
                piped.usPerConversion, piped.unitsUsPerConversion);
  }
  std::printf("  %-58s %+15.2f ms   %s\n", "start-up to the rate dialog, above the static prompt floor",
              ourStart - promptStart, "<= +0.10 ms");
  std::printf("  %-58s %18s\n", "  (instructions to the rate dialog)", counted(static_cast<double>(screens.startInstructions)));
  std::printf("  %-58s %8lld / %lld\n", "  (page faults from the fork: rate dialog / floor prompt)", startFaults[0],
              startFaults[2]);
  std::printf("  %-58s %8.3f / %.3f ms (%+.3f)\n", "  (CPU from the fork, medians: rate dialog / floor prompt)",
              startCpu[0], startCpu[2], startCpu[0] - startCpu[2]);
  std::printf("  %-58s %15.3f ms   %s\n", "first fault trap, CPU", screens.firstFaultCpuUs / 1e3, "<= 0.1 ms");
  std::printf("  %-58s %8.3f / %.3f ms\n", "  (CPU of the first / the second fault trap, medians)",
              screens.firstFaultCpuUs / 1e3, screens.secondFaultCpuUs / 1e3);
  std::printf("  %-58s %15.3f ms\n", "  (the floor of the one wake a trap takes: CPU per key)", keyFloor / 1e3);
  std::printf("  %-58s %8s / %s\n", "  (instructions of the first / the second fault trap)",
              counted(static_cast<double>(screens.firstFaultInstructions)),
              counted(static_cast<double>(screens.secondFaultInstructions)));
  std::printf("  %-58s %8lld / %lld\n", "  (page faults of the first / the second fault trap)", screens.firstFaultPageFaults,
              screens.secondFaultPageFaults);
  std::printf("  %-58s %16.1f B   %s\n", "bytes per lock-step conversion", ours.bytesPerConversion, "<= 400 B");
  std::printf("  %-58s %16.1f B   %s\n", "bytes per typed key", ours.bytesPerKey, "<= 15 B");
  std::printf("  %-58s %14.2f MiB   %s\n", "peak memory", ours.peakResidentMiB, "<= 1.5 MiB");
  if (!ours.resultsSeen || (theirs && !theirs->resultsSeen)) {
    std::fprintf(stderr, "some conversions showed no result\n");
    return 1;
  }
  return 0;
}
