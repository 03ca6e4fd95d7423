// The page's figures in headless Chromium: load to the rate dialog drawn,
// a key to its screen, the main thread's work while the program waits for
// a key, and the size of what the page loads.
//
// usage: node page_bench.cjs WEB-DIR NODE-MODULES-DIR
"use strict";

const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const driver = require("../../tests/web/page_driver.cjs");

const [webDir, modulesDir] = process.argv.slice(2);
const LOADS = 15;
const SESSION = "<Enter>62 miles per hour<Enter>km per hour<Enter>3.8 kilo_grams per foot^2<Enter>kg per m^2<Enter>";

function spread(values, unit, digits = 1) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return `median ${at(0.5).toFixed(digits)} ${unit}, ${at(0.1).toFixed(digits)}-${at(0.9).toFixed(digits)} ${unit} (10th-90th percentile), max ${sorted[sorted.length - 1].toFixed(digits)} ${unit}`;
}

(async () => {
  const { browser, close } = await driver.startBrowser(modulesDir);
  try {
    // Load: from the start of the navigation to the first grid drawn, the
    // rate dialog (each load a fresh page).
    const loads = [];
    for (let i = 0; i < LOADS; ++i) {
      const { page } = await driver.openPage(browser, webDir);
      loads.push(await page.evaluate(() => window.zephalux.firstShown));
      await page.close();
    }
    console.log(`page load to the rate dialog drawn (${LOADS} loads): ${spread(loads, "ms")}`);

    // Keys: each key of a session of two conversions from its key event to
    // the page's drawing done and to the animation frame that shows it.
    const { page } = await driver.openPage(browser, webDir);
    await page.evaluate(() => { window.zephalux.keyTimes = []; });
    for (const press of driver.parseScript(SESSION)) {
      await page.keyboard.press(press.key);
      await driver.settle(page);
    }
    await page.waitForFunction((n) => window.zephalux.keyTimes.length >= n, {}, driver.parseScript(SESSION).length);
    const times = await page.evaluate(() => window.zephalux.keyTimes);
    console.log(`a key to its screen drawn (${times.length} keys): ${spread(times.map((t) => t.drawn), "ms", 2)}`);
    console.log(`a key to the animation frame that shows it: ${spread(times.map((t) => t.frame), "ms", 2)}`);

    // Waiting: the page's main thread over two seconds of waiting for a key
    // while the cursor blinks, and again once the blinking has stopped (ten
    // seconds after the last key).
    const cdp = await page.createCDPSession();
    await cdp.send("Performance.enable");
    const busy = async () => (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
    const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
    let before = await busy();
    await sleep(2000);
    console.log(`main thread busy while the program waits, the cursor blinking: ${((await busy()) - before) * 500} ms a second`.replace(/(\.\d\d)\d+/, "$1"));
    await sleep(8500);
    before = await busy();
    await sleep(2000);
    console.log(`main thread busy while the program waits, the blinking stopped: ${((await busy()) - before) * 500} ms a second`.replace(/(\.\d\d)\d+/, "$1"));
    await page.close();
  } finally {
    await close();
  }

  // Size: every file the page loads, as stored and as a server would send
  // it compressed.
  let bytes = 0, compressed = 0;
  const files = ["index.html", "page.css", "page.js", "zephalux.js"];
  for (const file of files) {
    const data = fs.readFileSync(path.join(webDir, file));
    bytes += data.length;
    compressed += zlib.gzipSync(data, { level: 9 }).length;
  }
  console.log(`what the page loads (${files.join(", ")}): ${(bytes / 1024).toFixed(0)} KiB, ${(compressed / 1024).toFixed(0)} KiB compressed with gzip`);
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
