// The backend interface: what shows the screen model to the user and hands
// out the user's keys. The terminal, the plain-text stream and the tests'
// scripted keys are backends; the console talks to one and knows no other.
//
// `waitKey` first lets the backend present the model (the terminal draws
// it; plain text writes nothing here; scripted keys do nothing), then blocks
// until a key arrives. No backend busy-polls. The console also tells the
// backend when rows of the text area are about to leave the screen (a
// scroll, a clear), for a backend that writes the screen as a stream of
// lines; backends that draw the whole grid ignore this.
#pragma once

#include "screen/keys.h"
#include "screen/screen.h"

namespace zx {

class Backend {
 public:
  virtual ~Backend() = default;
  // Presents `screen`, then blocks until a key arrives. Throws RunEnded when
  // no key can come any more.
  virtual Key waitKey(const Screen& screen) = 0;
  // The fast way for typing: the printable ASCII characters (32 to 126)
  // that are the next keys and have come already, up to `room` of them,
  // into `out`, without presenting anything; how many (0 when the next key
  // is another one or has not come). waitKey hands them out no more. A
  // backend that has no faster way than its keys takes none.
  virtual std::size_t takeTyped(char* out, std::size_t room) {
    (void)out;
    (void)room;
    return 0;
  }
  // takeTyped for the line editor's wait: when no key has come yet, the
  // backend first presents `screen` and waits for one as waitKey does, and
  // hands out the typed characters that then came. None when the next key
  // is another one, which waitKey then hands out without waiting again. A
  // backend without a faster way for typing waits nothing here.
  //
  // Where the key after them (or the next key, when none came) is the Enter
  // that ends a typed line and waitKey would hand it out at once, it is
  // taken too and `enter` says so: the line ends there.
  struct TypedRun {
    std::size_t characters = 0;
    bool enter = false;
  };
  virtual TypedRun waitTyped(const Screen& screen, char* out, std::size_t room) {
    (void)screen;
    return {takeTyped(out, room), false};
  }
  // Row 1 is about to scroll off the top of `screen`, which still shows it.
  virtual void scrolling(const Screen& screen) { (void)screen; }
  // Rows 1 to 24 are about to be blanked; `screen` still shows them.
  virtual void clearing(const Screen& screen) { (void)screen; }
};

}  // namespace zx
