// How the terminal encodes characters, as the locale says.
#include <langinfo.h>
#include <locale.h>
#include <strings.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "terminal/terminal.h"

namespace zx {

LocaleCharset charsetOfLocale(const char* name) {
  LocaleCharset charset;
  // A name that says UTF-8 is believed first: the C library linked into
  // the program itself (a static executable) finds such a locale but not
  // its character set, and would call it ASCII.
  std::string shown = name;
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (shown.empty() && value != nullptr) shown = value;
  }
  for (char& ch : shown) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (shown.find("utf-8") != std::string::npos || shown.find("utf8") != std::string::npos) return charset;
  locale_t locale = ::newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(nullptr));
  if (locale == static_cast<locale_t>(nullptr)) {
    charset.utf8 = false;
    return charset;
  }
  const char* codeset = ::nl_langinfo_l(CODESET, locale);
  charset.utf8 = codeset != nullptr && (::strcasecmp(codeset, "UTF-8") == 0 || ::strcasecmp(codeset, "UTF8") == 0);
  if (!charset.utf8) {
    locale_t before = ::uselocale(locale);
    if (MB_CUR_MAX == 1) {
      for (int b = 128; b < 256; ++b) {
        const wint_t wide = std::btowc(b);
        if (wide != WEOF) charset.upper[static_cast<std::size_t>(b - 128)] = static_cast<char32_t>(wide);
      }
    }
    ::uselocale(before);
  }
  ::freelocale(locale);
  return charset;
}

}  // namespace zx
