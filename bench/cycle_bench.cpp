// Whole conversion cycles on the scripted console: the WHAT line, the TO
// line and the result block, as a user types them.
#include <benchmark/benchmark.h>

#include "cycle/run_state.h"
#include "cycle/steps.h"

namespace zx {
namespace {

void BM_ConversionCycle(benchmark::State& state) {
  Screen screen;
  ScriptedKeyboard keys;
  Console console(screen, keys);
  Session session(console);
  keys.add("<Enter>");
  Step step = startUp(session);
  keys.reset(ScriptedKeyboard::parseScript("62 MILES PER HOUR<Enter>km per hour<Enter>"));
  for (auto _ : state) {
    keys.rewind();
    // One cycle: from CycleStart through the WHAT and TO lines to the result.
    do {
      step = runStep(session, step);
    } while (step != Step::CycleStart);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConversionCycle);


}  // namespace
}  // namespace zx
