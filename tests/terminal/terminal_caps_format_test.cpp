// Terminfo strings filled in by the program's own formatter: the bytes of
// terminfo's interpreter for every form it takes, the other forms left to
// tiparm, and the decimal forms of cursor moves recognised from the string.
#include "terminal/terminal_caps_format.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>

#include "terminal/terminal_caps.h"

#include <curses.h>
#include <term.h>

namespace zx {
namespace {

std::optional<std::string> formatted(std::string_view capability, int a, int b = 0) {
  std::string out = "before:";
  if (!formatCapability(capability, a, b, out)) {
    EXPECT_EQ(out, "before:") << "nothing added to a string not taken";
    return std::nullopt;
  }
  return out.substr(7);
}

TEST(TerminalCapsFormat, FillsInTheFormsTerminalTypesUse) {
  constexpr std::string_view kSetaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  struct Case {
    std::string_view capability;
    int a, b;
    std::string_view bytes;
  };
  for (const Case& c : {
           Case{"\x1b[%i%p1%d;%p2%dH", 0, 0, "\x1b[1;1H"},
           Case{"\x1b[%i%p1%d;%p2%dH", 23, 79, "\x1b[24;80H"},
           Case{"\x1b[%i%i%p1%d;%p2%dr", 0, 24, "\x1b[1;25r"},  // %i counts once
           Case{"%p1%d%i%p1%d", 3, 0, "34"},                     // from where it stands
           Case{"\x1b[%p1%dC", 12, 0, "\x1b[12C"},
           Case{kSetaf, 3, 0, "\x1b[33m"},
           Case{kSetaf, 12, 0, "\x1b[94m"},
           Case{kSetaf, 200, 0, "\x1b[38;5;200m"},
           Case{"\x1b[%?%p1%{7}%>%t1%;%p1%{8}%m%{30}%+%dm", 9, 0, "\x1b[131m"},  // nested arithmetic and a condition
           Case{"%?%p1%t%?%p2%tboth%eone%;%enone%;", 1, 0, "one"},
           Case{"%?%p1%t%?%p2%tboth%eone%;%enone%;", 0, 1, "none"},
           Case{"%p1%Pa%p2%Pb%gb%ga%-%d", 2, 9, "7"},
           Case{"%p1%'A'%+%d %p1%{255}%&%x %p1%X %p1%o", 300, 0, "365 2c 12C 454"},
           Case{"%p1%p2%=%d%p1%p2%>%d%p1%p2%<%d%p1%!%d%p1%~%d%p1%p2%A%d%p1%p2%O%d", 0, 1, "0011-101"},
           Case{"100%% %p1%d%%", 5, 0, "100% 5%"},
           Case{"%p1%{3}%*%{4}%/%p2%{5}%m%|%p1%p2%^%+%d", 7, 13, "17"},
       }) {
    EXPECT_EQ(formatted(c.capability, c.a, c.b), std::optional<std::string>(c.bytes)) << c.capability;
  }
}

TEST(TerminalCapsFormat, LeavesOtherFormsToTerminfo) {
  for (std::string_view capability : {
           "\x1bY%p1%' '%+%c%p2%' '%+%c",  // characters
           "%p1%s", "%p1%l%d",              // strings
           "%p1%03d", "%p1%:-3d",           // widths and flags
           "%p3%d",                         // a parameter that is not given
           "%p1%PA%gA%d",                   // a variable that outlives the call
           "\x1b[%i%d;%dH",                 // termcap's order, no parameter pushed
           "%p1%{0}%/%d",                   // a division by zero
           "%p1%d%d",                       // a pop from the empty stack
           "%p1%{12", "%p1%",               // unfinished
       }) {
    EXPECT_EQ(formatted(capability, 5, 6), std::nullopt) << capability;
  }
}

// Every string of the terminfo database that the formatter takes gives
// tiparm's bytes, for parameters across and beyond the screen.
TEST(TerminalCapsFormat, GivesTerminfosBytesForEveryTypeInTheDatabase) {
  std::set<std::string> types;
  for (const char* dir : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    DIR* top = opendir(dir);
    if (top == nullptr) continue;
    while (const dirent* letter = readdir(top)) {
      if (letter->d_name[0] == '.') continue;
      DIR* inner = opendir((std::string(dir) + "/" + letter->d_name).c_str());
      if (inner == nullptr) continue;
      while (const dirent* entry = readdir(inner)) {
        if (entry->d_name[0] != '.') types.insert(entry->d_name);
      }
      closedir(inner);
    }
    closedir(top);
  }
  ASSERT_TRUE(types.count("xterm-256color")) << "the database the terminal tests use";
  int compared = 0;
  for (const std::string& type : types) {
    int error = 0;
    if (setupterm(type.c_str(), -1, &error) != OK) continue;
    for (int i = 0; strnames[i] != nullptr; ++i) {
      const char* value = tigetstr(strnames[i]);
      if (value == nullptr || value == reinterpret_cast<const char*>(-1)) continue;
      for (auto [a, b] : {std::pair{0, 0}, std::pair{1, 9}, std::pair{7, 15}, std::pair{23, 79}, std::pair{255, 1000}}) {
        const std::optional<std::string> mine = formatted(value, a, b);
        if (!mine) break;
        const char* theirs = tiparm(value, a, b);
        ASSERT_NE(theirs, nullptr);
        EXPECT_EQ(*mine, theirs) << type << " " << strnames[i] << " (" << a << ", " << b << ")";
        ++compared;
      }
    }
    del_curterm(cur_term);
  }
  EXPECT_GT(compared, 1000);
}

TEST(TerminalCapsFormat, CursorMovesInDecimalAreRecognisedWhereverTheyCountFromOne) {
  EXPECT_TRUE(ParamString("\x1b[%i%p1%d;%p2%dH", 2).isDecimal("\x1b[", ";", "H", 1));
  EXPECT_TRUE(ParamString("%i\x1b[%p1%d;%p2%dH", 2).isDecimal("\x1b[", ";", "H", 1));
  EXPECT_TRUE(ParamString("\x1b[%p1%d;%p2%dH", 2).isDecimal("\x1b[", ";", "H", 0));
  EXPECT_FALSE(ParamString("\x1b[%p2%d;%p1%dH", 2).isDecimal("\x1b[", ";", "H", 1));
  // A form that is not decimal still gives terminfo's bytes.
  const ParamString added("\x1b[%i%p1%{1}%+%d;%p2%dH", 2);
  std::string out;
  added.append(out, 4, 9);
  EXPECT_EQ(out, "\x1b[6;10H");
  EXPECT_EQ(added.length(4, 9), out.size());
  const ParamString characters("\x1bY%p1%' '%+%c%p2%' '%+%c", 2);
  out.clear();
  characters.append(out, 1, 2);
  EXPECT_EQ(out, "\x1bY!\"");
}

}  // namespace
}  // namespace zx
