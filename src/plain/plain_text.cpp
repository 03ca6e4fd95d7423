// The plain-text backend: rows leaving the screen written as UTF-8 lines,
// keys decoded from the bytes of the input, signals through a signalfd.
#include "plain/plain_text.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/cp437.h"
#include "numbers/fault.h"

namespace zx {

namespace {

constexpr std::size_t kReadSize = 64 * 1024;            // one read() of input at most
constexpr std::size_t kDecodeSize = 1024;               // bytes decoded into keys at a time
constexpr std::size_t kOutBlock = 64 * 1024;            // output goes out when this much is held
// 80 characters of up to 3 bytes, '\n', and a margin for the sixteen-byte
// stores that may reach up to 15 bytes past what a row writes.
constexpr std::size_t kLongestRow = kColumns * 3 + 32;

// A row that shows nothing, as a reader sees it.
bool blankRow(const ScreenRow& row) {
  for (const Cell& c : row) {
    if (!showsBlank(c.ch)) return false;
  }
  return true;
}

constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// How long the output may still take after an ending signal: what a reader
// that has stopped reading does not take by then is dropped.
constexpr std::chrono::milliseconds kPatienceAfterSignal{200};

}  // namespace

// The ending signals blocked and delivered to a signalfd for the life of the
// object; the previous signal mask comes back when it ends. A signal that was
// ignored when the program started (nohup, a job of a script) stays ignored.
class PlainText::Signals {
 public:
  Signals() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kEndingSignals) {
      struct sigaction found {};
      if (sigaction(s, nullptr, &found) == 0 && found.sa_handler != SIG_IGN) sigaddset(&set, s);
    }
    sigprocmask(SIG_BLOCK, &set, &previous_);
    fd_ = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd_ < 0) sigprocmask(SIG_SETMASK, &previous_, nullptr);  // the signals then act as usual
  }
  ~Signals() {
    if (fd_ >= 0) {
      ::close(fd_);
      sigprocmask(SIG_SETMASK, &previous_, nullptr);
    }
  }
  Signals(const Signals&) = delete;
  Signals& operator=(const Signals&) = delete;

  int fd() const { return fd_; }

  // The number of a signal that has come, or 0.
  int take() {
    if (fd_ < 0) return 0;
    signalfd_siginfo info{};
    if (::read(fd_, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) return 0;
    return static_cast<int>(info.ssi_signo);
  }

 private:
  int fd_ = -1;
  sigset_t previous_{};
};

PlainText::PlainText(const PlainTextSetup& setup)
    : setup_(setup), in_(new char[kReadSize + 1]), out_(new char[kOutBlock + kLongestRow]) {
  if (setup_.catchSignals) signals_ = std::make_unique<Signals>();
  keys_.reserve(kDecodeSize + 8);
  writeFd_ = setup_.out;
  // Writes that never block, so that a reader that stops reading holds the
  // output up but not a signal: a pipe or a terminal opened again (a
  // description of our own, whose flags the other users of the output do
  // not share), a socket written with MSG_DONTWAIT. Files take what is
  // written.
  struct stat st {};
  if (::fstat(setup_.out, &st) == 0) {
    if (S_ISFIFO(st.st_mode) || ::isatty(setup_.out)) {
      const std::string self = "/proc/self/fd/" + std::to_string(setup_.out);
      const int own = ::open(self.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
      if (own >= 0) {
        writeFd_ = own;
        ownWriteFd_ = true;
      }
    } else if (S_ISSOCK(st.st_mode)) {
      socketOut_ = true;
    }
  }
}

PlainText::~PlainText() {
  if (ownWriteFd_) ::close(writeFd_);
}

// ---- output ----

namespace {

#if defined(__SSE2__)
// The characters of the sixteen cells from `first` on, one byte each (a cell
// holds its character in its first byte).
__m128i sixteenCharacters(const ScreenRow& row, std::size_t first) {
  static_assert(sizeof(Cell) == 4 && kColumns % 16 == 0 && std::endian::native == std::endian::little);
  const __m128i low = _mm_set1_epi32(0xFF);
  const char* cells = reinterpret_cast<const char*>(row.data() + first);
  __m128i w[4];
  for (int k = 0; k < 4; ++k) {
    w[k] = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cells + 16 * k)), low);
  }
  return _mm_packus_epi16(_mm_packs_epi32(w[0], w[1]), _mm_packs_epi32(w[2], w[3]));
}

// A bit for each of the sixteen characters that shows something (none of
// the blank, 0 and 255).
unsigned shownBits(__m128i bytes) {
  // Bit 5 cleared, only the blank and 0 are 0.
  const __m128i blankOrZero =
      _mm_cmpeq_epi8(_mm_and_si128(bytes, _mm_set1_epi8(static_cast<char>(0xDF))), _mm_setzero_si128());
  const __m128i blank = _mm_or_si128(blankOrZero, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(0xFF))));
  return ~static_cast<unsigned>(_mm_movemask_epi8(blank)) & 0xFFFFu;
}

// The sixteen characters marked where they are not printable ASCII.
__m128i notAscii(__m128i bytes) {
  // Compared as signed bytes, those from 128 on are below the blank.
  return _mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)), _mm_cmpgt_epi8(bytes, _mm_set1_epi8(0x7E)));
}
#endif

#if defined(__SSE2__)
// A row's first `end` characters, one byte each at `out` (in blocks of
// sixteen up to the one that holds the last), written there again as UTF-8
// where some of them are not printable ASCII; the end of what was written.
// The runs of printable ASCII between the others go sixteen bytes at a
// time, each of the others as its table entry.
char* writeAsUtf8(char* out, std::size_t end) {
  alignas(16) char characters[kColumns + 16];
  // A bit for each character that is not printable ASCII, the first lowest.
  __extension__ typedef unsigned __int128 Bits;
  Bits others = 0;
  for (std::size_t i = 0; i < end; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
    _mm_store_si128(reinterpret_cast<__m128i*>(characters + i), bytes);
    others |= static_cast<Bits>(static_cast<unsigned>(_mm_movemask_epi8(notAscii(bytes)))) << i;
  }
  others &= (Bits{1} << end) - 1;
  const auto copyRun = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; i += 16) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (i - from)),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(characters + i)));
    }
    out += to - from;
  };
  std::size_t next = 0;  // the first character not yet written
  while (others != 0) {
    const auto low = static_cast<std::uint64_t>(others);
    const auto at = static_cast<std::size_t>(
        low != 0 ? std::countr_zero(low) : 64 + std::countr_zero(static_cast<std::uint64_t>(others >> 64)));
    others &= others - 1;
    copyRun(next, at);
    // The entry's four bytes at once: its three bytes and its size, which
    // the next character or the line feed writes over.
    const Utf8Bytes& u = kCp437Utf8[static_cast<unsigned char>(characters[at])];
    static_assert(sizeof(Utf8Bytes) == 4);
    std::memcpy(out, &u, sizeof u);
    out += u.size;
    next = at + 1;
  }
  copyRun(next, end);
  return out;
}
#endif

}  // namespace

void PlainText::writeRow(const ScreenRow& row) {
  char* out = out_.get() + outSize_;
  std::size_t end = 0;  // after the last character that shows
#if defined(__SSE2__)
  // From the end, sixteen at a time, to the last character that shows; then
  // the characters from the start to there straight into the output (the
  // buffer has room for a row of three-byte characters), as printable ASCII
  // is one byte of UTF-8.
  std::size_t last = kColumns;
  __m128i lastBytes;
  unsigned shown = 0;
  do {
    last -= 16;
    lastBytes = sixteenCharacters(row, last);
    shown = shownBits(lastBytes);
  } while (shown == 0 && last > 0);
  if (shown != 0) {
    end = last + static_cast<std::size_t>(32 - std::countl_zero(shown));
    __m128i other = _mm_setzero_si128();
    for (std::size_t i = 0; i < last; i += 16) {
      const __m128i bytes = sixteenCharacters(row, i);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), bytes);
      other = _mm_or_si128(other, notAscii(bytes));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + last), lastBytes);
    const unsigned lastOther =
        static_cast<unsigned>(_mm_movemask_epi8(notAscii(lastBytes))) & ((1u << (end - last)) - 1);
    if (_mm_movemask_epi8(other) != 0 || lastOther != 0) {
      out = writeAsUtf8(out, end);
    } else {
      out += end;
    }
  }
#else
  for (std::size_t i = 0; i < kColumns; ++i) {
    if (!showsBlank(row[i].ch)) end = i + 1;
  }
  for (std::size_t i = 0; i < end; ++i) {
    const unsigned char ch = row[i].ch;
    if (ch >= 0x20 && ch < 0x7F) {
      *out++ = static_cast<char>(ch);
    } else {
      // The entry's four bytes at once: its three bytes and its size, which
      // the next character or the line feed writes over.
      const Utf8Bytes& u = kCp437Utf8[ch];
      static_assert(sizeof(Utf8Bytes) == 4);
      std::memcpy(out, &u, sizeof u);
      out += u.size;
    }
  }
#endif
  *out++ = '\n';
  outSize_ = static_cast<std::size_t>(out - out_.get());
  if (outSize_ >= kOutBlock) flushOutput();
}

void PlainText::writeScreen(const Screen& screen) {
  int last = kTextRows;
  while (last >= 1 && blankRow(screen.row(last))) --last;
  for (int r = 1; r <= last; ++r) writeRow(screen.row(r));
}

void PlainText::scrolling(const Screen& screen) {
  // A blank row that scrolls off was read as an empty line.
  writeRow(screen.row(1));
}

void PlainText::clearing(const Screen& screen) { writeScreen(screen); }

void PlainText::finish(const Screen& screen) {
  writeScreen(screen);
  flushOutput();
}

void PlainText::flushOutput() {
  std::size_t done = 0;
  while (done < outSize_ && outputError_ == 0) {
    const char* bytes = out_.get() + done;
    const std::size_t size = outSize_ - done;
    const ssize_t n = socketOut_ ? ::send(writeFd_, bytes, size, MSG_DONTWAIT) : ::write(writeFd_, bytes, size);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!waitForOutput()) break;
    } else if (n < 0 && errno != EINTR) {
      outputError_ = errno;
    }
  }
  // After a failure, or once an ending signal's patience has run out, the
  // rest is dropped: there is nowhere to send it.
  outSize_ = 0;
}

bool PlainText::waitForOutput() {
  // The output and the signals together: an ending signal stops the wait.
  std::array<pollfd, 2> fds{};
  fds[0] = {writeFd_, POLLOUT, 0};
  fds[1] = {signals_ != nullptr ? signals_->fd() : -1, POLLIN, 0};
  int timeoutMs = -1;
  if (endingSignal_ != 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUpAt_ - Clock::now()).count();
    if (left <= 0) return false;
    timeoutMs = static_cast<int>(left);
  }
  const int ready = ::poll(fds.data(), fds.size(), timeoutMs);
  if (ready > 0 && (fds[1].revents & POLLIN) != 0) noteSignal();
  return ready != 0 || timeoutMs < 0;
}

// ---- input ----

void PlainText::noteSignal() {
  const int s = signals_ != nullptr ? signals_->take() : 0;
  if (s != 0 && endingSignal_ == 0) {
    endingSignal_ = s;
    giveUpAt_ = Clock::now() + kPatienceAfterSignal;
  }
}

void PlainText::takeSignals(bool wait) {
  if (signals_ == nullptr || signals_->fd() < 0) return;
  if (wait && endingSignal_ == 0) {
    std::array<pollfd, 2> fds{};
    fds[0] = {setup_.in, POLLIN, 0};
    fds[1] = {signals_->fd(), POLLIN, 0};
    while (::poll(fds.data(), fds.size(), -1) < 0 && errno == EINTR) {
    }
  }
  noteSignal();
  endForSignal();
}

void PlainText::endForSignal() const {
  switch (endingSignal_) {
    case 0: return;
    case SIGHUP: throw RunEnded{RunEnded::Reason::HangUp};
    case SIGTERM: throw RunEnded{RunEnded::Reason::Terminate};
    default: throw RunEnded{RunEnded::Reason::Interrupt};  // SIGINT, SIGQUIT
  }
}

void PlainText::readInput() {
  takeSignals(false);
  // Input that has not come yet: what is finished goes out first, so the
  // other end of a pipe can read it while the program waits.
  pollfd ready{setup_.in, POLLIN, 0};
  if (::poll(&ready, 1, 0) == 0) {
    flushOutput();
    if (signals_ != nullptr && signals_->fd() >= 0) {
      takeSignals(true);
    } else {
      ::poll(&ready, 1, -1);
    }
  }
  // A CR held from the last read comes first, so an LF at the start of this
  // read still belongs to it.
  std::size_t start = 0;
  if (heldCr_) {
    in_[0] = '\r';
    start = 1;
    heldCr_ = false;
  }
  for (;;) {
    const ssize_t n = ::read(setup_.in, in_.get() + start, kReadSize);
    if (n > 0) {
      inStart_ = 0;
      inEnd_ = start + static_cast<std::size_t>(n);
      return;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      if (signals_ != nullptr && signals_->fd() >= 0) {
        takeSignals(true);
      } else {
        pollfd p{setup_.in, POLLIN, 0};
        ::poll(&p, 1, -1);
      }
      continue;
    }
    // The end of input, or input that cannot be read any more (a folder,
    // an I/O error), which the run reports when it has ended.
    if (n < 0) inputError_ = errno;
    inputEnded_ = true;
    inStart_ = 0;
    inEnd_ = start;
    return;
  }
}

bool PlainText::decodeMore() {
  if (inStart_ == inEnd_) {
    if (inputEnded_) return false;
    readInput();
    if (inStart_ == inEnd_) {
      decoder_.flush(keys_);  // the end: a lone ESC is Esc
      return !keys_.empty();
    }
  }
  std::size_t end = std::min(inEnd_, inStart_ + kDecodeSize);
  bool holdCr = false;
  if (in_[end - 1] == '\r') {
    if (end < inEnd_) {
      ++end;  // a CR and what follows it are decoded together
    } else if (!inputEnded_) {
      --end;  // the CR waits for the next read
      holdCr = true;
    }
  }
  // Up to the next typed characters, which takeTyped may take as they are.
  const std::size_t fed = decoder_.feedToTyped(std::string_view(in_.get() + inStart_, end - inStart_), keys_);
  if (inStart_ + fed < end) {
    inStart_ += fed;
    return true;
  }
  heldCr_ = holdCr;
  inStart_ = heldCr_ ? inEnd_ : end;
  if (inStart_ == inEnd_ && inputEnded_) decoder_.flush(keys_);
  return true;
}

std::size_t PlainText::takeTyped(char* out, std::size_t room) {
  if (outputError_ != 0) return 0;  // the run ends at the next key
  // Keys decoded already come first; the bytes after them only then.
  std::size_t n = 0;
  while (n < room && next_ < keys_.size() && KeyDecoder::typedCharacter(keys_[next_])) out[n++] = keys_[next_++][0];
  if (next_ < keys_.size() || inStart_ == inEnd_) return n;
  const std::size_t typed =
      decoder_.takePrintable(std::string_view(in_.get() + inStart_, inEnd_ - inStart_), room - n);
  copyTyped(in_.get() + inStart_, typed, out + n);
  inStart_ += typed;
  return n + typed;
}

bool PlainText::takeEnter() {
  if (next_ < keys_.size() || outputError_ != 0) return false;
  const std::size_t n = decoder_.takeEnter(std::string_view(in_.get() + inStart_, inEnd_ - inStart_));
  inStart_ += n;
  return n > 0;
}

Backend::TypedRun PlainText::waitTyped(const Screen&, char* out, std::size_t room) {
  TypedRun typed{PlainText::takeTyped(out, room), false};
  // The Enter after them, where waitKey would hand it out at once: with no
  // signal that ends the run first.
  typed.enter = endingSignal_ == 0 && takeEnter();
  return typed;
}

Key PlainText::waitKey(const Screen&) {
  endForSignal();  // one that came while the output waited
  // The Enter that ends a typed line, straight from the input's bytes.
  if (takeEnter()) return kEnterKey;
  while (next_ >= keys_.size()) {
    keys_.clear();
    next_ = 0;
    if (outputError_ != 0 || !decodeMore()) throw RunEnded{RunEnded::Reason::EndOfInput};
  }
  return std::move(keys_[next_++]);
}

}  // namespace zx
