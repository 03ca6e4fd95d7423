// The whole program under libFuzzer: the input bytes are what a terminal
// sends, the real key decoder turns them into keys, and the program runs on
// the scripted console from the title screen until the keys run out or the
// exit path ends it. After every run the screen model must be intact and the
// run must have ended one of those two ways; a run that took the exit path
// must leave exactly the closing screen on the display.
//
// Start-up reads keys only in the rate dialog and then loads the catalogue,
// which is most of a short run's time. What start-up leaves (screen, run
// state, catalogue, next step) depends only on the dialog's keys, so it is
// kept per run of dialog keys: an input that begins with keys seen before
// starts from that state and runs its cycles for real.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "numbers/fault.h"
#include "keys/key_decoder.h"
#include "screen/scripted_keyboard.h"
#include "cycle/run_state.h"
#include "cycle/steps.h"
#include "help/help.h"

namespace {

// The input is what the terminal sends, read by the program's own key
// decoder. Two bytes that are never UTF-8 and that the decoder treats like
// any other such byte stand for the timing of a real terminal: 0xFF ends a
// read (a sequence split there must still come together), 0xFE ends a read
// after which the wait for the rest of a sequence runs out. The input ends
// like a read after which no more bytes come.
constexpr std::uint8_t kEndOfRead = 0xFF;
constexpr std::uint8_t kWaitRunsOut = 0xFE;

struct DecodedInput {
  std::vector<zx::Key> keys;
  // For each key the offset just past the byte that completed it; a key
  // that only the final wait completed has none (SIZE_MAX).
  std::vector<std::size_t> ends;
};

DecodedInput keysFromBytes(const std::uint8_t* data, std::size_t size) {
  DecodedInput in;
  in.keys.reserve(size);
  zx::KeyDecoder decoder;
  auto completedAt = [&in](std::size_t end) { in.ends.resize(in.keys.size(), end); };
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == kEndOfRead || data[i] == kWaitRunsOut) {
      decoder.endOfRead();
      if (data[i] == kWaitRunsOut) decoder.flush(in.keys);
    } else {
      decoder.feed(data[i], in.keys);
    }
    completedAt(i + 1);
  }
  decoder.endOfRead();
  decoder.flush(in.keys);
  completedAt(SIZE_MAX);
  return in;
}

// The scripted keys, watching for a fault trap that catches the run for
// good: the trap waits for a key and starts a new cycle, so a fault that
// comes back before the cycle asks for anything else would swallow every
// key from then on, and the user could never leave it.
class WatchedKeys : public zx::ScriptedKeyboard {
 public:
  zx::Key waitKey(const zx::Screen& screen) override {
    trapsInARow_ = trapWaiting(screen) ? trapsInARow_ + 1 : 0;
    if (trapsInARow_ > kMaxTrapsInARow) std::abort();
    return ScriptedKeyboard::waitKey(screen);
  }

 private:
  static constexpr int kMaxTrapsInARow = 4;

  // The trap's second line stands directly above the cursor.
  static bool trapWaiting(const zx::Screen& screen) {
    constexpr std::string_view kTrapLine = "Please, press any key to restart";
    const int r = screen.cursor.row - 1;
    if (r < 1 || screen.cursor.column != 1) return false;
    const zx::ScreenRow& row = screen.row(r);
    for (std::size_t i = 0; i < kTrapLine.size(); ++i) {
      if (row[i].ch != static_cast<unsigned char>(kTrapLine[i])) return false;
    }
    return row[kTrapLine.size()].ch == ' ';
  }

  int trapsInARow_ = 0;
};

// What start-up leaves for the cycles.
struct AfterStartUp {
  zx::Screen screen;
  zx::RunState run;
  zx::ConversionState conversion;
  zx::UnitCatalogue catalogue;
  zx::Step next = zx::Step::CycleStart;
  std::size_t keysUsed = 0;  // the dialog's keys
};

// Every member of a Session is restored from AfterStartUp (the console and
// the questions asked on it belong to the run itself, and the unit words
// read the session's own catalogue); a new member must be added there too.
struct SessionMembers {
  zx::Console* console;
  zx::ConsoleQuestions questions;
  zx::RunState run;
  zx::ConversionState conversion;
  zx::UnitCatalogue catalogue;
  zx::UnitWords unitWords;
};
static_assert(sizeof(SessionMembers) == sizeof(zx::Session), "keep AfterStartUp in step with Session");

// The state after start-up, by the bytes of the dialog keys that led to it.
using StartUpCache = std::unordered_map<std::string, AfterStartUp>;
constexpr std::size_t kCacheLimit = 512;
constexpr std::size_t kFullRunEvery = 64;

// The cached dialog keys this input begins with. They mostly end in the CR
// or LF of the Enter that closed the dialog, so only prefixes ending in such
// a byte are looked up (a miss only costs a start-up).
const std::pair<const std::string, AfterStartUp>* cachedStart(const StartUpCache& cache, const std::uint8_t* data,
                                                              std::size_t size) {
  int enters = 0;
  for (std::size_t i = 0; i < size && enters < 16; ++i) {
    if (data[i] != 0x0D && data[i] != 0x0A) continue;
    ++enters;
    auto it = cache.find(std::string(reinterpret_cast<const char*>(data), i + 1));
    if (it != cache.end()) return &*it;
  }
  return nullptr;
}

// The screen the exit path leaves: the closing screen in the run's colours.
zx::Screen closingScreen() {
  zx::Screen screen;
  zx::ScriptedKeyboard noKeys;
  zx::Console console(screen, noKeys);
  console.setColour(14, 1);
  console.clearScreen();
  zx::showClosingScreen(console);
  return screen;
}

bool sameCells(const zx::Screen& a, const zx::Screen& b) {
  for (int r = 1; r <= zx::kRows; ++r) {
    if (a.row(r) != b.row(r)) return false;
  }
  return true;
}

// 25 rows of 80 cells are the model's shape; what can go wrong is the
// cursor leaving the grid and colours outside the PC's ranges.
bool intact(const zx::Screen& screen) {
  const zx::Cursor& c = screen.cursor;
  bool ok = c.row >= 1 && c.row <= zx::kRows && c.column >= 1 && c.column <= zx::kColumns && c.startLine >= 0 &&
            c.startLine <= 31 && c.stopLine >= 0 && c.stopLine <= 31 && screen.fg <= 31 && screen.bg <= 15;
  for (int r = 1; r <= zx::kRows; ++r) {
    for (const zx::Cell& cell : screen.row(r)) ok = ok && cell.fg <= 31 && cell.bg <= 15;
  }
  return ok;
}

// How one input's run ended, and the screen it left.
struct Outcome {
  zx::Screen screen;
  bool ended = false;   // by running out of keys or by the exit path
  bool exited = false;  // by the exit path
};

// Runs the program on the input's keys, starting from the cached state when
// the input begins with dialog keys seen before.
Outcome runInput(const std::uint8_t* data, std::size_t size, StartUpCache& cache, bool& fromCache) {
  Outcome out;
  fromCache = false;
  zx::Screen& screen = out.screen;
  WatchedKeys keys;
  zx::Console console(screen, keys);
  zx::Session session(console);
  try {
    zx::Step first;
    DecodedInput in = keysFromBytes(data, size);
    if (const auto* hit = cachedStart(cache, data, size)) {
      const AfterStartUp& a = hit->second;
      screen = a.screen;
      session.run = a.run;
      session.conversion = a.conversion;
      session.catalogue = a.catalogue;
      first = a.next;
      fromCache = true;
      // The same bytes before the cached prefix's end gave the same keys.
      in.keys.erase(in.keys.begin(), in.keys.begin() + static_cast<std::ptrdiff_t>(a.keysUsed));
      keys.reset(std::move(in.keys));
    } else {
      const std::size_t count = in.keys.size();
      keys.reset(std::move(in.keys));
      first = zx::startUp(session);
      const std::size_t consumed = count - keys.remaining();
      if (consumed > 0 && in.ends[consumed - 1] != SIZE_MAX) {
        if (cache.size() >= kCacheLimit) cache.clear();
        cache.emplace(std::string(reinterpret_cast<const char*>(data), in.ends[consumed - 1]),
                      AfterStartUp{screen, session.run, session.conversion, session.catalogue, first, consumed});
      }
    }
    zx::runCycles(session, first);
    out.exited = out.ended = true;
  } catch (const zx::RunEnded& e) {
    out.ended = (e.reason == zx::RunEnded::Reason::KeysExhausted);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const zx::Screen kClosing = closingScreen();
  static StartUpCache cache;
  static std::size_t cacheHits = 0;
  bool fromCache = false;
  const Outcome run = runInput(data, size, cache, fromCache);
  if (!run.ended || !intact(run.screen)) std::abort();
  if (run.exited && !sameCells(run.screen, kClosing)) std::abort();
  // Now and then a run that started from the cache is run again in full:
  // both must end alike, or the cache no longer stands for start-up.
  if (fromCache && ++cacheHits % kFullRunEvery == 0) {
    StartUpCache none;
    bool unused = false;
    const Outcome full = runInput(data, size, none, unused);
    if (full.ended != run.ended || full.exited != run.exited || !sameCells(full.screen, run.screen) ||
        !(full.screen.cursor == run.screen.cursor)) {
      std::abort();
    }
  }
  return 0;
}
