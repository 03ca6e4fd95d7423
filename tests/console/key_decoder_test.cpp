// Terminal input bytes to keys, byte by byte.
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zx {
namespace {

// Keys as a readable list: printable characters as themselves, others as
// <n>, special keys as <0:scan>.
std::string show(const std::vector<Key>& keys) {
  std::string out;
  for (const Key& k : keys) {
    // Special keys are two bytes, a NUL and then the scan code. The size is tested first so that
    // k[1] is read only when it exists. The cast keeps scan codes above 127 positive: F11 shows as
    // <0:133> even where char is signed.
    if (k.size() == 2 && k[0] == '\0') {
      out += "<0:" + std::to_string(static_cast<unsigned char>(k[1])) + ">";
    } else if (k.size() == 1 && static_cast<unsigned char>(k[0]) >= 0x20 && static_cast<unsigned char>(k[0]) < 0x7F) {
      out += k;
    } else {
      // A key of any other shape shows each of its bytes as its own <n>, so Enter gives <13> and
      // code page character 241 gives <241>. An empty key adds nothing.
      for (char ch : k) out += "<" + std::to_string(static_cast<unsigned char>(ch)) + ">";
    }
  }
  return out;
}

// Feeds all bytes at once, then flushes as the backend does when no more
// bytes come in time.
std::string decodeAll(std::string_view bytes) {
  // A new decoder for each call, so a sequence left open by one case cannot swallow the first
  // bytes of the next.
  KeyDecoder d;
  std::vector<Key> keys;
  d.feed(bytes, keys);
  // Settles whatever is still open: a lone ESC comes out as <27>, while an unfinished "\x1B[" or
  // "\xE2\x95" gives no key.
  d.flush(keys);
  return show(keys);
}

// Feeds the bytes one at a time, as a slow terminal or a split read delivers
// them, without any flush in between.
std::string decodeByteByByte(std::string_view bytes) {
  KeyDecoder d;
  std::vector<Key> keys;
  // The cast keeps the byte in 0 to 255; where char is signed, 0xC2 would otherwise be -62.
  for (char ch : bytes) d.feed(static_cast<unsigned char>(ch), keys);
  d.flush(keys);
  return show(keys);
}

// `bytes` is a std::string so that it can hold a NUL, given an explicit length; `keys` is in the
// notation of show().
struct Case {
  const char* name;
  std::string bytes;
  std::string keys;
};

// Some literals are split because a hex escape takes in every hex digit after it: "\x80b" would be
// one oversized escape, so "b" stands apart.
const std::vector<Case> kCases = {
    {"plain text", "62 miles", "62 miles"},
    {"plus-minus in UTF-8 is 241", "\xC2\xB1", "<241>"},
    {"box drawing in UTF-8", "\xE2\x95\x94\xE2\x95\x90", "<201><205>"},
    {"cent sign", "\xC2\xA2", "<155>"},
    {"euro sign has no cell and is ignored", "a\xE2\x82\xAC" "b", "ab"},
    {"emoji outside the code page ignored", "\xF0\x9F\x98\x80x", "x"},
    {"stray continuation byte ignored", "a\x80" "b", "ab"},
    {"truncated sequence then ASCII", "\xE2\x95" "A", "A"},
    {"invalid lead bytes ignored", "\xC0\xAF\xFF" "z", "z"},
    {"overlong form ignored", "\xE0\x80\xAF" "z", "z"},
    {"surrogate ignored", "\xED\xA0\x80" "z", "z"},
    {"C1 control in UTF-8 ignored", "\xC2\x85" "z", "z"},
    {"CR is Enter", "a\r", "a<13>"},
    {"LF is Enter", "a\n", "a<13>"},
    {"CR LF is one Enter", "a\r\nb\r\n", "a<13>b<13>"},
    {"LF LF is two Enters", "\n\n", "<13><13>"},
    {"CR CR is two Enters", "\r\r", "<13><13>"},
    {"DEL is Backspace", "\x7F", "<8>"},
    {"BS is Backspace", "\x08", "<8>"},
    {"Tab passes", "\t", "<9>"},
    {"NUL is no key", std::string("\0a", 2), "a"},
    {"ESC alone after the wait", "\x1B", "<27>"},
    {"ESC ESC", "\x1B\x1B", "<27><27>"},
    {"ESC then a letter (Alt)", "\x1Bx", "<27>x"},
    {"Up CSI", "\x1B[A", "<0:72>"},
    {"Down Right Left", "\x1B[B\x1B[C\x1B[D", "<0:80><0:77><0:75>"},
    {"Up SS3 (application mode)", "\x1BOA", "<0:72>"},
    {"Home and End CSI", "\x1B[H\x1B[F", "<0:71><0:79>"},
    {"Home and End SS3", "\x1BOH\x1BOF", "<0:71><0:79>"},
    {"Home and End tilde forms", "\x1B[1~\x1B[4~\x1B[7~\x1B[8~", "<0:71><0:79><0:71><0:79>"},
    {"F1 SS3", "\x1BOP", "<0:59>"},
    {"F1-F4 SS3", "\x1BOP\x1BOQ\x1BOR\x1BOS", "<0:59><0:60><0:61><0:62>"},
    {"F5 tilde", "\x1B[15~", "<0:63>"},
    {"F6-F10 tilde", "\x1B[17~\x1B[18~\x1B[19~\x1B[20~\x1B[21~", "<0:64><0:65><0:66><0:67><0:68>"},
    {"F11 F12", "\x1B[23~\x1B[24~", "<0:133><0:134>"},
    {"F1-F5 Linux console", "\x1B[[A\x1B[[E", "<0:59><0:63>"},
    {"Insert Delete", "\x1B[2~\x1B[3~", "<0:82><0:83>"},
    {"Page Up Page Down", "\x1B[5~\x1B[6~", "<0:73><0:81>"},
    {"modifiers are ignored", "\x1B[1;5A\x1B[3;2~\x1B[1;2P", "<0:72><0:83><0:59>"},
    {"unknown tilde number dropped", "\x1B[99~x", "x"},
    {"unknown final dropped", "\x1B[Zx", "x"},
    {"private sequence dropped", "\x1B[?1;2cx", "x"},
    {"focus event dropped", "\x1B[Ix", "x"},
    {"overlong parameters dropped", "\x1B[" + std::string(100, '1') + "~x", "x"},
    {"sequence broken by a control byte", "\x1B[1\rx", "<13>x"},
    {"sequence broken by ESC starts a new one", "\x1B[1\x1B[A", "<0:72>"},
    {"keypad Enter in application mode", "\x1BOM", "<13>"},
    {"keypad digits in application mode", "\x1BOp\x1BOy\x1BOk", "09+"},
    {"unfinished CSI at the wait is dropped", "\x1B[", ""},
    {"unfinished UTF-8 at the wait is dropped", "\xE2\x95", ""},
};

TEST(KeyDecoder, BytesToKeys) {
  for (const Case& c : kCases) {
    EXPECT_EQ(decodeAll(c.bytes), c.keys) << c.name;
    // The same expectation as for the single read: where the input is cut must not change the
    // keys.
    EXPECT_EQ(decodeByteByByte(c.bytes), c.keys) << c.name << " (byte by byte)";
  }
}

TEST(KeyDecoder, PendingOnlyWhileASequenceIsOpen) {
  KeyDecoder d;
  std::vector<Key> keys;
  d.feed('a', keys);
  EXPECT_FALSE(d.pending());
  d.feed(0x1B, keys);
  EXPECT_TRUE(d.pending());  // Esc or the start of a sequence: the backend waits
  d.feed('[', keys);
  EXPECT_TRUE(d.pending());
  // The final byte closes the sequence, so nothing is left to wait for.
  d.feed('A', keys);
  EXPECT_FALSE(d.pending());
  // The lead byte of a two-byte UTF-8 character leaves the decoder pending just as ESC does; 0xB1
  // then completes U+00B1, code page 241.
  d.feed(0xC2, keys);
  EXPECT_TRUE(d.pending());
  d.feed(0xB1, keys);
  EXPECT_FALSE(d.pending());
  // Six bytes make three keys, in the order in which they were completed.
  EXPECT_EQ(show(keys), "a<0:72><241>");
}

TEST(KeyDecoder, SplitSequenceAcrossReadsCompletesWithoutFlush) {
  KeyDecoder d;
  std::vector<Key> keys;
  // The cut falls inside the parameter: the 1 must be kept so that the next read makes it 15,
  // which is F5 (scan 63). With the 1 lost, "5~" would read as Page Up (73).
  d.feed("\x1B[1", keys);
  EXPECT_TRUE(keys.empty());
  // This read ends one sequence and opens a UTF-8 character, so only F5 is out so far.
  d.feed("5~\xE2", keys);
  EXPECT_EQ(show(keys), "<0:63>");
  d.feed("\x94\x80", keys);  // the rest of U+2500 "─"
  EXPECT_EQ(show(keys), "<0:63><196>");
}

TEST(KeyDecoder, FlushAfterEscTimeoutThenNewSequence) {
  KeyDecoder d;
  std::vector<Key> keys;
  d.feed(0x1B, keys);
  d.flush(keys);  // the wait ran out: Esc
  // The flush has closed the sequence; without it these bytes would complete ESC [ A and give
  // <0:72>.
  d.feed("[A", keys);  // now plain characters, not a sequence
  EXPECT_EQ(show(keys), "<27>[A");
}

}  // namespace
}  // namespace zx
