// The whole program under libFuzzer: the input bytes become keys, and the
// program runs on the scripted console from the title screen until the keys
// run out or the exit path ends it. After every run the screen model must be
// intact and the run must have ended one of those two ways; a run that took
// the exit path must leave exactly the closing screen on the display.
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

#include "console/fault.h"
#include "cycle/run_state.h"
#include "cycle/steps.h"
#include "help/help.h"

namespace {

// Byte to key: a few bytes stand for the keys a user presses most besides
// characters, so short inputs reach every prompt and the help ring.
// `ends`, when given, receives for each key the offset just past its bytes.
std::vector<zx::Key> keysFromBytes(const std::uint8_t* data, std::size_t size,
                                   std::vector<std::size_t>* ends = nullptr) {
  std::vector<zx::Key> keys;
  keys.reserve(size);
  for (std::size_t i = 0; i < size; ++i) {
    std::uint8_t b = data[i];
    switch (b) {
      case 0x0A:
      case 0x0D: keys.push_back(zx::kEnterKey); break;
      case 0x1B: keys.push_back(zx::kEscKey); break;
      case 0x7F: keys.push_back(zx::kBackspaceKey); break;
      case 0x00:
        if (i + 1 < size) {
          keys.push_back(zx::specialKey(data[++i]));
        } else {
          keys.push_back(zx::Key(1, '\0'));
        }
        break;
      default: keys.push_back(zx::Key(1, static_cast<char>(b)));
    }
    if (ends) ends->push_back(i + 1);
  }
  return keys;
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
};

// Every member of a Session is restored from AfterStartUp (the console and
// the questions asked on it belong to the run itself); a new member must be
// added there too.
struct SessionMembers {
  zx::Console* console;
  zx::ConsoleQuestions questions;
  zx::RunState run;
  zx::ConversionState conversion;
  zx::UnitCatalogue catalogue;
};
static_assert(sizeof(SessionMembers) == sizeof(zx::Session), "keep AfterStartUp in step with Session");

// The state after start-up, by the bytes of the dialog keys that led to it.
using StartUpCache = std::unordered_map<std::string, AfterStartUp>;
constexpr std::size_t kCacheLimit = 512;
constexpr std::size_t kFullRunEvery = 64;

// The cached dialog keys this input begins with. They end in the Enter that
// closed the dialog, so only prefixes ending in an Enter byte are looked up.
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
    if (const auto* hit = cachedStart(cache, data, size)) {
      const AfterStartUp& a = hit->second;
      screen = a.screen;
      session.run = a.run;
      session.conversion = a.conversion;
      session.catalogue = a.catalogue;
      first = a.next;
      fromCache = true;
      const std::size_t used = hit->first.size();
      keys.reset(keysFromBytes(data + used, size - used));
    } else {
      std::vector<std::size_t> ends;
      std::vector<zx::Key> all = keysFromBytes(data, size, &ends);
      const std::size_t count = all.size();
      keys.reset(std::move(all));
      first = zx::startUp(session);
      const std::size_t consumed = count - keys.remaining();
      if (consumed > 0) {
        if (cache.size() >= kCacheLimit) cache.clear();
        cache.emplace(std::string(reinterpret_cast<const char*>(data), ends[consumed - 1]),
                      AfterStartUp{screen, session.run, session.conversion, session.catalogue, first});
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
