// The order of the folders of src/, checked on every #include "…" of the
// tree: a file includes files of its own folder and of folders below its
// own only, and no files include each other round in a circle.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// The folders of src/ from the bottom up, each line a layer. A folder may
// include from its own folder and from the layers below it; the folders of
// one layer do not include each other. The backends make the top layer: they
// present the screen model through the backend interface of screen/ (a new
// backend joins them), and main.cpp, outside every folder, puts a backend
// and the cycle together.
const std::vector<std::vector<std::string>> kLayers = {
    {"text"},                // code page 437 texts
    {"numbers"},             // number text and the arithmetic fault
    {"screen"},              // the screen model, the console, the backend interface
    {"keys"},                // the key decoder
    {"catalogue"},           // the units
    {"analysis"},            // the number part, the unit specifications, the dimensions
    {"results"},             // the result and temperature blocks
    {"help"},                // the help ring and its screens
    {"cycle"},               // start-up, the prompts, the fault trap, the exit
    {"terminal", "plain", "scripts", "web"},  // the backends
};

// The layer of a folder, -1 for a folder the order does not name.
int layerOf(const std::string& folder) {
  for (std::size_t l = 0; l < kLayers.size(); ++l) {
    if (std::find(kLayers[l].begin(), kLayers[l].end(), folder) != kLayers[l].end()) return static_cast<int>(l);
  }
  return -1;
}

// A file's folder: the part of its path before the first "/", "" for a file
// at the top of src/.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.find('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

// Each file (a path under src/) and the files it includes.
using IncludeGraph = std::map<std::string, std::vector<std::string>>;

// What runs against the order in `graph`, one line each: an include of a
// folder in the same or a higher layer, of a file that is not in the tree, a
// folder the order does not name, and every circle of includes.
std::vector<std::string> orderFaults(const IncludeGraph& graph) {
  std::vector<std::string> faults;
  std::set<std::string> unnamed;
  for (const auto& [file, includes] : graph) {
    const std::string from = folderOf(file);
    const bool top = from.empty();
    const int fromLayer = layerOf(from);
    if (!top && fromLayer < 0) {
      if (unnamed.insert(from).second) faults.push_back(from + "/ is in no layer of the order");
      continue;
    }
    for (const std::string& included : includes) {
      const std::string to = folderOf(included);
      if (graph.count(included) == 0) {
        faults.push_back(file + " includes " + included + ", which is not in src/");
      } else if (to != from && !top && (to.empty() || layerOf(to) >= fromLayer)) {
        faults.push_back(file + " includes " + included + ", which is not below " + from + "/");
      }
    }
  }
  // Circles: a depth-first walk, a file met again while it is still open.
  enum class Mark { New, Open, Done };
  std::map<std::string, Mark> marks;
  std::vector<std::string> path;
  auto walk = [&](auto& self, const std::string& file) -> void {
    marks[file] = Mark::Open;
    path.push_back(file);
    for (const std::string& next : graph.at(file)) {
      if (graph.count(next) == 0) continue;
      if (marks[next] == Mark::Open) {
        std::string circle;
        for (auto at = std::find(path.begin(), path.end(), next); at != path.end(); ++at) circle += *at + " → ";
        faults.push_back("circle: " + circle + next);
      } else if (marks[next] == Mark::New) {
        self(self, next);
      }
    }
    path.pop_back();
    marks[file] = Mark::Done;
  };
  for (const auto& entry : graph) {
    if (marks[entry.first] == Mark::New) walk(walk, entry.first);
  }
  return faults;
}

// The includes of every file of the tree under `root`.
IncludeGraph readTree(const std::filesystem::path& root) {
  static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  IncludeGraph graph;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string extension = entry.path().extension().string();
    if (extension != ".h" && extension != ".cpp") continue;
    std::vector<std::string>& includes = graph[entry.path().lexically_relative(root).generic_string()];
    std::ifstream in(entry.path());
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
      if (std::regex_search(line, m, include)) includes.push_back(m[1]);
    }
  }
  return graph;
}

TEST(IncludeOrder, EveryIncludeOfTheTreeFollowsTheOrder) {
  const IncludeGraph graph = readTree(std::filesystem::path(ZX_TEST_DATA) / ".." / "src");
  ASSERT_GT(graph.size(), 50u);
  ASSERT_TRUE(graph.count("main.cpp"));
  std::string report;
  for (const std::string& fault : orderFaults(graph)) report += fault + "\n";
  EXPECT_EQ(report, "");
}

TEST(IncludeOrder, FindsIncludesAgainstTheOrderAndCircles) {
  const IncludeGraph graph = {
      {"main.cpp", {"cycle/a.h", "terminal/t.h"}},
      {"catalogue/c.h", {"text/x.h", "terminal/t.h"}},  // up to a backend
      {"terminal/t.h", {"plain/p.h", "screen/s.h"}},    // a backend to a backend
      {"plain/p.h", {"screen/s.h"}},
      {"screen/s.h", {"screen/s2.h", "cycle/b.h"}},  // up to the cycle
      {"screen/s2.h", {"screen/s.h"}},              // a circle in one folder
      {"text/x.h", {"text/gone.h"}},                // a file that is not there
      {"cycle/a.h", {"cycle/b.h", "results/r.h"}},
      {"cycle/b.h", {"cycle/a.h"}},
      {"results/r.h", {}},
      {"extra/e.h", {"text/x.h"}},  // a folder in no layer
  };
  const std::vector<std::string> expected = {
      "catalogue/c.h includes terminal/t.h, which is not below catalogue/",
      "extra/ is in no layer of the order",
      "screen/s.h includes cycle/b.h, which is not below screen/",
      "terminal/t.h includes plain/p.h, which is not below terminal/",
      "text/x.h includes text/gone.h, which is not in src/",
      "circle: screen/s.h → screen/s2.h → screen/s.h",
      "circle: cycle/b.h → cycle/a.h → cycle/b.h",
  };
  EXPECT_EQ(orderFaults(graph), expected);
}

}  // namespace
