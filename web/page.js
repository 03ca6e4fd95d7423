// The page's side of Zephalux in a browser: draws the grid the program
// hands over, turns the page's key events and pastes into the bytes a
// terminal would send, and keeps the program waiting (on a promise, with no
// timer) until the next of them comes. window.zephalux.screen() reads back
// what the page shows.
"use strict";

(function () {
  const ROWS = 25, COLUMNS = 80;
  const screenElement = document.getElementById("screen");
  const endedElement = document.getElementById("ended");
  const againButton = document.getElementById("again");

  const rowElements = [];
  for (let r = 0; r < ROWS; ++r) {
    const row = document.createElement("div");
    row.className = "row";
    screenElement.appendChild(row);
    rowElements.push(row);
  }
  const cursorElement = document.createElement("div");
  cursorElement.id = "cursor";
  screenElement.appendChild(cursorElement);

  // ---- The grid ----------------------------------------------------------

  const shown = new Uint32Array(ROWS * COLUMNS);  // the cells as drawn, for redrawing only changed rows
  let drawnOnce = false;
  let cursorState = { row: 1, column: 1, visible: false, startLine: 0, stopLine: 7 };
  let cellWidth = 0, rowHeight = 0;
  let measuredKey = null;  // the time of the key whose screen is still to be drawn, when measuring

  function colourClasses(fg, bg) {
    return "f" + (fg & 15) + " b" + (bg & 7) + (fg & 16 ? " k" : "");
  }

  // One row as runs of cells of the same colours, each run a span.
  function drawRow(r, cells) {
    const row = rowElements[r];
    const fragment = document.createDocumentFragment();
    let c = 0;
    while (c < COLUMNS) {
      const colours = cells[r * COLUMNS + c] >>> 16;
      let text = "";
      while (c < COLUMNS && cells[r * COLUMNS + c] >>> 16 === colours) {
        text += String.fromCharCode(cells[r * COLUMNS + c] & 0xffff);
        ++c;
      }
      const span = document.createElement("span");
      span.className = colourClasses(colours & 0xff, colours >>> 8);
      span.textContent = text;
      fragment.appendChild(span);
    }
    row.replaceChildren(fragment);
  }

  function placeCursor() {
    const s = cursorState;
    cursorElement.dataset.row = s.row;
    cursorElement.dataset.column = s.column;
    cursorElement.dataset.startLine = s.startLine;
    cursorElement.dataset.stopLine = s.stopLine;
    if (!s.visible || s.row < 1 || s.row > ROWS || s.column < 1 || s.column > COLUMNS) {
      cursorElement.style.display = "none";
      return;
    }
    const first = Math.min(s.startLine, s.stopLine), last = Math.max(s.startLine, s.stopLine);
    const fg = (shown[(s.row - 1) * COLUMNS + s.column - 1] >>> 16) & 15;
    cursorElement.style.backgroundColor = getComputedStyle(probeOf(fg)).color;
    cursorElement.style.left = (s.column - 1) * cellWidth + "px";
    cursorElement.style.width = cellWidth + "px";
    cursorElement.style.top = (s.row - 1) * rowHeight + (first * rowHeight) / 8 + "px";
    cursorElement.style.height = ((last - first + 1) * rowHeight) / 8 + "px";
    cursorElement.style.display = "block";
  }

  // Elements that carry each foreground colour, for the cursor's colour.
  const colourProbes = [];
  function probeOf(fg) {
    if (!colourProbes[fg]) {
      const probe = document.createElement("span");
      probe.className = "f" + fg;
      probe.hidden = true;
      document.body.appendChild(probe);
      colourProbes[fg] = probe;
    }
    return colourProbes[fg];
  }

  function show(cells, row, column, visible, startLine, stopLine) {
    for (let r = 0; r < ROWS; ++r) {
      let same = drawnOnce;
      for (let c = r * COLUMNS; same && c < (r + 1) * COLUMNS; ++c) same = shown[c] === cells[c];
      if (!same) drawRow(r, cells);
    }
    shown.set(cells);
    drawnOnce = true;
    cursorState = { row, column, visible, startLine, stopLine };
    placeCursor();
    keepBlinking();
    if (measuredKey !== null) {
      // How long the key took to its screen: drawn (the page's work done)
      // and the animation frame that shows it.
      const key = measuredKey, drawn = performance.now();
      measuredKey = null;
      requestAnimationFrame(() => zephalux.keyTimes.push({ drawn: drawn - key, frame: performance.now() - key }));
    }
    ++zephalux.presentations;
    if (zephalux.firstShown === null) zephalux.firstShown = performance.now();
  }

  // The blink clock: the cursor and blinking text show for half of each
  // period of about a second, as on the PC, one change of a class each half
  // period. A key or a new screen starts the period again (so a character
  // just typed never stands without its cursor); ten seconds after the last
  // of them the blinking stops with everything shown, as desktop terminals
  // stop blinking their cursor, and the page does no work at all until the
  // next key.
  const BLINK_HALF_PERIOD = 533, BLINK_TIMEOUT = 10000;
  let blinkTimer = null, blinkStop = null;
  function stopBlinking(blinking) {
    if (blinkTimer !== null) clearInterval(blinkTimer);
    if (blinkStop !== null) clearTimeout(blinkStop);
    blinkTimer = blinkStop = null;
    for (const element of blinking) element.classList.remove("off");
  }
  let blinkingNow = [];
  function keepBlinking() {
    stopBlinking(blinkingNow);
    blinkingNow = [...screenElement.querySelectorAll(".k")];
    if (cursorElement.style.display === "block") blinkingNow.push(cursorElement);
    if (blinkingNow.length === 0) return;
    const blinking = blinkingNow;
    blinkTimer = setInterval(() => {
      for (const element of blinking) element.classList.toggle("off");
    }, BLINK_HALF_PERIOD);
    blinkStop = setTimeout(() => stopBlinking(blinking), BLINK_TIMEOUT);
  }

  // The grid scaled to fit the window, in the proportions of the font's
  // cells: the font size is chosen so that a row is a whole number of pixels
  // high, and the text stays text, so it is crisp at any size.
  const fontMetrics = (function () {
    const probe = document.createElement("span");
    probe.style.cssText = "position:absolute;visibility:hidden;font-size:100px;line-height:normal;white-space:pre";
    probe.textContent = "\u2550".repeat(COLUMNS);
    screenElement.appendChild(probe);
    const box = probe.getBoundingClientRect();
    probe.remove();
    return { width: box.width / COLUMNS / 100, height: box.height / 100 };
  })();

  function layout() {
    const room = endedElement.hidden ? 0 : endedElement.getBoundingClientRect().height + 16;
    const fit = Math.min(window.innerWidth / (COLUMNS * fontMetrics.width), (window.innerHeight - room) / (ROWS * fontMetrics.height));
    rowHeight = Math.max(4, Math.floor(fit * fontMetrics.height));
    const fontSize = rowHeight / fontMetrics.height;
    cellWidth = fontSize * fontMetrics.width;
    screenElement.style.fontSize = fontSize + "px";
    screenElement.style.setProperty("--row", rowHeight + "px");
    screenElement.style.width = cellWidth * COLUMNS + "px";
    zephalux.cellWidth = cellWidth;
    zephalux.rowHeight = rowHeight;
    placeCursor();
  }
  window.addEventListener("resize", layout);

  // ---- Keys --------------------------------------------------------------

  // The keys without a character, as an xterm sends them.
  const NAMED_KEYS = {
    Enter: "\r", Tab: "\t", Backspace: "\x7f", Escape: "\x1b",
    ArrowUp: "\x1b[A", ArrowDown: "\x1b[B", ArrowRight: "\x1b[C", ArrowLeft: "\x1b[D",
    Home: "\x1b[H", End: "\x1b[F", PageUp: "\x1b[5~", PageDown: "\x1b[6~", Insert: "\x1b[2~", Delete: "\x1b[3~",
    F1: "\x1bOP", F2: "\x1bOQ", F3: "\x1bOR", F4: "\x1bOS", F5: "\x1b[15~", F6: "\x1b[17~", F7: "\x1b[18~",
    F8: "\x1b[19~", F9: "\x1b[20~", F10: "\x1b[21~", F11: "\x1b[23~", F12: "\x1b[24~",
  };
  // Ctrl with a character that is not a letter, as an xterm sends it.
  const CONTROL_CHARACTERS = {
    "@": "\x00", " ": "\x00", "2": "\x00", "[": "\x1b", "3": "\x1b", "\\": "\x1c", "4": "\x1c",
    "]": "\x1d", "5": "\x1d", "^": "\x1e", "6": "\x1e", "_": "\x1f", "-": "\x1f", "7": "\x1f", "?": "\x7f", "8": "\x7f",
  };

  // The bytes of a key event, or null for an event that is no key of the
  // program's (a modifier alone, a dead key, the browser's copy and paste).
  function keyBytes(event) {
    if (event.metaKey || event.isComposing) return null;
    const altGraph = event.getModifierState && event.getModifierState("AltGraph");
    const ctrl = event.ctrlKey && !altGraph, alt = event.altKey && !altGraph;
    const key = event.key;
    if (Object.prototype.hasOwnProperty.call(NAMED_KEYS, key)) {
      if (key === "Insert" && (ctrl || event.shiftKey)) return null;  // copy, paste
      if (key === "Tab" && event.shiftKey) return "\x1b[Z";
      return NAMED_KEYS[key];
    }
    if ([...key].length !== 1) return null;
    let bytes = key;
    if (ctrl) {
      const lower = key.toLowerCase();
      if (lower === "c" || lower === "v") return null;  // copy, paste
      if (lower >= "a" && lower <= "z") bytes = String.fromCharCode(lower.charCodeAt(0) - 96);
      else if (Object.prototype.hasOwnProperty.call(CONTROL_CHARACTERS, key)) bytes = CONTROL_CHARACTERS[key];
    }
    return alt ? "\x1b" + bytes : bytes;
  }

  // ---- Input waiting for the program ---------------------------------------

  const encoder = new TextEncoder();
  const inputs = [];  // Uint8Arrays, each one key or one paste
  let wakeProgram = null;  // resolves the program's wait for input
  let wakeRestart = null;  // resolves the wait after the exit path

  function queue(text) {
    inputs.push(encoder.encode(text));
    if (wakeProgram) {
      const wake = wakeProgram;
      wakeProgram = null;
      zephalux.waiting = false;
      wake();
    }
  }

  function inputArrived() {
    if (inputs.length > 0) return Promise.resolve();
    zephalux.waiting = true;
    return new Promise((resolve) => { wakeProgram = resolve; });
  }

  // Copies the next input (or as much of it as fits, ending on a whole
  // character) into the program's memory; -1 when there is none.
  function takeInput(heap, room, size) {
    if (inputs.length === 0) return -1;
    let bytes = inputs[0];
    if (bytes.length > size) {
      let cut = size;
      while (cut > 0 && (bytes[cut] & 0xc0) === 0x80) --cut;
      inputs[0] = bytes.subarray(cut);
      bytes = bytes.subarray(0, cut);
    } else {
      inputs.shift();
    }
    heap.set(bytes, room);
    return bytes.length;
  }

  function runEnded(failed) {
    endedElement.firstElementChild.textContent = failed ? "The program stopped." : "The run has ended.";
    endedElement.hidden = false;
    layout();
    zephalux.ended = true;
    zephalux.waiting = true;
    return new Promise((resolve) => { wakeRestart = resolve; });
  }

  function startAgain() {
    if (!wakeRestart) return;
    const wake = wakeRestart;
    wakeRestart = null;
    inputs.length = 0;
    endedElement.hidden = true;
    zephalux.ended = false;
    zephalux.waiting = false;
    layout();
    screenElement.focus();
    wake();
  }

  screenElement.addEventListener("keydown", (event) => {
    const bytes = keyBytes(event);
    if (bytes === null) return;
    event.preventDefault();
    if (wakeRestart) {
      if (bytes === "\r") startAgain();
      return;
    }
    if (zephalux.keyTimes) measuredKey = event.timeStamp;
    zephalux.lastInput = bytes;
    queue(bytes);
  });

  // A paste is typed as its characters: its line ends are Enter, other
  // control characters are left out.
  document.addEventListener("paste", (event) => {
    const text = event.clipboardData ? event.clipboardData.getData("text/plain") : "";
    event.preventDefault();
    if (wakeRestart || text === "") return;
    const typed = text.replace(/\r\n?|\n/g, "\r").replace(/[\x00-\x08\x0a-\x0c\x0e-\x1f\x7f]/g, "");
    if (typed !== "") queue(typed);
  });

  againButton.addEventListener("click", startAgain);
  document.addEventListener("mousedown", (event) => {
    if (event.target !== againButton) {
      event.preventDefault();
      screenElement.focus();
    }
  });

  // ---- What the page shows -------------------------------------------------

  const HEX = "0123456789ABCDEF";
  function screenShown() {
    const rows = [], colours = [], backgrounds = [];
    for (const row of rowElements) {
      let text = "", fg = "", bg = "";
      for (const span of row.children) {
        const classes = span.className.split(" ");
        const f = Number(classes[0].slice(1)), b = Number(classes[1].slice(1));
        const code = classes.includes("k") ? HEX[f].toLowerCase() : HEX[f];
        text += span.textContent;
        fg += code.repeat(span.textContent.length);
        bg += String(b).repeat(span.textContent.length);
      }
      rows.push(text);
      colours.push(fg);
      backgrounds.push(bg);
    }
    const d = cursorElement.dataset;
    return {
      rows, colours, backgrounds,
      cursor: {
        row: Number(d.row), column: Number(d.column), visible: cursorElement.style.display === "block",
        startLine: Number(d.startLine), stopLine: Number(d.stopLine),
      },
    };
  }

  const zephalux = (window.zephalux = {
    screen: screenShown,
    presentations: 0,  // how often the program has drawn the grid
    waiting: false,    // the program waits for a key (or, after the exit path, for a new run)
    ended: false,      // the exit path has run
    firstShown: null,  // performance.now() when the grid was first drawn
    keyTimes: null,    // set to [] to measure each key's time to its screen
    lastInput: null,   // the bytes of the last key, as a terminal sends them
    cellWidth: 0,      // a column's width and a row's height in CSS pixels
    rowHeight: 0,
  });

  window.Module = {
    zephaluxPage: { show, takeInput, inputArrived, runEnded },
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
  };

  layout();
  screenElement.focus();
  window.addEventListener("focus", () => screenElement.focus());
})();
