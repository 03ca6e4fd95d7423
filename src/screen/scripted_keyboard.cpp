// The scripted keyboard and its readable key scripts.
#include "screen/scripted_keyboard.h"

#include <utility>

#include "numbers/fault.h"
#include "text/cp437.h"

namespace zx {

namespace {
struct NamedKey {
  std::string_view name;
  Key key;
};

// Built on the first call and kept for later ones. Names match exactly, case included: "<enter>"
// is no key name and types seven characters.
const std::vector<NamedKey>& namedKeys() {
  // clang-format off
  static const std::vector<NamedKey> names = {
      {"Enter", kEnterKey},           {"Esc", kEscKey},
      {"BS", kBackspaceKey},          {"Tab", "\t"},
      {"Up", specialKey(scan::Up)},   {"Down", specialKey(scan::Down)},
      {"Left", specialKey(scan::Left)}, {"Right", specialKey(scan::Right)},
      {"Home", specialKey(scan::Home)}, {"End", specialKey(scan::End)},
      {"PgUp", specialKey(scan::PageUp)}, {"PgDn", specialKey(scan::PageDown)},
      {"Ins", specialKey(scan::Insert)}, {"Del", specialKey(scan::Delete)},
      {"F1", specialKey(scan::F1)},   {"F2", specialKey(scan::F2)},
      {"F3", specialKey(scan::F3)},   {"F4", specialKey(scan::F4)},
      {"F5", specialKey(scan::F5)},   {"F6", specialKey(scan::F6)},
      {"F7", specialKey(scan::F7)},   {"F8", specialKey(scan::F8)},
      {"F9", specialKey(scan::F9)},   {"F10", specialKey(scan::F10)},
      {"F11", specialKey(scan::F11)}, {"F12", specialKey(scan::F12)},
  };
  // clang-format on
  return names;
}
}  // namespace

std::vector<Key> ScriptedKeyboard::parseScript(std::string_view script) {
  std::vector<Key> keys;
  std::size_t i = 0;
  while (i < script.size()) {
    if (script[i] == '<') {
      // Tested before the search for a name, so "<<Up>" types "<", "U", "p" and ">" and not the
      // arrow key.
      if (i + 1 < script.size() && script[i + 1] == '<') {
        keys.push_back("<");
        i += 2;
        continue;
      }
      std::size_t close = script.find('>', i);
      if (close != std::string_view::npos) {
        std::string_view name = script.substr(i + 1, close - i - 1);
        bool found = false;
        for (const auto& nk : namedKeys()) {
          if (nk.name == name) {
            keys.push_back(nk.key);
            found = true;
            break;
          }
        }
        // With an unknown name or no closing ">", i still stands on the "<", which is then typed
        // like any other character.
        if (found) {
          i = close + 1;
          continue;
        }
      }
    }
    // Moves i past the character read; nothing else on this path does, so the loop relies on it to
    // end.
    char32_t c = detail::decodeUtf8(script.data(), script.size(), i);
    int b = unicodeToCp437(c);
    if (b >= 0) {
      keys.push_back(Key(1, static_cast<char>(b)));
    } else if (c != 0xFFFD) {
      keys.push_back(kNoCharacterKey);  // typed as the terminal does it
    }
  }
  return keys;
}

ScriptedKeyboard ScriptedKeyboard::fromScript(std::string_view script) { return ScriptedKeyboard(parseScript(script)); }

// Leaves next_ alone, so keys can be added between reads. Each script is parsed by itself: "<Up"
// and then ">" types four characters.
void ScriptedKeyboard::add(std::string_view script) {
  for (auto& k : parseScript(script)) keys_.push_back(std::move(k));
}

// Keys read stay in the list, which lets rewind() replay them. The throw leaves next_ at the end,
// so further calls throw too until there are keys to read again.
Key ScriptedKeyboard::waitKey(const Screen&) {
  if (next_ >= keys_.size()) throw RunEnded{RunEnded::Reason::KeysExhausted};
  return keys_[next_++];
}

}  // namespace zx
