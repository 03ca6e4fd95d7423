// The page in headless Chromium from file://: sessions typed as key events,
// the grid the page shows (window.zephalux.screen()) held against the screen
// the program shows for the same keys (zx_screen_of_keys), and the last
// screen of each session kept as build-web/test-NAME.png, its pixels checked
// against the colours the screen says.
//
// usage: node browser_test.cjs WEB-DIR SCREEN-OF-KEYS NODE-MODULES-DIR
"use strict";

const { execFileSync } = require("child_process");
const fs = require("fs");
const path = require("path");
const driver = require("./page_driver.cjs");

const [webDir, screenOfKeys, modulesDir] = process.argv.slice(2);
if (!modulesDir) {
  console.error("usage: node browser_test.cjs WEB-DIR SCREEN-OF-KEYS NODE-MODULES-DIR");
  process.exit(2);
}

const PALETTE = {
  0: [0, 0, 0], 1: [0, 0, 0xaa], 2: [0, 0xaa, 0], 3: [0, 0xaa, 0xaa], 4: [0xaa, 0, 0], 5: [0xaa, 0, 0xaa],
  6: [0xaa, 0x55, 0], 7: [0xaa, 0xaa, 0xaa], 14: [0xff, 0xff, 0x55], 15: [0xff, 0xff, 0xff],
};

function nativeScreen(script) {
  return JSON.parse(execFileSync(screenOfKeys, [script], { encoding: "utf8" }));
}

let passed = 0, failed = 0;
function check(name, ok, detail) {
  if (ok) {
    ++passed;
    console.log("ok " + name);
  } else {
    ++failed;
    console.log("FAIL " + name + (detail ? "\n" + detail : ""));
  }
}

function differences(shown, expected) {
  const lines = [];
  for (const part of ["rows", "colours", "backgrounds"]) {
    for (let r = 0; r < 25; ++r) {
      if (shown[part][r] !== expected[part][r]) {
        lines.push(`${part} ${r + 1}: page   |${shown[part][r]}|`, `${part} ${r + 1}: screen |${expected[part][r]}|`);
      }
    }
  }
  if (JSON.stringify(shown.cursor) !== JSON.stringify(expected.cursor)) {
    lines.push("cursor: page " + JSON.stringify(shown.cursor) + ", screen " + JSON.stringify(expected.cursor));
  }
  return lines.join("\n");
}

// The screenshot's cells against the screen: a blank cell is its background
// colour all over; a cell of a letter, a digit or a line character shows its
// foreground colour (within the little that smoothing takes off a thin
// stroke) somewhere in the cell. Blinking cells and the cursor's cell are
// left out, as they change with time.
const TEXT = /[A-Za-z0-9═║─│]/;
function near(pixel, colour) {
  return pixel.every((v, i) => Math.abs(v - colour[i]) <= 24);
}

async function checkPixels(name, page, expected) {
  const file = path.join(webDir, `test-${name}.png`);
  await page.screenshot({ path: file });
  const image = driver.decodePng(fs.readFileSync(file));
  const grid = await page.evaluate(() => {
    const box = document.getElementById("screen").getBoundingClientRect();
    return { left: box.left, top: box.top, cell: window.zephalux.cellWidth, row: window.zephalux.rowHeight };
  });
  let blanks = 0, texts = 0;
  const wrong = [];
  for (let r = 0; r < 25; ++r) {
    for (let c = 0; c < 80; ++c) {
      const ch = expected.rows[r][c], code = expected.colours[r][c];
      const fg = PALETTE[parseInt(code, 16)], bg = PALETTE[Number(expected.backgrounds[r][c])];
      const cursorHere = expected.cursor.visible && expected.cursor.row === r + 1 && expected.cursor.column === c + 1;
      if (/[a-f]/.test(code) || !fg || cursorHere) continue;
      const x0 = Math.ceil(grid.left + c * grid.cell) + 1, x1 = Math.floor(grid.left + (c + 1) * grid.cell) - 2;
      const y0 = Math.ceil(grid.top + r * grid.row) + 1, y1 = Math.floor(grid.top + (r + 1) * grid.row) - 2;
      if (ch === " ") {
        ++blanks;
        for (let y = y0; y <= y1; ++y) {
          for (let x = x0; x <= x1; ++x) {
            if (String(image.pixel(x, y)) !== String(bg)) {
              wrong.push(`blank cell ${r + 1},${c + 1} is not ${bg} at ${x},${y}: ${image.pixel(x, y)}`);
              y = y1;
              break;
            }
          }
        }
      } else if (TEXT.test(ch)) {
        ++texts;
        let found = false;
        for (let y = y0 - 1; !found && y <= y1 + 1; ++y) {
          for (let x = x0 - 1; !found && x <= x1 + 1; ++x) found = near(image.pixel(x, y), fg);
        }
        if (!found) wrong.push(`"${ch}" at ${r + 1},${c + 1} shows no ${fg}`);
      }
    }
  }
  check(`${name}: the screenshot shows the screen's colours (${blanks} blank cells, ${texts} text cells)`,
        wrong.length === 0 && blanks > 0 && texts > 0, wrong.slice(0, 10).join("\n"));
}

// Each session: what is typed in the page (and, where the page's keys have
// no name in the program's scripts, the program's keys for the same screen).
const SESSIONS = [
  { name: "rate-dialog", script: "" },
  { name: "conversion", script: "<Enter>62 miles per hour<Enter>km per hour<Enter>" },
  { name: "help-and-back", script: "<Enter>?1<Enter><Enter><Esc>" },
  { name: "ambiguity-question", script: "<Enter>1 faraday<Enter>" },
  { name: "refusal", script: "<Enter>5 miles<Enter>kg<Enter>" },
  { name: "fault-trap", script: "<Enter>(1/0) m<Enter>" },
  { name: "editing-keys", script: "<Enter>12x<BS> ft<Esc>3 ft<Left><Home><Tab>é€<Enter>m<Enter>?2<Enter><PgDn><F1>" },
  { name: "exit-path", script: "<Enter>/<Enter>" },
];

(async () => {
  const { browser, close } = await driver.startBrowser(modulesDir);
  try {
    for (const session of SESSIONS) {
      const { page, errors } = await driver.openPage(browser, webDir);
      await driver.typeScript(page, session.page || session.script);
      await driver.settle(page);
      const shown = await page.evaluate(() => window.zephalux.screen());
      const expected = nativeScreen(session.script);
      check(`${session.name}: the page shows the program's screen`, differences(shown, expected) === "", differences(shown, expected));
      const ended = await page.evaluate(() => window.zephalux.ended);
      check(`${session.name}: ${expected.ended ? "the run has ended" : "the run goes on"}`, ended === expected.ended);
      await checkPixels(session.name, page, expected);
      check(`${session.name}: nothing failed in the page`, errors.length === 0, errors.join("\n"));
      await page.close();
    }

    // A paste is typed as its characters, its line ends as Enter.
    {
      const { page } = await driver.openPage(browser, webDir);
      await driver.paste(page, "\n62 miles per hour\r\nkm per hour\n");
      await driver.settle(page);
      const shown = await page.evaluate(() => window.zephalux.screen());
      const expected = nativeScreen("<Enter>62 miles per hour<Enter>km per hour<Enter>");
      check("paste: typed as its characters", differences(shown, expected) === "", differences(shown, expected));
      await page.close();
    }

    // Keys with Ctrl and Alt become the bytes a terminal sends for them.
    {
      const { page } = await driver.openPage(browser, webDir);
      const chords = [["<Ctrl-a>", "\x01"], ["<Ctrl-@>", "\x00"], ["<Alt-x>", "\x1bx"], ["<Alt-5>", "\x1b5"],
                      ["<F5>", "\x1b[15~"], ["<Esc>", "\x1b"], ["<BS>", "\x7f"]];
      for (const [script, bytes] of chords) {
        await driver.typeScript(page, script);
        const last = await page.evaluate(() => window.zephalux.lastInput);
        check(`keys: ${script} is sent as ${JSON.stringify(bytes)}`, last === bytes, JSON.stringify(last));
      }
      await page.close();
    }

    // After the exit path the closing screen stays, and Enter (or the button
    // below the grid) starts a new run at the rate dialog.
    {
      const { page } = await driver.openPage(browser, webDir);
      await driver.typeScript(page, "<Enter>/<Enter>x");
      await driver.settle(page);
      const closing = await page.evaluate(() => window.zephalux.screen());
      check("exit path: other keys leave the closing screen", differences(closing, nativeScreen("<Enter>/<Enter>")) === "");
      const button = await page.$("#again");
      check("exit path: a button offers a new run", button !== null && (await button.isVisible()));
      await button.click();
      await page.waitForFunction("window.zephalux.waiting && !window.zephalux.ended");
      const fresh = await page.evaluate(() => window.zephalux.screen());
      check("exit path: the button starts a new run", differences(fresh, nativeScreen("")) === "", differences(fresh, nativeScreen("")));
      await driver.typeScript(page, "<Enter>/<Enter>");
      await driver.settle(page);
      await driver.typeScript(page, "<Enter>");
      await page.waitForFunction("window.zephalux.waiting && !window.zephalux.ended");
      const again = await page.evaluate(() => window.zephalux.screen());
      check("exit path: Enter starts a new run", differences(again, nativeScreen("")) === "");
      await page.close();
    }
  } finally {
    await close();
  }
  console.log(`browser: ${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
