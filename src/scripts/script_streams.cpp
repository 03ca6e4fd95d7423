// Reading input lines in blocks and writing answer lines as UTF-8.
#include "scripts/script_streams.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "text/cp437.h"

namespace zx {
namespace {

// An input line may hold two lines of 255 characters of up to three bytes
// each and the TAB between them; a longer one is refused.
constexpr std::size_t kInputBlock = 64 * 1024;
constexpr std::size_t kLongestInputLine = 4 * 1024;
constexpr std::size_t kOutputBlock = 64 * 1024;

// Writes all of `bytes`, or returns the errno of the write that failed.
int writeAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

std::string_view withoutTrailingBlanks(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

}  // namespace

LineReader::LineReader(int in) : in_(in), buffer_(new char[kInputBlock]) {}
LineReader::~LineReader() = default;

bool LineReader::fill() {
  if (ended_) return false;
  if (start_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + start_, end_ - start_);
    end_ -= start_;
    start_ = 0;
  }
  for (;;) {
    const ssize_t n = ::read(in_, buffer_.get() + end_, kInputBlock - end_);
    if (n > 0) {
      end_ += static_cast<std::size_t>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error_ = errno;
    ended_ = true;
    return false;
  }
}

bool LineReader::lineAtHand() const {
  return std::memchr(buffer_.get() + start_, '\n', end_ - start_) != nullptr || (ended_ && end_ > start_);
}

LineReader::Got LineReader::next(std::string_view& line) {
  for (;;) {
    const char* begin = buffer_.get() + start_;
    const std::size_t held = end_ - start_;
    const auto* feed = static_cast<const char*>(std::memchr(begin, '\n', held));
    if (skipping_) {
      // The rest of a line that was too long: dropped up to its line feed.
      if (feed == nullptr) {
        start_ = end_ = 0;
        if (!fill()) return error_ != 0 ? Got::Error : Got::End;
        continue;
      }
      start_ += static_cast<std::size_t>(feed - begin) + 1;
      skipping_ = false;
      continue;
    }
    if (feed != nullptr || (ended_ && held > 0)) {
      std::size_t length = feed != nullptr ? static_cast<std::size_t>(feed - begin) : held;
      start_ += feed != nullptr ? length + 1 : length;
      if (length > kLongestInputLine) return Got::TooLong;
      if (length > 0 && begin[length - 1] == '\r') --length;
      line = std::string_view(begin, length);
      return Got::Line;
    }
    if (ended_) return error_ != 0 ? Got::Error : Got::End;
    if (held > kLongestInputLine) {
      // No line feed within the longest line: the line is refused, and
      // what is left of it passed over.
      start_ = end_ = 0;
      skipping_ = true;
      return Got::TooLong;
    }
    if (!fill() && error_ != 0) return Got::Error;
  }
}

ScriptOutput::ScriptOutput(int out, int err) : out_(out), err_(err), held_(new char[kOutputBlock]) {}
ScriptOutput::~ScriptOutput() = default;

void ScriptOutput::line(std::string_view text) {
  text = withoutTrailingBlanks(text);
  // ASCII, the usual answer, is the same in UTF-8.
  std::string converted;
  std::string_view utf8 = text;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c < 127; })) {
    converted = toUtf8(text);
    utf8 = converted;
  }
  if (size_ + utf8.size() + 1 > kOutputBlock) flush();
  if (utf8.size() + 1 > kOutputBlock) {
    if (error_ == 0) error_ = writeAll(out_, utf8.data(), utf8.size());
    if (error_ == 0) error_ = writeAll(out_, "\n", 1);
    return;
  }
  if (!utf8.empty()) std::memcpy(held_.get() + size_, utf8.data(), utf8.size());
  size_ += utf8.size();
  held_[size_++] = '\n';
}

void ScriptOutput::flush() {
  if (size_ > 0 && error_ == 0) error_ = writeAll(out_, held_.get(), size_);
  size_ = 0;
}

void ScriptOutput::note(std::string_view text) {
  flush();
  std::string utf8 = toUtf8(withoutTrailingBlanks(text));
  utf8 += '\n';
  writeAll(err_, utf8.data(), utf8.size());
}

}  // namespace zx
