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
  // Row 1 is about to scroll off the top of `screen`, which still shows it.
  virtual void scrolling(const Screen& screen) { (void)screen; }
  // Rows 1 to 24 are about to be blanked; `screen` still shows them.
  virtual void clearing(const Screen& screen) { (void)screen; }
};

}  // namespace zx
