// Terminal input bytes to keys, byte by byte.
#include "keys/key_decoder.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zx {
namespace {

// Keys as a readable list: printable characters as themselves, others as
// <n>, special keys as <0:scan>.
std::string show(const std::vector<Key>& keys) {
  std::string out;
  for (const Key& k : keys) {
    if (k.size() == 2 && k[0] == '\0') {
      out += "<0:" + std::to_string(static_cast<unsigned char>(k[1])) + ">";
    } else if (k.size() == 1 && static_cast<unsigned char>(k[0]) >= 0x20 && static_cast<unsigned char>(k[0]) < 0x7F) {
      out += k;
    } else {
      for (char ch : k) out += "<" + std::to_string(static_cast<unsigned char>(ch)) + ">";
    }
  }
  return out;
}

// The same, the typed characters at the head of what is left of a read
// taken `most` at a time as characters, a line end there taken as Enter
// (knowing the read ends where it ends, as the terminal does, or not, as
// the plain text does with parts of its reads), and the rest fed up to the
// next typed characters. Where startsTyped says typed characters come
// next, takePrintable takes some, and only there.
std::string decodeReadsTakingTyped(const std::vector<std::string_view>& reads, std::size_t most, bool readEnds) {
  KeyDecoder d;
  std::vector<Key> keys;
  for (std::string_view read : reads) {
    while (!read.empty()) {
      const bool startsTyped = d.startsTyped(read);
      std::size_t n = d.takePrintable(read, most);
      EXPECT_EQ(startsTyped, n > 0) << "before \"" << read << "\"";
      for (std::size_t i = 0; i < n; ++i) keys.push_back(Key(1, read[i]));
      if (n == 0 && (n = d.takeEnter(read, readEnds)) > 0) keys.push_back(kEnterKey);
      if (n == 0) n = d.feedToTyped(read, keys);
      read.remove_prefix(n);
    }
  }
  d.flush(keys);
  return show(keys);
}

// Feeds the bytes in the given reads, then flushes as the backend does when
// no more bytes come in time.
std::string decodeReads(const std::vector<std::string_view>& reads) {
  KeyDecoder d;
  std::vector<Key> keys;
  for (std::string_view read : reads) d.feed(read, keys);
  d.flush(keys);
  return show(keys);
}

// Each byte in a read of its own, as a slow terminal or a laggy link
// delivers them, without any flush in between.
std::string decodeByteByByte(std::string_view bytes) {
  std::vector<std::string_view> reads;
  for (std::size_t i = 0; i < bytes.size(); ++i) reads.push_back(bytes.substr(i, 1));
  return decodeReads(reads);
}

struct Case {
  const char* name;
  std::string bytes;
  std::string keys;
  // The keys when every byte comes in a read of its own, where that differs.
  std::optional<std::string> byteByByte = std::nullopt;
};

const std::string kNoChar = "<0:0>";

// clang-format off
const std::vector<Case> kCases = {
    {"plain text", "62 miles", "62 miles"},
    {"plus-minus in UTF-8 is 241", "\xC2\xB1", "<241>"},
    {"box drawing in UTF-8", "\xE2\x95\x94\xE2\x95\x90", "<201><205>"},
    {"cent sign", "\xC2\xA2", "<155>"},
    {"euro sign is a key without a character", "a\xE2\x82\xAC" "b", "a" + kNoChar + "b"},
    {"emoji is a key without a character", "\xF0\x9F\x98\x80x", kNoChar + "x"},
    {"smiley (a graphic below 32) is a key without a character", "\xE2\x98\xBA", kNoChar},
    {"stray continuation byte ignored", "a\x80" "b", "ab"},
    {"truncated sequence then ASCII", "\xE2\x95" "A", "A"},
    {"invalid lead bytes ignored", "\xC0\xAF\xFF" "z", "z"},
    {"overlong form ignored", "\xE0\x80\xAF" "z", "z"},
    {"overlong form of the cent sign ignored", "\xE0\x82\xA2" "z", "z"},
    {"surrogate ignored", "\xED\xA0\x80" "z", "z"},
    {"C1 control in UTF-8 ignored", "\xC2\x85" "z", "z"},
    {"CR is Enter", "a\r", "a<13>"},
    {"LF is Enter", "a\n", "a<13>"},
    {"CR LF in one read is one Enter; apart they are two", "a\r\nb\r\n", "a<13>b<13>", "a<13><13>b<13><13>"},
    {"LF CR is two Enters", "\n\r", "<13><13>"},
    {"LF LF is two Enters", "\n\n", "<13><13>"},
    {"CR CR is two Enters", "\r\r", "<13><13>"},
    {"DEL is Backspace", "\x7F", "<8>"},
    {"BS is Backspace", "\x08", "<8>"},
    {"Tab passes", "\t", "<9>"},
    {"NUL is Ctrl-@", std::string("\0a", 2), "<0:3>a"},
    {"Shift-Tab", "\x1B[Z\x1B[1;2Z", "<0:15><0:15>"},
    {"ESC alone after the wait", "\x1B", "<27>"},
    {"ESC ESC", "\x1B\x1B", "<27><27>"},
    {"Alt-X", "\x1Bx", "<0:45>"},
    {"Alt and letters of each row, either case", "\x1Bq\x1Bp\x1B" "a\x1Bl\x1BZ\x1BM", "<0:16><0:25><0:30><0:38><0:44><0:50>"},
    {"Alt and digits", "\x1B" "1\x1B" "9\x1B" "0", "<0:120><0:128><0:129>"},
    {"Alt-Shift-O alone at the wait", "\x1BO", "<0:24>"},
    {"Alt-Shift-P alone at the wait", "\x1BP", "<0:25>"},
    {"Alt-Shift-X alone at the wait", "\x1BX", "<0:45>"},
    {"Alt and a key without an Alt code is Esc, then the key", "\x1B-\x1B\r", "<27>-<27><13>"},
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
    {"unknown final dropped", "\x1B[Jx", "x"},
    {"private sequence dropped", "\x1B[?1;2cx", "x"},
    {"focus event dropped", "\x1B[Ix", "x"},
    {"bracketed paste marks dropped, the text between typed", "\x1B[200~1 m\r\x1B[201~", "1 m<13>"},
    {"SGR mouse report dropped", "\x1B[<0;10;5Mx\x1B[<0;10;5mx", "xx"},
    {"overlong parameters dropped", "\x1B[" + std::string(100, '1') + "~x", "x"},
    {"sequence broken by a control byte", "\x1B[1\rx", "<13>x"},
    {"sequence broken by ESC starts a new one", "\x1B[1\x1B[A", "<0:72>"},
    {"keypad Enter in application mode", "\x1BOM", "<13>"},
    {"keypad digits in application mode", "\x1BOp\x1BOy\x1BOk", "09+"},
    // Keys by their code: the kitty keyboard protocol and modifyOtherKeys.
    {"kitty: a letter", "\x1B[97u", "a"},
    {"kitty: Enter, Tab, Esc and Backspace", "\x1B[13u\x1B[9u\x1B[27u\x1B[127u", "<13><9><27><8>"},
    {"kitty: Shift-Tab and Shift-Enter", "\x1B[9;2u\x1B[13;2u", "<0:15><13>"},
    {"kitty: Ctrl with letters", "\x1B[97;5u\x1B[119;5u\x1B[85;6u", "<1><23><21>"},
    {"kitty: Ctrl-Space and Ctrl-[", "\x1B[32;5u\x1B[91;5u", "<0:3><27>"},
    {"kitty: Shift and Caps Lock make capitals, both do not", "\x1B[97;2u\x1B[97;65u\x1B[97;66u", "AAa"},
    {"kitty: the shifted key as reported", "\x1B[49:33;2u", "!"},
    {"kitty: Alt and a letter, Alt and a key without an Alt code", "\x1B[120;3u\x1B[45;3u", "<0:45><27>-"},
    {"kitty: a character outside ASCII, and text sent with a key", "\x1B[233u\x1B[0;;233u\x1B[97;;97u", "<130><130>a"},
    {"kitty: the keypad", "\x1B[57400u\x1B[57413u\x1B[57414u\x1B[57419u", "1+<13><0:72>"},
    {"kitty: modifier keys alone and keys coming up are no key", "\x1B[57441;2u\x1B[97;1:3u\x1B[97;1:2u\x1B[1;1:3A", "a"},
    {"kitty: the flags reply dropped", "\x1B[?1ux", "x"},
    {"modifyOtherKeys: Ctrl-A, Shift-A, Alt-1, Ctrl-Enter", "\x1B[27;5;97~\x1B[27;2;65~\x1B[27;3;49~\x1B[27;5;13~", "<1>A<0:120><13>"},
    {"unfinished CSI at the wait is dropped", "\x1B[", ""},
    {"unfinished UTF-8 at the wait is dropped", "\xE2\x95", ""},
    // Strings the terminal sends of its own accord and mouse reports.
    {"OSC 52 clipboard reply after a line, ended by ST", "12 feet\x1B]52;c;aGVsbG8=\x1B\\\r", "12 feet<13>"},
    {"OSC colour reply ended by BEL", "\x1B]11;rgb:0000/0000/0000\x07x", "x"},
    {"DCS reply", "\x1BP1$r0m\x1B\\x", "x"},
    {"APC string", "\x1B_Gi=1;OK\x1B\\x", "x"},
    {"PM string", "\x1B^private\x07x", "x"},
    {"SOS string", "\x1BXhello\x1B\\x", "x"},
    {"controls, DEL, UTF-8 and a lone backslash inside a string", "\x1B]0;a\r\n\x7F\\\xE2\x94\x9C\x08\x1B\\x", "x"},
    {"a string cut off by another sequence", "\x1B]0;title\x1B[A", "<0:72>"},
    {"ESC ESC before the ST of a string", "\x1B]0;t\x1B\x1B\\x", "x"},
    {"a string cut off by Alt and a letter", "\x1BPq\x1Bq", "<0:16>"},
    {"unterminated string at the wait is dropped", "\x1B]52;c;aGVs", ""},
    {"OSC introducer alone at the wait is dropped", "\x1B]", ""},
    {"X10 mouse report", "a\x1B[M !!b", "ab"},
    {"X10 mouse report of any bytes", "\x1B[M\x1B\r\xFFx", "x"},
    {"X10 mouse report unfinished at the wait", "\x1B[M #", ""},
};
// clang-format on

TEST(KeyDecoder, BytesToKeys) {
  for (const Case& c : kCases) {
    EXPECT_EQ(decodeReads({c.bytes}), c.keys) << c.name;
    EXPECT_EQ(decodeByteByByte(c.bytes), c.byteByByte.value_or(c.keys)) << c.name << " (byte by byte)";
    if (c.byteByByte) continue;
    // Split into two reads at every place.
    const std::string_view all = c.bytes;
    for (std::size_t at = 1; at < all.size(); ++at) {
      EXPECT_EQ(decodeReads({all.substr(0, at), all.substr(at)}), c.keys) << c.name << " (split at " << at << ")";
    }
  }
}

TEST(KeyDecoder, BytesOfAOneByteCodeAreItsCharacters) {
  // Latin-1: each byte from 160 on is the Unicode character of that number.
  std::array<char32_t, 128> latin1{};
  for (std::size_t i = 0; i < latin1.size(); ++i) latin1[i] = static_cast<char32_t>(0x80 + i);
  KeyDecoder d;
  d.useSingleByteCharset(latin1);
  std::vector<Key> keys;
  // é and ü are in code page 437, ¤ is not (a key without a character),
  // 0x85 and 0x90 are C1 controls (no key); ASCII and sequences as ever.
  d.feed(
      "\xE9\xFC\xA4\x85\x90"
      "a\x1B[A\xB1",
      keys);
  EXPECT_EQ(show(keys), "<130><129><0:0>a<0:72><241>");
  // A byte that is no character of the code is no key.
  std::array<char32_t, 128> none{};
  KeyDecoder ascii;
  ascii.useSingleByteCharset(none);
  keys.clear();
  ascii.feed("\xC3\xA9x", keys);
  EXPECT_EQ(show(keys), "x");
}

TEST(KeyDecoder, LineFeedAfterCarriageReturnOnlyInTheSameRead) {
  EXPECT_EQ(decodeReads({"\r\n", "\n"}), "<13><13>");
  EXPECT_EQ(decodeReads({"\r", "\n"}), "<13><13>");
  EXPECT_EQ(decodeReads({"a\r", "\nb"}), "a<13><13>b");
}

TEST(KeyDecoder, PendingOnlyWhileASequenceIsOpen) {
  KeyDecoder d;
  std::vector<Key> keys;
  struct Read {
    std::string_view bytes;
    bool pending;
  };
  // After each read: may the bytes so far still be the start of more?
  const Read reads[] = {
      {"a", false},    {"\x1B", true}, {"[", true},    {"A", false},  {"\xC2", true},   {"\xB1", false}, {"\r", false},
      {"\x1B]", true}, {"52;c", true}, {"\x1B", true}, {"\\", false}, {"\x1B[M", true}, {" !", true},    {"!", false},
  };
  for (const Read& r : reads) {
    d.feed(r.bytes, keys);
    EXPECT_EQ(d.pending(), r.pending) << "after a read of " << show({Key(r.bytes)});
  }
  EXPECT_EQ(show(keys), "a<0:72><241><13>");
}

TEST(KeyDecoder, SplitSequenceAcrossReadsCompletesWithoutFlush) {
  KeyDecoder d;
  std::vector<Key> keys;
  d.feed("\x1B[1", keys);
  EXPECT_TRUE(keys.empty());
  d.feed("5~\xE2", keys);
  EXPECT_EQ(show(keys), "<0:63>");
  d.feed("\x94\x80", keys);  // the rest of U+2500 "─"
  EXPECT_EQ(show(keys), "<0:63><196>");
}

TEST(KeyDecoder, FlushAfterEscTimeoutThenNewSequence) {
  KeyDecoder d;
  std::vector<Key> keys;
  d.feed("\x1B", keys);
  d.flush(keys);       // the wait ran out: Esc
  d.feed("[A", keys);  // now plain characters, not a sequence
  EXPECT_EQ(show(keys), "<27>[A");
}

TEST(KeyDecoder, StringCutByTheWaitLeavesTheRestAsTyping) {
  // A string whose end does not come in time is dropped, so no stray string
  // can swallow the keys typed after it.
  KeyDecoder d;
  std::vector<Key> keys;
  d.feed("\x1B]52;c;aGVs", keys);
  d.flush(keys);
  d.feed("5 m\r", keys);
  EXPECT_EQ(show(keys), "5 m<13>");
}

TEST(KeyDecoder, TypedCharactersTakenStraightFromTheBytesAreTheKeysFeedingThemGives) {
  const std::vector<std::vector<std::string_view>> cases = {
      {"62 MILES PER HOUR\r", "km per hour\r"},
      {"a line typed of more than thirty-two characters\xC2\xB1 and a DEL\x7f\r"},
      {"ab\r", "\ncd\r\n\nx"},                      // CR LF across reads, a second LF an Enter
      {"a\r\r\nb\n\rc\rd\r", "e\r"},                // line ends of every kind, a CR ending a read
      {"a\x1b[1;5Cb\x1bOPc\x1bx"},                  // sequences between characters, Alt-x
      {"a\x1b", "[Ab", "\x1b]11;rgb:0/0/0\x07c"},  // a sequence split across reads, a terminal string
      {"\xC2\xB1x\xE2\x95", "\x94y\x7f\x08\x00z"},  // UTF-8, split too; Backspace, NUL
      {"\x1b[M !!t", "\x1b"},          // a mouse report, a lone ESC at the end
  };
  for (const std::vector<std::string_view>& reads : cases) {
    for (std::size_t most : {1u, 2u, 1000u}) {
      for (bool readEnds : {false, true}) {
        EXPECT_EQ(decodeReadsTakingTyped(reads, most, readEnds), decodeReads(reads))
            << reads.front() << " " << most << (readEnds ? " reads ending" : "");
      }
    }
  }
}

}  // namespace
}  // namespace zx
