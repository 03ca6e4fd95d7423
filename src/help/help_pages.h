// The pages of the help ring, one function a page, and the fixed texts they
// print. The ring (help_ring.cpp) calls them in order and prints the prompt
// after each page; every page begins with clearScreen() and prints from row 1.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "catalogue/catalogue.h"
#include "text/cp437.h"

namespace zx {

class Console;

// ---- The fixed screens (fixed_screens.cpp) ----

// Lines 1 to 22 of the program description (the heading and the prose).
std::span<const std::string_view> descriptionLines();
// The 21 lines of the illustrations page.
std::span<const std::string_view> illustrationLines();
// The lines of SI definitions page n (1 to 5), its closing empty line
// included.
std::span<const std::string_view> definitionLines(int page);
// Lines 6 to 19 of the closing screen (below the five framed lines).
std::span<const std::string_view> closingLines();

// The description with its own prompt (the cursor stays on the prompt's row).
void showDescriptionPage(Console& console);
void showIllustrationsPage(Console& console);
void showDefinitionsPage(Console& console, int page);

// ---- The listings generated from the catalogue (listing_pages.cpp) ----

// One entry of a generated list: a new line first when the cursor column
// plus the length of `name` passes column 79, then `head` in bright white and
// `tail` in yellow, both on blue, with no line end. The colours are 14 on 1
// afterwards.
void printListEntry(Console& console, std::string_view name, std::string_view head, std::string_view tail);

// Called at the end of a unit page that is not the last (ring page 2 or 3):
// prints the ring's prompt for that page, waits for a key and says whether
// the ring goes on.
using PageEnd = std::function<bool(int ringPage)>;

// The three unit pages, ring pages 2 to 4. At the ends of pages 2 and 3 it
// hands over to `pageEnd`; when that leaves help it stops at once and returns
// false. Returns true when the third page is complete (its prompt is the
// ring's to print).
bool showUnitPages(Console& console, const UnitCatalogue& catalogue, const PageEnd& pageEnd);

// The three pages of abbreviated and pseudo units (n = 1 to 3).
void showAbbreviationPage(Console& console, int page);
std::span<const std::string_view> abbreviationItems(int page);

// The valid metric prefixes with their comparison table.
void showPrefixPage(Console& console, const PrefixTable& prefixes);

}  // namespace zx
