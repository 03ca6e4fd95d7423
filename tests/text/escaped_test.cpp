// Outside text in messages: control characters as escapes, the rest as is.
#include "text/escaped.h"

#include <gtest/gtest.h>

#include <string>

namespace zx {
namespace {

TEST(EscapeControls, ControlCharactersAreShownAsEscapes) {
  struct Case {
    std::string given, shown;
  };
  const Case cases[] = {
      {"xterm-256color", "xterm-256color"},
      {"\x1b[31mRED", "\\e[31mRED"},
      {"DEL\x7f", "DEL\\x7f"},
      {"bell\a", "bell\\x07"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"tab\tline\nreturn\r", "tab\\x09line\\x0areturn\\x0d"},
      {"\x1b]0;title\x07", "\\e]0;title\\x07"},
      {"caf\xC3\xA9 \\ ~", "caf\xC3\xA9 \\ ~"},  // UTF-8, a backslash, a tilde: as they are
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(escapeControls(c.given), c.shown) << c.shown;
}

}  // namespace
}  // namespace zx
