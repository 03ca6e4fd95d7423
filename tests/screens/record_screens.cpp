// Records every screen the program shows at every wait for a key, so that
// two builds of the program can be compared: the same sessions run through
// each, and a change that means to change nothing must leave every record
// as it was (compare_screens.sh does the comparing).
//
//   zx_record_screens [--full] [--only NAME] FILE...
//       sessions in the fuzzer's form: the bytes a terminal sends, read by
//       the program's key decoder (0xFF ends a read, 0xFE ends one after
//       which the wait for the rest of a sequence runs out)
//   zx_record_screens [--full] [--only NAME] --generate COUNT SEED
//       COUNT sessions made up from the words of both prompts, units,
//       numbers, questions' answers, help keys and editing keys
//
// Each wait for a key gives one line: the session, the wait's number and a
// hash of the screen (every cell's character and colours, the cursor's
// place, visibility and shape). So does each announcement of rows leaving
// the screen (a scroll, a clear), and the way the session ended. With
// --full the screen itself is written instead of its hash: the rows as
// UTF-8, each row's foreground and background colours as letters, and the
// cursor. --only keeps to the session of that name.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "cycle/run_state.h"
#include "cycle/steps.h"
#include "keys/key_decoder.h"
#include "numbers/fault.h"
#include "screen/console.h"
#include "screen/scripted_keyboard.h"

namespace {

// What one session is recorded as, line by line.
class Record {
 public:
  Record(std::string name, bool full) : name_(std::move(name)), full_(full) {}

  void screen(std::string_view event, const zx::Screen& s) {
    ++events_;
    if (full_) {
      std::printf("== %s %zu %.*s\n", name_.c_str(), events_, static_cast<int>(event.size()), event.data());
      for (int r = 1; r <= zx::kRows; ++r) std::printf("%2d|%s|\n", r, s.rowText(r).c_str());
      for (int r = 1; r <= zx::kRows; ++r) {
        std::string colours;
        for (const zx::Cell& cell : s.row(r)) {
          colours += colourLetter(cell.fg);
          colours += colourLetter(cell.bg);
        }
        std::printf("%2d:%s\n", r, colours.c_str());
      }
      const zx::Cursor& c = s.cursor;
      std::printf("cursor %d %d %s %d-%d\n", c.row, c.column, c.visible ? "shown" : "hidden", c.startLine, c.stopLine);
      return;
    }
    std::uint64_t h = 14695981039346656037ull;
    auto add = [&h](std::uint64_t v) {
      h ^= v;
      h *= 1099511628211ull;
    };
    for (int r = 1; r <= zx::kRows; ++r) {
      for (const zx::Cell& cell : s.row(r)) add(cell.ch | (cell.fg << 8) | (cell.bg << 16));
    }
    const zx::Cursor& c = s.cursor;
    add(static_cast<std::uint64_t>(c.row) << 32 | static_cast<std::uint32_t>(c.column));
    add(static_cast<std::uint64_t>(c.visible) << 40 | static_cast<std::uint64_t>(c.startLine) << 8 |
        static_cast<std::uint64_t>(c.stopLine));
    std::printf("%s %zu %.*s %016llx\n", name_.c_str(), events_, static_cast<int>(event.size()), event.data(),
                static_cast<unsigned long long>(h));
  }

  void ending(std::string_view how) {
    std::printf("%s end %.*s\n", name_.c_str(), static_cast<int>(how.size()), how.data());
  }

 private:
  static char colourLetter(int colour) { return "0123456789ABCDEFghijklmnopqrstuv"[colour & 31]; }

  std::string name_;
  bool full_;
  std::size_t events_ = 0;
};

// The scripted keys, recording the screen at every wait and at every
// announcement of rows leaving it.
class RecordingKeys : public zx::ScriptedKeyboard {
 public:
  RecordingKeys(std::vector<zx::Key> keys, Record& record) : ScriptedKeyboard(std::move(keys)), record_(record) {}

  zx::Key waitKey(const zx::Screen& screen) override {
    record_.screen("wait", screen);
    return ScriptedKeyboard::waitKey(screen);
  }
  void scrolling(const zx::Screen& screen) override { record_.screen("scroll", screen); }
  void clearing(const zx::Screen& screen) override { record_.screen("clear", screen); }

 private:
  Record& record_;
};

void runSession(const std::string& name, std::vector<zx::Key> keys, bool full) {
  Record record(name, full);
  zx::Screen screen;
  RecordingKeys backend(std::move(keys), record);
  zx::Console console(screen, backend);
  zx::Session session(console);
  try {
    zx::runProgram(session);
    record.screen("exit", screen);
    record.ending("exit path");
  } catch (const zx::RunEnded& e) {
    record.ending(e.reason == zx::RunEnded::Reason::KeysExhausted ? "keys ran out" : "run ended");
  } catch (const zx::Fault&) {
    record.ending("fault outside the cycle");
  }
}

// The keys of a session in the fuzzer's byte form.
std::vector<zx::Key> keysFromBytes(const std::string& bytes) {
  std::vector<zx::Key> keys;
  zx::KeyDecoder decoder;
  for (const char b : bytes) {
    const auto byte = static_cast<unsigned char>(b);
    if (byte == 0xFF || byte == 0xFE) {
      decoder.endOfRead();
      if (byte == 0xFE) decoder.flush(keys);
    } else {
      decoder.feed(static_cast<std::uint8_t>(byte), keys);
    }
  }
  decoder.endOfRead();
  decoder.flush(keys);
  return keys;
}

// Made-up sessions, the same for the same seed on every build.
class SessionMaker {
 public:
  explicit SessionMaker(std::uint64_t seed) : state_(seed) {}

  // A key script (see ScriptedKeyboard::parseScript).
  std::string session() {
    std::string s = pick(kRateAnswers);
    const int cycles = 1 + below(12);
    for (int i = 0; i < cycles; ++i) {
      // Mostly a target of the same kinds as the quantity, so that many
      // conversions get as far as their result.
      const std::vector<int> kinds = someKinds();
      s += whatLine(kinds);
      s += toLine(chance(3) ? someKinds() : kinds);
    }
    if (chance(4)) s += "/<Enter>";
    return s;
  }

 private:
  static constexpr std::string_view kRateAnswers[] = {
      "<Enter>", "<Enter>", "<Enter>", "<Enter>", "<Enter>", "<Enter>", "1.5<Enter>",
      "2<Enter>", "0<Enter>", "x<Enter>1<Enter>", "0.7<Enter>", "<Esc><Enter>"};
  static constexpr std::string_view kNumbers[] = {
      "1",    "2",      "0.5",    "62",    "2.5",     "100",       "1000",         "1e20", "1D4",
      "2.5d-2", "0",    "1/3",    "(6+(5*4))", "[2*(3+4)]", "1D400",  "2.4995",  "2.5001", "0.999",
      "7\\2", "5.12345", "1e-310", "3.8",  "12345.6789", "1.0999", "2344.5777777777777", "{1/0}", "(2+3]",
      "0.001", "1e-14", "123456789012345", "9", "1.5", "10^400", "1D-300", "99.5", ".5"};
  // Units by what they measure, so that a target can be made to fit.
  static constexpr std::string_view kDistances[] = {
      "m",   "metre", "metres", "meters", "km",     "mile",     "miles",  "mi",     "ft",      "foot",
      "feet", "in",   "ins",    "inch",   "inches", "yd",       "yards",  "mm",     "um",      "nm",
      "au",  "lightyear", "parsec", "fathom", "cable", "league", "caliber", "chain", "chains", "xyz"};
  static constexpr std::string_view kTimes[] = {"hour", "hours", "hr",      "h",   "s",    "sec",  "second",
                                                "seconds", "millisecond", "ms", "day", "days", "wk", "week",
                                                "weeks",   "century", "centuries", "CENTURY", "Month", "yr"};
  static constexpr std::string_view kMasses[] = {"g",  "gram", "grams", "kg",    "KILO_GRAMS", "lb", "lbs",
                                                 "pound", "pounds", "ounce", "oz", "tons", "ton", "gamma"};
  static constexpr std::string_view kVolumes[] = {"gal", "US_GAL", "litre", "liter", "l", "cc", "ccs", "pk",
                                                  "peck", "pecks", "acre", "acres", "hectare", "Stokes"};
  static constexpr std::string_view kMoney[] = {"$", "US_$", "CAN_$", "OtherCurrency", "OTHERCURRENCYS", "|",
                                                "US_|", "OC"};
  static constexpr std::string_view kOthers[] = {
      "hz",      "Hertz",  "radian", "radians", "rad",  "N",     "newton", "J",         "joule",  "W",
      "watt",    "watts",  "btu",    "calorie", "cal",  "mph",   "knot",   "knots",     "faraday", "pa",
      "psi",     "atm",    "bar",    "lambda",  "S",    "C",     "PER",    "per",       "therm",  "HorsePower",
      "amp",     "volt",   "ohm",    "steradian", "mole", "candela", "lumen", "becquerel", "curie", "gauss"};
  struct Kind {
    const std::string_view* units;
    int count;
  };
  static constexpr Kind kKinds[] = {{kDistances, std::size(kDistances)}, {kTimes, std::size(kTimes)},
                                    {kMasses, std::size(kMasses)},       {kVolumes, std::size(kVolumes)},
                                    {kMoney, std::size(kMoney)},         {kOthers, std::size(kOthers)}};
  static constexpr std::string_view kPrefixes[] = {"kilo", "k", "milli", "mi", "u", "micro", "centi", "c",
                                                   "Mega", "ma", "nano", "da", "Deci", "giga", "e", "pe"};
  static constexpr std::string_view kPowers[] = {"^2", "^3", "^-1", "^0", "^x", "^-2", "^40000", "^1"};
  static constexpr std::string_view kScales[] = {" C", " F", " K", " R", " celsius", " FAHRENHEIT", " c", " k"};
  static constexpr std::string_view kWhatKeywords[] = {"'", "=", "",  "X", "R", "A",  "ANS", "B",  "V", "CL",
                                                       "?E", "?1", "?2", "?3", "?4", "?5", "?",  "HELP", "b", "v"};
  static constexpr std::string_view kToKeywords[] = {"'", "=", "", "B", "V", "CL", "?E", "?2", "+m", "2 m",
                                                     "-m", "? miles per day", "?3", "v", "b"};
  static constexpr std::string_view kAnswers[] = {"1", "2", "3", "<Enter>", "x", "<F1>", "4"};
  static constexpr std::string_view kEdits[] = {"<BS>", "<Esc>", "<Left>", "<Up>", "<F1>", "€", "<Tab>"};

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  bool chance(int oneIn) { return below(oneIn) == 0; }
  template <std::size_t N>
  std::string pick(const std::string_view (&words)[N]) {
    return std::string(words[below(static_cast<int>(N))]);
  }

  // A word in its own case, upper case or lower case.
  std::string cased(std::string word) {
    const int c = below(4);
    for (char& ch : word) {
      if (c == 1 && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
      if (c == 2 && ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
    }
    return word;
  }

  std::string term(int kind) {
    std::string t;
    if (chance(4)) t += pick(kPrefixes);
    if (chance(12)) t += pick(kPrefixes);
    t += kKinds[kind].units[below(kKinds[kind].count)];
    if (chance(6)) t += pick(kPowers);
    return cased(t);
  }

  // A unit specification of the kinds of its terms (a negative kind: PER).
  std::string unitSpecification(const std::vector<int>& kinds) {
    std::string s;
    for (const int kind : kinds) {
      if (kind < 0) {
        s += " PER";
        continue;
      }
      if (!s.empty()) s += ' ';
      s += term(kind);
    }
    if (chance(20)) s += " ";
    return s[0] == ' ' ? s.substr(1) : s;
  }

  std::vector<int> someKinds() {
    std::vector<int> kinds{below(static_cast<int>(std::size(kKinds)))};
    const int more = below(3);
    for (int i = 0; i < more; ++i) {
      if (chance(2)) kinds.push_back(-1);
      kinds.push_back(below(static_cast<int>(std::size(kKinds))));
    }
    return kinds;
  }

  // Typing that is edited on the way sometimes; the answers to the
  // questions the line may ask, and keys for help pages.
  std::string typed(const std::string& line) {
    std::string s;
    if (chance(15)) s += "zz" + pick(kEdits);
    s += line;
    if (chance(25)) s += pick(kEdits);
    s += "<Enter>";
    const bool asks = line.find("araday") != std::string::npos || line.find("amma") != std::string::npos ||
                      line.find("hain") != std::string::npos || line.find("ARADAY") != std::string::npos ||
                      line.find("AMMA") != std::string::npos || line.find("HAIN") != std::string::npos;
    if (asks) s += pick(kAnswers);
    if (!line.empty() && line[0] == '?' && line.size() <= (line.size() > 1 && line[1] == ' ' ? 3u : 2u)) {
      const int pages = below(4);
      for (int i = 0; i < pages; ++i) s += "<Enter>";
      s += chance(2) ? "x" : "<Esc>";
    }
    if (line == "HELP") s += "x";
    return s;
  }

  std::string whatLine(const std::vector<int>& kinds) {
    const int form = below(20);
    if (form < 12) return typed(pick(kNumbers) + (chance(30) ? "" : " ") + unitSpecification(kinds));
    if (form < 14) return typed(pick(kNumbers) + pick(kScales));
    if (form == 14) return typed("-" + pick(kNumbers) + pick(kScales));
    if (form == 15) return typed("? " + unitSpecification(kinds));
    if (form == 16) return typed("-" + pick(kNumbers) + " " + unitSpecification(kinds));
    return typed(pick(kWhatKeywords));
  }

  std::string toLine(const std::vector<int>& kinds) {
    if (below(8) == 0) return typed(pick(kToKeywords));
    return typed(unitSpecification(kinds));
  }

  std::uint64_t state_;
};

bool readFile(const char* path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

int usage() {
  std::fprintf(stderr,
               "usage: zx_record_screens [--full] [--only NAME] FILE...\n"
               "       zx_record_screens [--full] [--only NAME] --generate COUNT SEED\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool full = false;
  std::string only;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--full") {
      full = true;
    } else if (arg == "--only" && i + 1 < argc) {
      only = argv[++i];
    } else {
      break;
    }
  }
  if (i >= argc) return usage();
  if (std::string_view(argv[i]) == "--generate") {
    if (i + 2 >= argc) return usage();
    const long count = std::strtol(argv[i + 1], nullptr, 10);
    SessionMaker maker(std::strtoull(argv[i + 2], nullptr, 10));
    for (long n = 0; n < count; ++n) {
      const std::string name = "made-" + std::to_string(n);
      const std::string script = maker.session();
      if (!only.empty() && name != only) continue;
      if (full) std::printf("== %s keys: %s\n", name.c_str(), script.c_str());
      runSession(name, zx::ScriptedKeyboard::parseScript(script), full);
    }
    return 0;
  }
  for (; i < argc; ++i) {
    std::string bytes;
    if (!readFile(argv[i], bytes)) {
      std::fprintf(stderr, "zx_record_screens: cannot read %s\n", argv[i]);
      return 1;
    }
    std::string name = argv[i];
    name = name.substr(name.find_last_of('/') + 1);
    if (!only.empty() && name != only) continue;
    runSession(name, keysFromBytes(bytes), full);
  }
  return 0;
}
