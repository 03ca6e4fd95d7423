// Terminal descriptions read straight from the terminfo database: the same
// description terminfo's library gives, for every type of the database and
// wherever the search finds it, and nothing where the library would read
// it otherwise.
#include "terminal/terminal_caps_file.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "terminal/terminal_caps.h"

#include <curses.h>
#include <term.h>

// In builds with LeakSanitizer: libtinfo keeps the list of the database's
// places for the life of the process and, when the environment that names
// them changes between two loads, drops the old list without freeing it;
// that is the library's, not a leak of this program.
extern "C" const char* __lsan_default_suppressions() { return "leak:libtinfo.so\n"; }

namespace zx {
namespace {

namespace fs = std::filesystem;

const std::array<const char*, 3> kSystemDirs = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};

std::string systemFile(const std::string& type) {
  for (const char* dir : kSystemDirs) {
    const std::string path = std::string(dir) + "/" + type.front() + "/" + type;
    if (fs::exists(path)) return path;
  }
  return "";
}

std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The description as read from its file and as the library reads it: the
// same, or both refused the same way.
void expectSameAsTheLibrary(const std::string& type) {
  std::optional<TerminalCaps> fromFile;
  std::string fileRefusal, libraryRefusal;
  try {
    fromFile = TerminalCaps::loadFromFile(type);
  } catch (const TerminalError& e) {
    fileRefusal = e.what();
  }
  if (!fromFile && fileRefusal.empty()) return;  // left to the library
  std::optional<TerminalCaps> fromLibrary;
  try {
    fromLibrary = TerminalCaps::loadThroughLibrary(type);
  } catch (const TerminalError& e) {
    libraryRefusal = e.what();
  }
  EXPECT_EQ(fileRefusal, libraryRefusal) << type;
  EXPECT_EQ(fromFile.has_value(), fromLibrary.has_value()) << type;
  if (fromFile && fromLibrary) {
    EXPECT_TRUE(*fromFile == *fromLibrary) << type;
  }
}

TEST(TerminalCapsFile, CapabilitiesAreReadFromTheirPlacesInTerminfosTables) {
  for (auto [place, name] : {std::pair{terminfo::kAutoMargins, "am"}, std::pair{terminfo::kNewlineGlitch, "xenl"},
                             std::pair{terminfo::kGenericType, "gn"}, std::pair{terminfo::kHardCopy, "hc"},
                             std::pair{terminfo::kBackColourErase, "bce"}}) {
    EXPECT_STREQ(boolnames[place], name);
  }
  for (auto [place, name] : {std::pair{terminfo::kColumns, "cols"}, std::pair{terminfo::kLines, "lines"},
                             std::pair{terminfo::kColours, "colors"}}) {
    EXPECT_STREQ(numnames[place], name);
  }
  using namespace terminfo;
  for (auto [place, name] : std::initializer_list<std::pair<String, const char*>>{
           {kCarriageReturn, "cr"},   {kScrollRegion, "csr"},      {kClearScreen, "clear"},     {kClearToEnd, "el"},
           {kColumnAddress, "hpa"},   {kCommandCharacter, "cmdch"}, {kCursorAddress, "cup"},    {kCursorDown, "cud1"},
           {kHideCursor, "civis"},    {kNormalCursor, "cnorm"},    {kVisibleCursor, "cvvis"},   {kDeleteCharacter, "dch1"},
           {kLineSetOn, "smacs"},     {kBlink, "blink"},           {kBold, "bold"},             {kEnterScreen, "smcup"},
           {kInsertOn, "smir"},       {kReverse, "rev"},           {kEraseChars, "ech"},        {kLineSetOff, "rmacs"},
           {kResetAttributes, "sgr0"}, {kLeaveScreen, "rmcup"},    {kInsertOff, "rmir"},       {kInsertCharacter, "ich1"},
           {kDeleteChars, "dch"},     {kInsertChars, "ich"},       {kScrollForwardBy, "indn"}, {kCursorRight, "cuf"},
           {kScrollForward, "ind"},   {kLineDrawing, "acsc"},      {kMarginsOn, "smam"},       {kMarginsOff, "rmam"},
           {kLineSetEnable, "enacs"}, {kForeground, "setaf"},      {kBackground, "setab"}}) {
    EXPECT_STREQ(strnames[place], name);
  }
}

TEST(TerminalCapsFile, EveryTypeOfTheDatabaseReadsAsTheLibraryReadsIt) {
  std::set<std::string> types;
  for (const char* dir : kSystemDirs) {
    if (!fs::is_directory(dir)) continue;
    for (const fs::directory_entry& letter : fs::directory_iterator(dir)) {
      if (!letter.is_directory()) continue;
      for (const fs::directory_entry& entry : fs::directory_iterator(letter.path())) {
        types.insert(entry.path().filename().string());
      }
    }
  }
  ASSERT_TRUE(types.count("xterm-256color")) << "the database the terminal tests use";
  int read = 0;
  for (const std::string& type : types) {
    expectSameAsTheLibrary(type);
    try {
      if (TerminalCaps::loadFromFile(type)) ++read;
    } catch (const TerminalError&) {
      ++read;
    }
  }
  EXPECT_GT(read, static_cast<int>(types.size()) / 2);
}

// The environment of the search set for one test and put back after it.
class SearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zx-terminfo-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    for (const char* variable : kVariables) {
      const char* value = std::getenv(variable);
      saved_.emplace_back(variable, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(variable);
    }
    setenv("HOME", (root_ / "home").c_str(), 1);
  }
  void TearDown() override {
    for (const auto& [variable, value] : saved_) {
      if (value) {
        setenv(variable.c_str(), value->c_str(), 1);
      } else {
        unsetenv(variable.c_str());
      }
    }
    fs::remove_all(root_);
  }

  // A database at `dir` (under the test's folder) whose `type` is the
  // system's description of `as`.
  std::string database(const std::string& dir, const std::string& type, const std::string& as) {
    const fs::path path = root_ / dir / type.substr(0, 1) / type;
    fs::create_directories(path.parent_path());
    fs::copy_file(systemFile(as), path);
    return (root_ / dir).string();
  }

  static constexpr std::array<const char*, 6> kVariables = {"TERMINFO", "TERMINFO_DIRS", "HOME",
                                                            "LINES",    "COLUMNS",       "TERMCAP"};
  fs::path root_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(SearchTest, TheFirstPlaceOfTheSearchThatHasTheTypeGivesIt) {
  ASSERT_NE(systemFile("vt100"), "");
  ASSERT_NE(systemFile("linux"), "");
  // The colours of the description read from the file the search finds.
  const auto colours = [] {
    const std::optional<TerminalCaps> caps = TerminalCaps::loadFromFile("xterm-256color");
    EXPECT_TRUE(caps);
    return caps ? caps->colours : -1;
  };
  EXPECT_EQ(colours(), 256);  // the system's
  // A database in HOME, then one named in TERMINFO_DIRS, then TERMINFO's own.
  database("home/.terminfo", "xterm-256color", "linux");
  EXPECT_EQ(colours(), 8);
  expectSameAsTheLibrary("xterm-256color");
  setenv("TERMINFO_DIRS", (database("dirs", "xterm-256color", "vt100") + "::/nonexistent").c_str(), 1);
  EXPECT_EQ(colours(), 8) << "HOME's comes before TERMINFO_DIRS";
  fs::remove_all(root_ / "home");
  EXPECT_EQ(colours(), 0);
  expectSameAsTheLibrary("xterm-256color");
  setenv("TERMINFO", database("own", "xterm-256color", "linux").c_str(), 1);
  EXPECT_EQ(colours(), 8);
  expectSameAsTheLibrary("xterm-256color");
  // A file that is no description is passed over (by the library, which
  // is left to judge it).
  std::ofstream(root_ / "own/x/xterm-256color", std::ios::trunc) << "not a description";
  EXPECT_FALSE(TerminalCaps::loadFromFile("xterm-256color"));
  EXPECT_EQ(TerminalCaps::load("xterm-256color").colours, 0);
}

TEST_F(SearchTest, WhatTheLibraryReadsOtherwiseIsLeftToIt) {
  EXPECT_TRUE(TerminalCaps::loadFromFile("xterm-256color"));
  setenv("LINES", "40", 1);
  EXPECT_FALSE(TerminalCaps::loadFromFile("xterm-256color"));
  EXPECT_EQ(TerminalCaps::load("xterm-256color").sizeRows, 40);
  unsetenv("LINES");
  for (const char* type : {"x/../xterm-256color", "../x/xterm-256color", "nosuchterm", "", "."}) {
    EXPECT_FALSE(TerminalCaps::loadFromFile(type)) << type;
  }
}

TEST(TerminalCapsFile, ADescriptionCutShortIsNone) {
  const std::string bytes = bytesOf(systemFile("xterm-256color"));
  ASSERT_GT(bytes.size(), 1000u);
  ASSERT_TRUE(TerminfoEntry::parse(bytes));
  std::size_t firstRead = bytes.size();
  for (std::size_t size = 0; size < bytes.size(); ++size) {
    if (TerminfoEntry::parse(bytes.substr(0, size)) && firstRead == bytes.size()) firstRead = size;
  }
  // Only the description without its extensions, which end it, reads.
  EXPECT_GT(firstRead, bytes.size() / 2);
  EXPECT_FALSE(TerminfoEntry::parse("\x1a\x01garbage"));
}

}  // namespace
}  // namespace zx
