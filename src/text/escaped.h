// Text from outside the program (an argument, an environment variable) made
// safe to show in a message on a terminal: its control characters written
// as escapes, so that none of them can act on the terminal.
#pragma once

#include <string>
#include <string_view>

namespace zx {

// `text` with each control character (bytes 0 to 31 and 127) as a visible
// escape: ESC as \e, any other as \x and two hexadecimal digits (\x07,
// \x7f). Every other byte stays as it is.
std::string escapeControls(std::string_view text);

}  // namespace zx
