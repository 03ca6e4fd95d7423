// The program's version, as the title line shows it: " ZEPHALUX (v 4.02) ".
#pragma once

#include <string_view>

namespace zx {

inline constexpr std::string_view kVersion = "4.02";

}  // namespace zx
