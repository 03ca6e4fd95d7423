// The time from start to the first CONVERT WHAT? prompt on the scripted
// console with the default exchange rate: title screen, rate dialog,
// catalogue load and the first mode line, status bar and prompt. The run
// ends when the keys run out at the WHAT prompt.
#include <benchmark/benchmark.h>

#include "screen/console.h"
#include "screen/scripted_keyboard.h"
#include "numbers/fault.h"
#include "cycle/run_state.h"
#include "cycle/steps.h"

namespace zx {
namespace {

void BM_StartToFirstPrompt(benchmark::State& state) {
  for (auto _ : state) {
    Screen screen;
    ScriptedKeyboard keys = ScriptedKeyboard::fromScript("<Enter>");
    Console console(screen, keys);
    Session session(console);
    try {
      runProgram(session);
    } catch (const RunEnded&) {
    }
    benchmark::DoNotOptimize(screen);
  }
}
BENCHMARK(BM_StartToFirstPrompt)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zx
