// What the terminal backend sends: the bytes for the full first screen, for
// one typed character after it, and for one whole conversion cycle with the
// screen presented at every key as the real program does. The terminal is
// xterm-256color at 80x25, writing to a scratch file whose size is the count.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "screen/console.h"
#include "screen/scripted_keyboard.h"
#include "numbers/fault.h"
#include "terminal/terminal.h"
#include "cycle/run_state.h"
#include "cycle/steps.h"

namespace zx {
namespace {

// Presents the screen at every key, then takes the key from a script: the
// terminal's own waitKey without the terminal's input.
class PresentingKeyboard : public Backend {
 public:
  PresentingKeyboard(Terminal& terminal, ScriptedKeyboard& keys) : terminal_(terminal), keys_(keys) {}
  Key waitKey(const Screen& screen) override {
    if (presenting) terminal_.present(screen);
    return keys_.waitKey(screen);
  }
  bool presenting = false;

 private:
  Terminal& terminal_;
  ScriptedKeyboard& keys_;
};

// A run on a terminal that writes to a scratch file, brought to the first
// CONVERT WHAT? prompt (drawn into the model, not yet presented).
struct BenchRun {
  std::FILE* out = std::tmpfile();
  std::FILE* in = std::fopen("/dev/null", "r");
  std::unique_ptr<Terminal> terminal;
  Screen screen;
  ScriptedKeyboard keys;
  std::unique_ptr<PresentingKeyboard> keyboard;
  std::unique_ptr<Console> console;
  std::unique_ptr<Session> session;
  Step step = Step::CycleStart;

  BenchRun() {
    TerminalSetup setup;
    setup.out = out;
    setup.in = in;
    setup.termType = "xterm-256color";
    setup.catchSignals = false;
    setup.fixedSize = std::make_pair(kRows, kColumns);
    terminal = std::make_unique<Terminal>(setup);
    keyboard = std::make_unique<PresentingKeyboard>(*terminal, keys);
    console = std::make_unique<Console>(screen, *keyboard);
    session = std::make_unique<Session>(*console);
    keys.add("<Enter>");  // the default exchange rate
    step = startUp(*session);
    while (step != Step::WhatRead) step = runStep(*session, step);
  }
  ~BenchRun() {
    session.reset();
    terminal.reset();
    std::fclose(in);
    std::fclose(out);
  }

  long sent() {
    std::fflush(out);
    struct stat st {};
    fstat(fileno(out), &st);
    return static_cast<long>(st.st_size);
  }

  // Types the script with the screen presented at every key, until the keys
  // run out (the last wait presents what they left on the screen).
  void type(std::string_view script) {
    keys.reset(ScriptedKeyboard::parseScript(script));
    keyboard->presenting = true;
    try {
      while (true) step = runStep(*session, step);
    } catch (const RunEnded&) {
    }
  }
};

void BM_FirstScreenBytes(benchmark::State& state) {
  long bytes = 0;
  for (auto _ : state) {
    BenchRun run;
    run.terminal->present(run.screen);
    bytes = run.sent();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FirstScreenBytes)->Unit(benchmark::kMicrosecond);

// The bytes sent while `script` is typed at the first CONVERT WHAT? prompt,
// the screen presented at each key as the real program does.
long bytesForTyping(benchmark::State& state, std::string_view script) {
  long bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    BenchRun run;
    run.terminal->present(run.screen);
    long before = run.sent();
    state.ResumeTiming();
    run.type(script);
    bytes = run.sent() - before;
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  return bytes;
}

void BM_TypedCharacterBytes(benchmark::State& state) { bytesForTyping(state, "6"); }
BENCHMARK(BM_TypedCharacterBytes)->Unit(benchmark::kMicrosecond);

void BM_ConversionCycleBytes(benchmark::State& state) {
  constexpr std::string_view kScript = "62 MILES PER HOUR<Enter>km per hour<Enter>";
  const long bytes = bytesForTyping(state, kScript);
  double keys = static_cast<double>(ScriptedKeyboard::parseScript(kScript).size());
  state.counters["bytes_per_key"] = static_cast<double>(bytes) / keys;
}
BENCHMARK(BM_ConversionCycleBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zx
