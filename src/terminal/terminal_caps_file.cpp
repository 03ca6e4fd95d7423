// Finding a terminal type's compiled description in the terminfo database
// and reading its tables.
#include "terminal/terminal_caps_file.h"

#include <fcntl.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace zx {

namespace {

// The magic numbers of a compiled description: numbers of 16 bits, and of
// 32 bits.
constexpr int kMagic16 = 0432;
constexpr int kMagic32 = 01036;
// The largest description terminfo's library reads.
constexpr std::size_t kLargestEntry = 32768;

// Reads the little-endian numbers of a description, and knows where its
// bytes end.
class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}

  bool fits(std::size_t size) const { return at_ <= bytes_.size() && size <= bytes_.size() - at_; }
  std::size_t at() const { return at_; }
  void skip(std::size_t size) { at_ += size; }
  void even() { at_ += at_ % 2; }
  // A 16-bit number (signed), or -32768 past the end.
  int short16() {
    if (!fits(2)) return -32768;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes_.data() + at_);
    at_ += 2;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | (b[1] << 8)));
  }
  int int32() {
    if (!fits(4)) return -1;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes_.data() + at_);
    at_ += 4;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                                     (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
  }

 private:
  const std::string& bytes_;
  std::size_t at_ = 0;
};

// What the search found at one place: no file of the type (no such file or
// directory), one that cannot be read or is larger than a description, or
// its bytes.
struct Found {
  bool missing = false;
  std::optional<std::string> bytes;
};

Found readFile(const std::string& path) {
  Found found;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    found.missing = errno == ENOENT || errno == ENOTDIR;
    return found;
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= static_cast<off_t>(kLargestEntry)) {
    // One byte more than the file has: a file that grew meanwhile is not read.
    // A file reads short only at its end (or where a signal cut the read
    // short, and then it is not all there and not taken).
    std::string read(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t size = 0;
    while (size < read.size()) {
      const std::size_t asked = read.size() - size;
      const ssize_t n = ::read(fd, read.data() + size, asked);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      size += static_cast<std::size_t>(n);
      if (static_cast<std::size_t>(n) < asked) break;
    }
    if (size == static_cast<std::size_t>(st.st_size)) {
      read.resize(size);
      found.bytes = std::move(read);
    }
  }
  ::close(fd);
  return found;
}

// The directories of the search, in order, each once.
std::vector<std::string> searchDirectories() {
  std::vector<std::string> dirs;
  const auto add = [&dirs](std::string dir) {
    if (std::find(dirs.begin(), dirs.end(), dir) == dirs.end()) dirs.push_back(std::move(dir));
  };
  if (const char* own = std::getenv("TERMINFO"); own != nullptr && *own != '\0') add(own);
  if (const char* home = std::getenv("HOME"); home != nullptr) add(std::string(home) + "/.terminfo");
  if (const char* list = std::getenv("TERMINFO_DIRS"); list != nullptr && *list != '\0') {
    const std::string_view dirsList = list;
    std::size_t start = 0;
    while (true) {
      const std::size_t colon = dirsList.find(':', start);
      const std::string_view dir = dirsList.substr(start, colon == std::string_view::npos ? colon : colon - start);
      add(dir.empty() ? std::string("/etc/terminfo") : std::string(dir));
      if (colon == std::string_view::npos) break;
      start = colon + 1;
    }
  }
  for (const char* dir : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) add(dir);
  return dirs;
}

// True where terminfo's library would read the description otherwise than
// the search here does.
bool libraryReadsOtherwise(const std::string& type) {
  if (type.empty() || type.find('/') != std::string::npos || type == "." || type == "..") return true;
  // A program started set-user-ID or set-group-ID: the library leaves the
  // environment out then.
  if (::getauxval(AT_SECURE) != 0) return true;
  for (const char* variable : {"LINES", "COLUMNS", "TERMCAP"}) {
    if (std::getenv(variable) != nullptr) return true;
  }
  return false;
}

}  // namespace

std::optional<TerminfoEntry> TerminfoEntry::parse(std::string bytes) {
  TerminfoEntry entry;
  entry.bytes_ = std::move(bytes);
  const std::string& b = entry.bytes_;
  Reader r(b);
  const int magic = r.short16();
  if (magic != kMagic16 && magic != kMagic32) return std::nullopt;
  entry.wideNumbers_ = magic == kMagic32;
  const std::size_t numberSize = entry.wideNumbers_ ? 4 : 2;
  const int namesSize = r.short16(), flagCount = r.short16(), numberCount = r.short16(), stringCount = r.short16(),
            tableSize = r.short16();
  if (namesSize <= 0 || flagCount < 0 || numberCount < 0 || stringCount < 0 || tableSize < 0) return std::nullopt;
  if (!r.fits(static_cast<std::size_t>(namesSize))) return std::nullopt;
  r.skip(static_cast<std::size_t>(namesSize));
  entry.flagsAt_ = r.at();
  entry.flagCount_ = flagCount;
  if (!r.fits(static_cast<std::size_t>(flagCount))) return std::nullopt;
  r.skip(static_cast<std::size_t>(flagCount));
  r.even();
  entry.numbersAt_ = r.at();
  entry.numberCount_ = numberCount;
  if (!r.fits(numberSize * static_cast<std::size_t>(numberCount))) return std::nullopt;
  r.skip(numberSize * static_cast<std::size_t>(numberCount));
  entry.stringsAt_ = r.at();
  entry.stringCount_ = stringCount;
  if (!r.fits(2 * static_cast<std::size_t>(stringCount))) return std::nullopt;
  r.skip(2 * static_cast<std::size_t>(stringCount));
  entry.tableAt_ = r.at();
  if (!r.fits(static_cast<std::size_t>(tableSize))) return std::nullopt;
  // Every string begins within the table, which ends with the end of its
  // last string.
  if (tableSize > 0 && b[entry.tableAt_ + static_cast<std::size_t>(tableSize) - 1] != '\0') return std::nullopt;
  for (int i = 0; i < stringCount; ++i) {
    const int offset = entry.short16(entry.stringsAt_ + 2 * static_cast<std::size_t>(i));
    if (offset >= tableSize) return std::nullopt;
  }
  r.skip(static_cast<std::size_t>(tableSize));

  // terminfo's extensions, after the string table: their counts, flags,
  // numbers and strings, then the offsets of the strings' values and of all
  // their names in one table, the values first and the names after them.
  r.even();
  if (!r.fits(10)) return entry;
  const int extFlags = r.short16(), extNumbers = r.short16(), extStrings = r.short16(), extItems = r.short16(),
            extTableSize = r.short16();
  if (extFlags < 0 || extNumbers < 0 || extStrings < 0 || extItems < 0 || extTableSize < 0) return std::nullopt;
  if (!r.fits(static_cast<std::size_t>(extFlags))) return std::nullopt;
  r.skip(static_cast<std::size_t>(extFlags));
  r.even();
  if (!r.fits(numberSize * static_cast<std::size_t>(extNumbers))) return std::nullopt;
  r.skip(numberSize * static_cast<std::size_t>(extNumbers));
  const int names = extFlags + extNumbers + extStrings;
  if (!r.fits(2 * static_cast<std::size_t>(extStrings + names))) return std::nullopt;
  const std::size_t valuesAt = r.at();
  const std::size_t namesAt = valuesAt + 2 * static_cast<std::size_t>(extStrings + extFlags + extNumbers);
  r.skip(2 * static_cast<std::size_t>(extStrings + names));
  if (!r.fits(static_cast<std::size_t>(extTableSize))) return std::nullopt;
  const std::size_t extTable = r.at();
  if (extTableSize > 0 && b[extTable + static_cast<std::size_t>(extTableSize) - 1] != '\0') return std::nullopt;
  // The names start after the last of the values.
  int lastValue = -1;
  for (int i = 0; i < extStrings; ++i) {
    const int offset = entry.short16(valuesAt + 2 * static_cast<std::size_t>(i));
    if (offset >= extTableSize) return std::nullopt;
    lastValue = std::max(lastValue, offset);
  }
  const int namesStart =
      lastValue < 0 ? 0 : lastValue + static_cast<int>(std::strlen(b.data() + extTable + lastValue)) + 1;
  for (int i = 0; i < extStrings; ++i) {
    const int name = entry.short16(namesAt + 2 * static_cast<std::size_t>(i));
    if (name < 0 || name >= extTableSize - namesStart) return std::nullopt;
  }
  entry.extendedCount_ = extStrings;
  entry.extendedValuesAt_ = valuesAt;
  entry.extendedNamesAt_ = namesAt;
  entry.extendedTableAt_ = extTable;
  entry.extendedNamesTableAt_ = extTable + static_cast<std::size_t>(namesStart);
  return entry;
}

std::optional<TerminfoEntry> TerminfoEntry::find(const std::string& type) {
  if (libraryReadsOtherwise(type)) return std::nullopt;
  for (const std::string& dir : searchDirectories()) {
    // Where the place is no directory, the file cannot be opened either.
    const Found found = readFile(dir + "/" + type.front() + "/" + type);
    if (found.missing) continue;
    // A file there that does not read as a description is the library's
    // to judge (it passes over those it cannot read).
    if (!found.bytes) return std::nullopt;
    return parse(std::move(*found.bytes));
  }
  return std::nullopt;
}

int TerminfoEntry::short16(std::size_t at) const {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes_.data() + at);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | (b[1] << 8)));
}

bool TerminfoEntry::flag(int index) const {
  // 1 for true; 0 absent, and -2 cancelled.
  return index < flagCount_ && static_cast<std::int8_t>(bytes_[flagsAt_ + static_cast<std::size_t>(index)]) > 0;
}

int TerminfoEntry::number(int index) const {
  if (index >= numberCount_) return -1;
  const std::size_t at = numbersAt_ + static_cast<std::size_t>(index) * (wideNumbers_ ? 4 : 2);
  if (!wideNumbers_) return std::max(-1, short16(at));
  const auto* b = reinterpret_cast<const unsigned char*>(bytes_.data() + at);
  const auto n = static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                                           (static_cast<std::uint32_t>(b[2]) << 16) |
                                           (static_cast<std::uint32_t>(b[3]) << 24));
  return std::max(-1, n);
}

const char* TerminfoEntry::string(int index) const {
  if (index >= stringCount_) return nullptr;
  const int offset = short16(stringsAt_ + 2 * static_cast<std::size_t>(index));
  return offset < 0 ? nullptr : bytes_.data() + tableAt_ + static_cast<std::size_t>(offset);
}

const char* TerminfoEntry::extended(std::string_view name) const {
  for (int i = 0; i < extendedCount_; ++i) {
    const std::size_t nameAt = extendedNamesTableAt_ + static_cast<std::size_t>(short16(extendedNamesAt_ + 2 * i));
    if (name != bytes_.data() + nameAt) continue;
    const int value = short16(extendedValuesAt_ + 2 * static_cast<std::size_t>(i));
    return value < 0 ? nullptr : bytes_.data() + extendedTableAt_ + static_cast<std::size_t>(value);
  }
  return nullptr;
}

}  // namespace zx
