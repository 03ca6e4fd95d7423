// Drives the page in headless Chromium (Debian's, or the one ZX_CHROMIUM
// names) through puppeteer-core: starts the browser in a fresh profile,
// loads build-web/index.html from disk, types key scripts as key events,
// reads window.zephalux.screen() and decodes screenshots into pixels.
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");

function findChromium() {
  if (process.env.ZX_CHROMIUM) return process.env.ZX_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error("no chromium on PATH (set ZX_CHROMIUM to its path)");
}

async function startBrowser(modulesDir) {
  const puppeteer = require(path.resolve(modulesDir, "puppeteer-core"));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zx-chromium-"));
  const args = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile,
  ];
  if (process.getuid?.() === 0) args.push("--no-sandbox");  // Chromium's sandbox refuses root
  const browser = await puppeteer.launch({
    executablePath: findChromium(), args, headless: true, defaultViewport: { width: 1000, height: 640 },
  });
  const close = async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// A fresh page with the program loaded, waiting at its first key.
async function openPage(browser, webDir) {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("requestfailed", (r) => errors.push("request failed: " + r.url()));
  await page.goto("file://" + path.resolve(webDir, "index.html"));
  await page.waitForFunction("window.zephalux && window.zephalux.waiting", { timeout: 20000 });
  return { page, errors };
}

// Key names of the scripts (as the scripted keyboard reads them) as the
// browser names the keys.
const KEY_NAMES = {
  Enter: "Enter", Esc: "Escape", BS: "Backspace", Tab: "Tab", Up: "ArrowUp", Down: "ArrowDown",
  Left: "ArrowLeft", Right: "ArrowRight", Home: "Home", End: "End", PgUp: "PageUp", PgDn: "PageDown",
  Ins: "Insert", Del: "Delete",
};
for (let n = 1; n <= 12; ++n) KEY_NAMES["F" + n] = "F" + n;

// The script as a list of key presses: {key} for a named key or a plain
// character, {chord: [modifiers..., key]} for "<Ctrl-x>" and "<Alt-x>"
// (which only the page reads; the program's scripts have no such names).
function parseScript(script) {
  const presses = [];
  for (let i = 0; i < script.length;) {
    if (script.startsWith("<<", i)) {
      presses.push({ key: "<" });
      i += 2;
      continue;
    }
    const m = /^<([A-Za-z0-9]+)(?:-(.))?>/.exec(script.slice(i));
    if (m && m[2] !== undefined && (m[1] === "Ctrl" || m[1] === "Alt")) {
      presses.push({ chord: [m[1] === "Ctrl" ? "Control" : "Alt", m[2]] });
      i += m[0].length;
    } else if (m && m[2] === undefined && KEY_NAMES[m[1]]) {
      presses.push({ key: KEY_NAMES[m[1]] });
      i += m[0].length;
    } else {
      const ch = String.fromCodePoint(script.codePointAt(i));
      presses.push({ key: ch });
      i += ch.length;
    }
  }
  return presses;
}

// Types a script into the page as key events, as a person at the keyboard
// would: each key goes down and up. Characters the browser's US keyboard
// lacks (é, €) come as the key events a keyboard that has them sends.
async function typeScript(page, script) {
  for (const press of parseScript(script)) {
    if (press.chord) {
      await page.keyboard.down(press.chord[0]);
      await page.keyboard.press(press.chord[1]);
      await page.keyboard.up(press.chord[0]);
    } else if (press.key.length > 1 || press.key.charCodeAt(0) < 128) {
      await page.keyboard.press(press.key);
    } else {
      await page.evaluate((key) => {
        const target = document.getElementById("screen");
        target.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true }));
        target.dispatchEvent(new KeyboardEvent("keyup", { key, bubbles: true, cancelable: true }));
      }, press.key);
    }
  }
}

// Pastes text into the page as the browser delivers a paste.
async function paste(page, text) {
  await page.evaluate((text) => {
    const data = new DataTransfer();
    data.setData("text/plain", text);
    document.getElementById("screen").dispatchEvent(
      new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
}

// Waits until the program has taken every key and waits for the next one
// (or, after the exit path, for a new run).
async function settle(page) {
  await page.waitForFunction("window.zephalux.waiting", { timeout: 20000 });
}

// A PNG (as Chromium writes it: 8 bits, RGB or RGBA, not interlaced) as
// {width, height, pixel(x, y) -> [r, g, b]}.
function decodePng(buffer) {
  let offset = 8, width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString("latin1", offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error("PNG of a kind not read here");
      channels = { 2: 3, 6: 4 }[body[9]];
    } else if (type === "IDAT") {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = v & 255;
    }
  }
  return {
    width, height,
    pixel: (x, y) => Array.from(pixels.subarray(y * stride + x * channels, y * stride + x * channels + 3)),
  };
}

module.exports = { startBrowser, openPage, typeScript, paste, settle, decodePng, parseScript };
