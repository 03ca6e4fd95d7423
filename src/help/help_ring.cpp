// The help ring: fifteen pages read forward only, a prompt after each, Enter
// for the next page (the closing screen leads back to the description) and
// any other key to leave help with the cursor placed by the page's rule.
//
// The ring is walked by a loop over page numbers, so going round it any
// number of times takes no extra memory.
#include <array>

#include "screen/console.h"
#include "screen/keys.h"
#include "help/help.h"
#include "help/help_pages.h"

namespace zx {

namespace {

constexpr int kPageCount = 15;
constexpr int kFirstUnitPage = 2;
constexpr int kLastUnitPage = 4;
constexpr int kIllustrationsPage = 9;
constexpr int kClosingPage = 15;

// The prompt printed after each ring page; two texts go one after the other
// on the same row. The description prints its own prompt.
struct Prompt {
  std::string_view first;
  std::string_view second;
};

constexpr std::array<Prompt, kPageCount + 1> kPrompts = {{
    {"", ""},  // pages count from 1
    {"", ""},
    {"PRESS ENTER FOR `VALID UNITS (H - R)', or ANY OTHER KEY TO LEAVE `HELP'.", ""},
    {"PRESS ENTER FOR THE `VALID UNITS (S - Z)', or ANY OTHER KEY TO LEAVE `HELP'.", ""},
    {"PRESS ENTER FOR Abbreviated│Pseudo Units (page 1/3), or ANY OTHER KEY TO LEAVE."_cp, ""},
    {"PRESS ENTER FOR Abbreviated│Pseudo Units (page 2/3), or ANY OTHER KEY TO LEAVE."_cp, ""},
    {"PRESS ENTER FOR Abbreviated│Pseudo Units (page 3/3), or ANY OTHER KEY TO LEAVE."_cp, ""},
    {"PRESS ENTER FOR `VALID METRIC PREFIXES', or ANY OTHER KEY TO LEAVE `HELP'.", ""},
    {"PRESS ENTER FOR `ILLUSTRATIONS', or ", "PRESS ANY OTHER KEY TO LEAVE HELP."},
    {"PRESS ENTER FOR `DEFINITIONS', or PRESS ANY OTHER KEY TO RESUME PROGRAM.", ""},
    {"PRESS ENTER FOR PAGE `2 of 5', or ANY OTHER KEY TO RESUME PROGRAM.", ""},
    {"PRESS ENTER FOR PAGE `3 of 5', or ANY OTHER KEY TO RESUME PROGRAM.", ""},
    {"PRESS ENTER FOR PAGE `4 of 5', or ANY OTHER KEY TO RESUME PROGRAM.", ""},
    {"PRESS ENTER FOR PAGE `5 of 5', or ANY OTHER KEY TO RESUME PROGRAM.", ""},
    {"PRESS ENTER FOR DISCLAIMER, or ANY OTHER KEY TO RESUME PROGRAM.", ""},
    {"PRESS ENTER FOR `1st HELP' SCREEN, or PRESS ANY OTHER KEY TO RESUME PROGRAM.", ""},
}};

int firstPage(HelpSubject subject) {
  switch (subject) {
    case HelpSubject::Description: return 1;
    case HelpSubject::Units: return 2;
    case HelpSubject::Prefixes: return 8;
    case HelpSubject::Illustrations: return 9;
    case HelpSubject::Definitions: return 10;
  }
  return 1;
}

// Prints the prompt of `page` with no line end, waits for a key and says
// whether it was Enter.
bool promptAndKey(Console& c, int page) {
  if (page == kIllustrationsPage) c.print("");
  const Prompt& prompt = kPrompts[page];
  if (!prompt.first.empty()) c.write(prompt.first);
  if (!prompt.second.empty()) c.write(prompt.second);
  return c.waitKey() == kEnterKey;
}

// Moves the cursor off the prompt's row by the rule of the page that was
// left: two rows up, or one row up and a row of blanks first.
void leaveAt(Console& c, int page) {
  int r = c.cursorRow();
  switch (page) {
    case 10:
    case 12:
    case 13:
      c.locate(r - 1);
      c.print(blanks(75));
      c.locate(r - 2);
      break;
    case 11:
    case 14:
      c.locate(r - 1);
      c.print(blanks(75));
      c.locate(r - 1);
      break;
    default: c.locate(r - 2); break;
  }
}

// Shows one ring page other than the unit pages.
void showPage(Console& c, const UnitCatalogue& catalogue, int page) {
  if (page == 1) {
    showDescriptionPage(c);
  } else if (page >= 5 && page <= 7) {
    showAbbreviationPage(c, page - 4);
  } else if (page == 8) {
    showPrefixPage(c, catalogue.prefixes);
  } else if (page == kIllustrationsPage) {
    showIllustrationsPage(c);
  } else if (page >= 10 && page <= 14) {
    showDefinitionsPage(c, page - 9);
  } else if (page == kClosingPage) {
    showClosingScreen(c);
  }
}

}  // namespace

void showHelp(Console& c, const UnitCatalogue& catalogue, HelpSubject subject) {
  int page = firstPage(subject);
  for (;;) {
    if (page == kFirstUnitPage) {
      // The unit listing runs over three ring pages and asks for the key at
      // the ends of the first two itself.
      int leftAt = 0;
      bool complete = showUnitPages(c, catalogue, [&](int ringPage) {
        if (promptAndKey(c, ringPage)) return true;
        leftAt = ringPage;
        return false;
      });
      if (!complete) {
        leaveAt(c, leftAt);
        return;
      }
      page = kLastUnitPage;
    } else {
      showPage(c, catalogue, page);
    }
    if (!promptAndKey(c, page)) {
      leaveAt(c, page);
      return;
    }
    page = page == kClosingPage ? 1 : page + 1;
  }
}

}  // namespace zx
