// Whole conversion cycles on the scripted console: the WHAT line, the TO
// line and the result block, as a user types them. Where the processor's
// counters can be read, the instructions of one cycle are counted too.
#include <benchmark/benchmark.h>

#include "instruction_counter.h"

#include "cycle/run_state.h"
#include "screen/scripted_keyboard.h"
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
  bench::InstructionCounter counter;
  counter.start();
  for (auto _ : state) {
    keys.rewind();
    // One cycle: from CycleStart through the WHAT and TO lines to the result.
    do {
      step = runStep(session, step);
    } while (step != Step::CycleStart);
  }
  const std::uint64_t instructions = counter.stop();
  state.SetItemsProcessed(state.iterations());
  if (counter.available()) {
    state.counters["instructions_per_cycle"] =
        static_cast<double>(instructions) / static_cast<double>(state.iterations());
  }
}
BENCHMARK(BM_ConversionCycle);

}  // namespace
}  // namespace zx
