// The program's version: the title line shows it (" ZEPHALUX (v 4.02) ") and
// --version prints it.
#pragma once

#include <string_view>

namespace zx {

inline constexpr std::string_view kVersion = "4.02";

}  // namespace zx
