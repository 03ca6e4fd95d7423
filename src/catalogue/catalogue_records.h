// The built-in catalogue records, in the order the catalogue reads them.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace zx {

// 1 bounds record, 32 prefixes, 1 record of dimension names, 304 units.
inline constexpr std::size_t kCatalogueRecordCount = 338;

extern const std::array<std::string_view, kCatalogueRecordCount> catalogueRecords;

}  // namespace zx
