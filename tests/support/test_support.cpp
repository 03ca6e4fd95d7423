#include "support/test_support.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "catalogue/exchange_rate.h"

namespace zx::test {

const UnitCatalogue& defaultCatalogue() {
  static const UnitCatalogue catalogue = buildCatalogue(kDefaultExchangeRate);
  return catalogue;
}

std::string rstrip(std::string_view s) {
  std::size_t end = s.find_last_not_of(' ');
  return std::string(end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1));
}

std::string TestConsole::row(int n) const { return rstrip(screen.rowText(n)); }

std::string fixture(const std::string& relativePath, const std::string& actual) {
  std::string path = std::string(ZX_TEST_DATA) + "/" + relativePath;
  const char* gen = std::getenv("ZX_GENERATE");
  if (gen && std::string(gen) == "1") {
    std::ofstream out(path, std::ios::binary);
    out << actual;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace zx::test
