// The program's entry in a web page (built with emscripten only): runs the
// conversion program on the web backend, and after the exit path keeps the
// closing screen on the page until the page asks for a new run.
//
// The page's side of the link lives in page.js as `Module.zephaluxPage`;
// the functions here only reach it. A wait for input is the page's promise
// of its next key event, which asyncify lets the program wait on in the
// middle of its cycle: nothing runs until the promise settles.
#include <emscripten.h>

#include <cstdint>
#include <exception>
#include <string>

#include "cycle/run_state.h"
#include "cycle/steps.h"
#include "numbers/fault.h"
#include "screen/console.h"
#include "web/web_backend.h"

namespace {

constexpr int kInputRoom = 4096;

// clang-format off
EM_JS(void, pageShow, (const std::uint32_t* cells, int count, int row, int column, int visible, int startLine, int stopLine), {
  Module.zephaluxPage.show(HEAPU32.subarray(cells >> 2, (cells >> 2) + count), row, column, visible !== 0, startLine, stopLine);
});
EM_JS(int, pageTakeInput, (char* room, int size), {
  return Module.zephaluxPage.takeInput(HEAPU8, room, size);
});
EM_ASYNC_JS(int, pageAwaitInput, (char* room, int size), {
  await Module.zephaluxPage.inputArrived();
  return Module.zephaluxPage.takeInput(HEAPU8, room, size);
});
EM_ASYNC_JS(void, pageAwaitRestart, (int failed), {
  await Module.zephaluxPage.runEnded(failed !== 0);
});
// clang-format on

class BrowserPage : public zx::PageLink {
 public:
  void show(const zx::PageCells& cells, const zx::Cursor& cursor) override {
    pageShow(cells.data(), static_cast<int>(cells.size()), cursor.row, cursor.column, cursor.visible ? 1 : 0,
             cursor.startLine, cursor.stopLine);
  }
  bool takeInput(std::string& bytes) override { return keep(bytes, pageTakeInput(room_, kInputRoom)); }
  void awaitInput(std::string& bytes) override {
    while (!keep(bytes, pageAwaitInput(room_, kInputRoom))) {
    }
  }

 private:
  bool keep(std::string& bytes, int length) {
    if (length < 0) return false;
    bytes.assign(room_, static_cast<std::size_t>(length));
    return true;
  }

  char room_[kInputRoom];
};

}  // namespace

int main() {
  BrowserPage page;
  for (;;) {
    zx::WebBackend backend(page);
    zx::Screen screen;
    zx::Console console(screen, backend);
    zx::Session session(console);
    bool failed = false;
    try {
      zx::runProgram(session);
    } catch (const zx::RunEnded&) {
      failed = true;  // the page never runs out of keys; nothing else ends a run
    } catch (const std::exception&) {
      failed = true;
    }
    backend.present(screen);
    pageAwaitRestart(failed ? 1 : 0);
  }
}
