// Plays the web build in Debian's headless chromium, as a player would, and
// checks the page from screenshots: the start screen, the green field and the
// fence, a wrong answer's red X, full screen and Escape there, the end message
// after Escape, no error on the console; that a browser keeping the sound
// suspended gets the game without sound; that the voice lines come after the
// first frame, a reaction without its line showing its words; and that a
// missing data file ends in a readable message. Then a phone, touch only, upright and turned: the whole
// frame on its screen beside the on-screen keys, and a game played by touch
// events alone, the phone's own keyboard included (text inserted and composed
// as its input method does); a phone played to the end by touch (the
// subtitles on as the page's own text, the countdown standing still while the
// page is hidden, the pad back after the phone's keyboard, a game won and
// played again from the page's card) and a small phone turned (every label
// inside its key); and a computer's touch screen. Then the
// delivery: the published folder holds exactly this release's files under
// their content's hashes, web-serve sends them compressed with the right
// caching, a visit without the network still starts the game, and a file that
// fails to load ends in the page's message with a "Play again" that fetches
// anew; then the release as published and kept (release_checks.mjs). Prints
// the page's download size, start-up times, frame time and the canvas's size
// on each phone (figures, never asserted).
//
// Usage: node page_test.mjs URL SHOTS_FOLDER PAGE_FOLDER
// CHROMIUM names the browser (default /usr/bin/chromium); nothing is downloaded.
import puppeteer from 'puppeteer-core';
import { spawn } from 'node:child_process';
import crypto from 'node:crypto';
import { once } from 'node:events';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import { releaseChecks } from './release_checks.mjs';

const [url, shots, pageFolder] = process.argv.slice(2);
fs.mkdirSync(shots, { recursive: true });
const frame = { width: 1000, height: 992 };
const fieldGreen = [102, 204, 10];
const overlayRed = [214, 28, 28];  // the X of x.png
const failures = [];
const check = (ok, what) => { if (!ok) failures.push(what); console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`); return ok; };
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'brimvale-chromium-'));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  defaultViewport: { ...frame, deviceScaleFactor: 1 },
  // The game draws through WebGL, which chromium gives a machine without a GPU
  // only through SwiftShader (without it, reading pixels back for a screenshot
  // stalls). Not --disable-gpu: that leaves no WebGL, and the page would be
  // tested on SDL's fallback instead of what players get.
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--no-first-run', '--no-default-browser-check'],
});

// A screenshot, decoded by the browser itself on a blank page, where its
// pixels stay: the checks below ask that page about them. With `clip` (a box
// in CSS pixels, such as the frame's) only that part is taken, which is
// quicker on a phone's dense screen; the checks still count in the whole
// screen's pixels.
const decoder = await browser.newPage();
async function screenshot(page, name, clip = null) {
  const ratio = clip ? await page.evaluate(() => devicePixelRatio) : 1;
  const dx = clip ? Math.round(clip.x * ratio) : 0, dy = clip ? Math.round(clip.y * ratio) : 0;
  const png = await page.screenshot({ encoding: 'base64', ...(clip ? { clip } : {}) });
  fs.writeFileSync(path.join(shots, `${name}.png`), Buffer.from(png, 'base64'));
  await decoder.evaluate(async (data) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    window.shot = context.getImageData(0, 0, image.width, image.height);
  }, png);
  const shot = {
    pixel: (x, y) => decoder.evaluate((x, y) => Array.from(window.shot.data.slice((y * window.shot.width + x) * 4,
                                                                                 (y * window.shot.width + x) * 4 + 3)), x, y),
    // How many pixels of the rectangle differ from the field's green.
    notGreen: (x0, y0, x1, y1) => decoder.evaluate((x0, y0, x1, y1, green) => {
      let count = 0;
      for (let y = y0; y < y1; ++y) {
        for (let x = x0; x < x1; ++x) {
          const i = (y * window.shot.width + x) * 4;
          if (green.some((v, c) => Math.abs(window.shot.data[i + c] - v) > 8)) ++count;
        }
      }
      return count;
    }, x0, y0, x1, y1, fieldGreen),
    // The rightmost column of the rectangle with a pixel that is not the field's green, or -1.
    rightmostInk: (x0, y0, x1, y1) => decoder.evaluate((x0, y0, x1, y1, green) => {
      for (let x = x1 - 1; x >= x0; --x) {
        for (let y = y0; y < y1; ++y) {
          const i = (y * window.shot.width + x) * 4;
          if (green.some((v, c) => Math.abs(window.shot.data[i + c] - v) > 8)) return x;
        }
      }
      return -1;
    }, x0, y0, x1, y1, fieldGreen),
  };
  if (!clip) return shot;
  return {
    pixel: (x, y) => shot.pixel(x - dx, y - dy),
    notGreen: (x0, y0, x1, y1) => shot.notGreen(x0 - dx, y0 - dy, x1 - dx, y1 - dy),
    rightmostInk: async (x0, y0, x1, y1) => {
      const x = await shot.rightmostInk(x0 - dx, y0 - dy, x1 - dx, y1 - dy);
      return x < 0 ? x : x + dx;
    },
  };
}
const near = (a, b, tolerance = 30) => a.every((v, i) => Math.abs(v - b[i]) <= tolerance);
async function waitForShot(page, name, seconds, test, clip = null) {
  for (const end = Date.now() + seconds * 1000; ;) {
    if (await test(await screenshot(page, name, clip))) return true;
    if (Date.now() > end) return false;
    await sleep(100);
  }
}

// Notes when the canvas is drawn (performance.now(), from the navigation's start).
function noteCanvasDraws() {
  window.canvasDraws = [];
  const note = (prototype, name) => {
    const draw = prototype[name];
    prototype[name] = function (...args) {
      window.canvasDraws.push(performance.now());
      return draw.apply(this, args);
    };
  };
  note(CanvasRenderingContext2D.prototype, 'putImageData');
  note(WebGLRenderingContext.prototype, 'drawArrays');  // should the game ever draw through WebGL
  // Every request for the canvas's context, and the attributes asked for.
  window.contextRequests = [];
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, attributes) {
    window.contextRequests.push({ type, attributes: { ...attributes } });
    return getContext.call(this, type, attributes);
  };
}

async function openPage(before = () => {}, viewport = null, { address = url, context = browser } = {}) {
  const page = await context.newPage();
  if (viewport) await page.setViewport(viewport);
  const errors = [], lines = [];
  page.on('console', (message) => {
    lines.push(message.text());
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('requestfailed', (request) => errors.push(`${request.url()}: ${request.failure()?.errorText}`));
  await page.evaluateOnNewDocument(noteCanvasDraws);
  await page.evaluateOnNewDocument(before);
  await page.goto(address, { waitUntil: 'load' });
  return { page, errors, lines };
}
const text = (page, id) => page.$eval(`#${id}`, (e) => e.innerText);
const panelShown = (page) => page.$eval('#panel', (e) => !e.hidden && getComputedStyle(e).visibility === 'visible');

// A phone: touch only, no keyboard, its screen in CSS pixels at its pixel density.
const phone = (width, height, ratio = 2.625) =>
  ({ width, height, deviceScaleFactor: ratio, isMobile: true, hasTouch: true });
// The canvas's and the pad's places, the visible area, and the pad's keys.
const layout = (page) => page.evaluate(() => {
  const box = (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  };
  return {
    canvas: box(document.getElementById('canvas')),
    pad: box(document.getElementById('pad')),
    view: { width: visualViewport.width, height: visualViewport.height },
    ratio: devicePixelRatio, scrollWidth: document.documentElement.scrollWidth, innerWidth,
    keys: Array.from(document.querySelectorAll('#keys button')).filter((b) => !b.hidden)
      .map((b) => ({ name: b.textContent, ...box(b) })),
  };
});
// Where a frame pixel lies in a screenshot, and a screenshot column in the frame.
function frameInShot({ canvas, ratio }) {
  return {
    x: (x) => Math.round((canvas.x + x * canvas.width / frame.width) * ratio),
    y: (y) => Math.round((canvas.y + y * canvas.height / frame.height) * ratio),
    column: (x) => (x / ratio - canvas.x) * frame.width / canvas.width,
  };
}
const keyCentre = async (page, name) => {
  const key = (await layout(page)).keys.find((k) => k.name === name);
  return { x: key.x + key.width / 2, y: key.y + key.height / 2 };
};
const tapKey = async (page, name) => {
  const { x, y } = await keyCentre(page, name);
  await page.touchscreen.tap(x, y);
};
// The screen turned or resized: once the page has the new size and its
// layout stands still over two of the browser's frames (however long a loaded
// machine takes), not after a fixed wait.
async function turnScreen(page, viewport) {
  await page.setViewport(viewport);
  await page.waitForFunction((w, h) => innerWidth === w && innerHeight === h, { timeout: 10000, polling: 20 },
                             viewport.width, viewport.height);
  for (let before = JSON.stringify(await layout(page)); ;) {
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const now = JSON.stringify(await layout(page));
    if (now === before) return;
    before = now;
  }
}
// Checks that need a running turn get one of their own: where none runs, the
// pad's Enter starts the next (after an answer, or a picture question's No).
// The page notes every end of a turn (data-play leaving "running"); when the
// countdown runs out while the checks work (screenshots take long on a loaded
// machine), `held` says so before the checks answer, and they run again in a
// fresh turn: never a race against the countdown.
class RanOut extends Error {
  constructor() { super('the countdown ran out during the same checks in four turns'); }
}
async function inFreshTurn(page, checks) {
  await page.evaluate(() => {
    if (window.turnStops !== undefined) return;
    window.turnStops = 0;
    new MutationObserver(() => { if (document.documentElement.dataset.play !== 'running') window.turnStops++; })
      .observe(document.documentElement, { attributeFilter: ['data-play'] });
  });
  for (let attempt = 1; ; ++attempt) {
    for (const end = Date.now() + 30000; (await playState(page)) !== 'running';) {
      if (Date.now() > end) throw new Error(`no new turn starts (the page says "${await playState(page)}")`);
      await tapKey(page, (await playState(page)) === 'picture-question' ? 'No' : 'Enter');
      await waitForPlay(page, ['running'], 2000);
    }
    const stops = await page.evaluate(() => window.turnStops);
    const held = async () => {
      if ((await page.evaluate(() => window.turnStops)) !== stops) throw new RanOut();
    };
    try {
      return await checks(held);
    } catch (error) {
      if (!(error instanceof RanOut) || attempt === 4) throw error;
      console.log(`note: the turn ran out during the checks (attempt ${attempt}); again in a fresh turn`);
    }
  }
}
// The data are loaded and main() waits for the player.
const waitForRuntime = (page) => page.waitForFunction(
  () => typeof FS !== 'undefined' && FS.analyzePath('/assets/tree.png').exists, { timeout: 60000, polling: 50 });

// ---- A phone played to the end: the won game's card, the subtitles, a turn
// kept while the page is hidden, the pad back after the phone's keyboard, the
// keys' labels on a small phone, the page's message centred over the frame.

// What the game last told the page its frame is about ('running', 'stopped',
// 'picture-question', 'won').
const playState = (page) => page.evaluate(() => document.documentElement.dataset.play || '');
const waitForPlay = (page, wanted, ms = 5000) => page.waitForFunction(
  (wanted) => wanted.includes(document.documentElement.dataset.play), { timeout: ms, polling: 20 }, wanted)
  .then(() => true, () => false);
// Two of the browser's frames, so that the game has drawn the keys tapped before.
const twoFrames = (page) => page.evaluate(
  () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
const centreOf = (r) => ({ x: r.x + r.width / 2, y: r.y + r.height / 2 });
const boxOf = (page, selector) => page.$eval(selector, (e) => e.getBoundingClientRect().toJSON());
async function cardCentredOverFrame(page) {
  const card = centreOf(await boxOf(page, '#panel')), frameBox = centreOf(await boxOf(page, '#canvas'));
  return Math.abs(card.x - frameBox.x) <= 1 && Math.abs(card.y - frameBox.y) <= 1;
}
// The countdown's corner of the frame in a screenshot, as one string of its pixels.
async function countdownPixels(page, name) {
  await screenshot(page, name);
  const map = frameInShot(await layout(page));
  return decoder.evaluate((x0, y0, x1, y1) => {
    const rows = [];
    for (let y = y0; y < y1; ++y) {
      const row = window.shot.data.slice((y * window.shot.width + x0) * 4, (y * window.shot.width + x1) * 4);
      rows.push(Array.from(row).join());
    }
    return rows.join(';');
  }, map.x(870), map.y(0), map.x(1000), map.y(48));
}

// What has moved on the page once shown, as the browser scores it (every
// shift, as Lighthouse counts them, also those it marks as after input).
function noteLayoutShifts() {
  window.layoutShift = 0;
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) window.layoutShift += entry.value;
  }).observe({ type: 'layout-shift', buffered: true });
}

async function phonePlayedToTheEnd() {
  const { page, errors } = await openPage(noteLayoutShifts, phone(412, 915));
  check(await cardCentredOverFrame(page), '412×915: the start card is centred over the frame while loading');
  await page.waitForFunction(() => document.getElementById('progress').hidden, { timeout: 60000 });
  const shifted = await page.evaluate(() => window.layoutShift);
  check(shifted === 0, `412×915: nothing on the start screen moves once shown, loading or loaded (layout shift ${shifted})`);
  const start = await boxOf(page, '#panel');
  await page.touchscreen.tap(start.x + start.width / 2, start.y + start.height / 2);
  await page.waitForFunction(() => window.canvasDraws.length >= 2, { timeout: 60000, polling: 10 });
  check(await waitForPlay(page, ['running']), 'the game tells the page that a turn runs');

  // A glance at another app: the page hidden for five seconds. The hiding
  // comes early in a second of the page's clock, so that the countdown shows
  // the same second before and after unless the clock ran on.
  const hiddenAt = await page.evaluate(() => new Promise((done) => {
    const hide = () => {
      if (Module.playClock() % 1000 > 400) return requestAnimationFrame(hide);
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
      done(Module.playClock());
    };
    hide();
  }));
  await twoFrames(page);
  const before = await countdownPixels(page, 'phone-hidden');
  await sleep(5000);
  const shownAt = await page.evaluate(() => {
    delete document.hidden;
    delete document.visibilityState;
    document.dispatchEvent(new Event('visibilitychange'));
    return Module.playClock();
  });
  await twoFrames(page);
  const after = await countdownPixels(page, 'phone-shown-again');
  check(before === after && shownAt - hiddenAt < 1000 && (await playState(page)) === 'running',
    `the countdown stands still while the page is hidden for 5 s (the page's clock went on ${shownAt - hiddenAt} ms)`);

  // A muted phone: the subtitles are on from the start, as the page's own
  // text, large enough to read, announced by screen readers.
  await tapKey(page, '1');
  await tapKey(page, '2');
  await twoFrames(page);
  await tapKey(page, 'Enter');
  const words = await page.waitForFunction(() => document.getElementById('subtitles').textContent, { timeout: 5000 })
    .then(() => page.$eval('#subtitles', (e) => {
      const style = getComputedStyle(e), box = e.getBoundingClientRect();
      return { text: e.textContent, size: parseFloat(style.fontSize), live: e.getAttribute('aria-live'),
               lines: Math.round((box.height - 8) / parseFloat(style.lineHeight)), family: style.fontFamily,
               box: box.toJSON() };
    }), () => null);
  await screenshot(page, 'phone-subtitles');
  const frameBox = await boxOf(page, '#canvas');
  check(words && words.size >= 16 && words.live === 'polite' && words.lines <= 2 &&
        words.family.startsWith('Brimvale') &&
        words.box.x >= frameBox.x && words.box.x + words.box.width <= frameBox.x + frameBox.width + 0.01 &&
        words.box.y + words.box.height <= frameBox.y + frameBox.height,
    `on a touch screen the subtitles are on, shown by the page over the frame at ${words?.size} CSS px in ` +
    `${words?.lines} line(s), in a polite live region ("${words?.text}")`);

  // The phone's keyboard put away without Done: by a tap elsewhere (the
  // field loses its focus), or by the system (the visible area grows back).
  const keysShown = () => page.$eval('#keys', (e) => getComputedStyle(e).display !== 'none');
  await tapKey(page, 'Keyboard');
  const typing = !(await keysShown());
  const { x, y } = centreOf(await boxOf(page, '#canvas'));
  await page.touchscreen.tap(x, y);
  await sleep(200);
  const backAfterBlur = await keysShown();
  await tapKey(page, 'Keyboard');
  await page.setViewport(phone(412, 500));
  await sleep(200);
  await page.setViewport(phone(412, 915));
  await sleep(200);
  check(typing && backAfterBlur && await keysShown(),
    'the pad comes back when the text field loses its focus and when the phone\'s keyboard goes away ' +
    `(typing ${typing}, back after the blur ${backAfterBlur})`);

  // Won by touch: the count in binary. The count is unknown to the page, so
  // each turn guesses one the level can have, until one is right. Every fifth
  // miss changes the level: 15 to 30 goats, then 5 to 10, then 105 to 210.
  let turns = 0;
  for (let misses = 1; turns < 120 && (await playState(page)) !== 'won'; ++turns, ++misses) {
    if ((await playState(page)) !== 'running') {
      await tapKey(page, 'Enter');
      await waitForPlay(page, ['running']);
    }
    const [least, most] = [[15, 30], [5, 10], [105, 210]][Math.floor(misses / 5) % 3];
    for (const digit of (least + turns % (most - least + 1)).toString(2)) await tapKey(page, digit);
    await twoFrames(page);
    await tapKey(page, 'Enter');
    await waitForPlay(page, ['stopped', 'won']);
  }
  const won = await page.waitForFunction(() => document.getElementById('heading').textContent === 'You won' &&
                                               !document.getElementById('panel').hidden, { timeout: 60000 })
    .then(() => true, () => false);
  await screenshot(page, 'phone-won');
  const again = await boxOf(page, '#again');
  check(won && !(await page.$eval('#again', (e) => e.hidden)) && again.height >= 48 && await cardCentredOverFrame(page),
    `after the won game's line the page shows "You won" with a "Play again" of ${again.height} CSS px, ` +
    `centred over the frame (won in ${turns} turn(s))`);
  await page.setViewport(phone(915, 412));
  await sleep(200);
  await screenshot(page, 'phone-won-turned');
  check(await cardCentredOverFrame(page), 'turned, the card stays centred over the frame');
  await Promise.all([page.waitForNavigation({ timeout: 10000 }).catch(() => {}), tapKey(page, 'Enter')]);
  check(await panelShown(page) && (await text(page, 'action')) === 'Tap to start',
    'the pad\'s Enter on the won game\'s card plays again: a new game');
  check(errors.length === 0,
    `no error on the console of the won game${errors.length ? `: ${errors.join(' | ')}` : ''}`);
  await page.close();
}

// A key pressed while the program is still on its way: the page makes the
// frame's WebGL context at once, asking for exactly what the game's SDL asks
// for later (anything else could change how the frame looks), and the canvas
// keeps the field's green until the game's first frame.
async function frameContextMadeEarly() {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    const wasm = /brimvale\.[0-9a-f]{10}\.wasm$/.test(new URL(request.url()).pathname);
    (wasm ? held : Promise.resolve()).then(() => request.continue());
  });
  await page.evaluateOnNewDocument(noteCanvasDraws);
  await page.goto(url, { waitUntil: 'load' });
  await page.keyboard.press('Space');
  await sleep(300);
  const waiting = await screenshot(page, 'frame-before-program');
  const beside = await waiting.pixel(20, 500);  // left of the message, which stays until the game runs
  const green = near(beside, fieldGreen, 2);
  // The program's script has already run, from the files that did come; the
  // page still shows the download's progress.
  const ranEarly = await page.evaluate(() => typeof FS !== 'undefined' && !document.getElementById('progress').hidden);
  release();
  const played = await page.waitForFunction(() => window.canvasDraws.length >= 2, { timeout: 60000, polling: 20 })
    .then(() => true, () => false);
  const requests = await page.evaluate(() => window.contextRequests);
  const asked = (request) => ['alpha', 'depth', 'stencil', 'antialias']
    .map((name) => `${name} ${request.attributes[name]}`).join(', ');
  check(played && green && requests.length === 2 && requests.every((r) => r.type === 'webgl') &&
        asked(requests[0]) === asked(requests[1]),
    `a key before the program has come: the page makes the frame's context (${requests[0] && asked(requests[0])}), ` +
    `the very one the game asks for (${requests[1] && asked(requests[1])}), green until the first frame ` +
    `(${requests.length} requests; ${beside} while waiting)`);
  check(ranEarly && played, 'with the wasm still on its way, the program\'s script has run, the progress bar ' +
    'still shows, and the game starts once the wasm has come');
  await context.close();
}

// The pad's script, written into the page, failing before it has placed the
// frame and the message (here a browser without media queries): the page
// still shows its message, naming it, with "Play again".
async function padFailingStillTells() {
  const context = await browser.createBrowserContext();
  const { page } = await openPage(() => { window.matchMedia = 5; }, null, { context });
  const shown = await page.waitForFunction(() => document.getElementById('heading').textContent ===
                                                 'The game could not be loaded', { timeout: 30000 })
    .then(() => true, () => false);
  const message = await text(page, 'message');
  check(shown && await panelShown(page) && message.includes('pad.js') && !(await page.$eval('#again', (e) => e.hidden)),
    `pad.js failing before it has placed the message still shows it, naming pad.js ("${message}")`);
  await context.close();
}

async function smallPhoneTurned() {
  const { page } = await openPage(() => {}, phone(640, 360, 2));
  const spilling = () => page.$$eval('#keys button', (keys) => keys.filter((key) => !key.hidden).filter((key) => {
    const label = document.createRange();
    label.selectNodeContents(key);
    const room = key.getBoundingClientRect(), ink = label.getBoundingClientRect();
    return ink.left < room.left || ink.right > room.right || ink.top < room.top || ink.bottom > room.bottom;
  }).map((key) => key.textContent));
  const spilt = await spilling();
  check(await cardCentredOverFrame(page), '640×360: the start card is centred over the frame');
  // The picture question asked (told as the game tells it, before the game
  // runs and tells otherwise): its keys stand out on the pad.
  const answerLook = () => page.$eval('#keys [data-key="y"]', (e) => getComputedStyle(e).backgroundColor);
  const usual = await answerLook();
  await page.evaluate(() => Module.showAroundFrame('', 'picture-question', false));
  const asked = await answerLook();
  await screenshot(page, 'small-phone-picture-question');
  await page.evaluate(() => Module.showAroundFrame('', 'running', false));
  check(usual !== asked && (await answerLook()) === usual,
    'the pad\'s Yes and No stand out while the picture question is asked');
  const start = await boxOf(page, '#panel');
  await page.touchscreen.tap(start.x + start.width / 2, start.y + start.height / 2);
  await page.waitForFunction(() => document.fonts.check('16px Brimvale'), { timeout: 60000 }).catch(() => {});
  await sleep(200);
  const spiltInGameFont = await spilling();
  await screenshot(page, 'small-phone-turned');
  check(spilt.length === 0 && spiltInGameFont.length === 0,
    '640×360: every label fits its key, in the page\'s font and the game\'s ' +
    `(${spilt.concat(spiltInGameFont).join(', ')})`);
  await page.close();
}

try {
  // A game: start, a wrong answer, Escape.
  {
    const { page, errors } = await openPage();
    check(await panelShown(page) && (await text(page, 'action')) === 'Click or press a key to start',
      'the page first asks for a click or a key');
    check(await page.$eval('#pad', (e) => getComputedStyle(e).display === 'none'),
      'a page with a mouse and a keyboard shows no on-screen keys');
    await screenshot(page, 'start');
    const gestureAt = await page.evaluate(() => performance.now());
    await page.keyboard.press('Space');
    await page.waitForFunction(() => window.canvasDraws.length >= 2, { timeout: 60000, polling: 10 });
    const draws = await page.evaluate(() => window.canvasDraws.slice(0, 2));
    check(!(await panelShown(page)), 'the start screen has gone once the game runs');

    const field = await screenshot(page, 'field');
    check(near(await field.pixel(20, 500), fieldGreen, 2) && near(await field.pixel(500, 850), fieldGreen, 2),
      'the green field is drawn around the pen');
    check((await field.notGreen(50, 60, 80, 780)) > 2000 && (await field.notGreen(950, 60, 980, 780)) > 2000,
      'the fence is drawn along the pen\'s left and right sides');
    check((await field.notGreen(100, 50, 900, 70)) > 2000 && (await field.notGreen(100, 794, 900, 814)) > 2000,
      'the fence is drawn along the pen\'s top and bottom');

    // The first difficulty has 15 to 30 goats: 12 is always wrong. Typed at
    // once, well within the turn's ten seconds.
    await page.keyboard.type('12');
    check(await waitForShot(page, 'typed', 3, async (s) => (await s.notGreen(410, 945, 700, 990)) > 50),
      'the typed answer shows');
    await page.keyboard.press('Enter');
    check(await waitForShot(page, 'answered', 3, async (s) => near(await s.pixel(500, 496), overlayRed)),
      'a wrong answer and Enter show the red X over the pen');

    // Frames over two seconds of the stopped turn, as the page's canvas shows
    // them, and the page's main-thread time for each.
    const devtools = await page.createCDPSession();
    await devtools.send('Performance.enable');
    const busy = async () => (await devtools.send('Performance.getMetrics')).metrics
      .find((m) => m.name === 'TaskDuration').value;
    const before = await page.evaluate(() => window.canvasDraws.length), busyBefore = await busy();
    await sleep(2000);
    const shown = (await page.evaluate(() => window.canvasDraws.length)) - before;
    const msPerFrame = ((await busy()) - busyBefore) * 1000 / shown;

    // F11 asks for the browser's full screen; there Escape only leaves it.
    await page.keyboard.press('F11');
    const fullScreen = await page.waitForFunction(() => document.fullscreenElement, { timeout: 3000 })
      .then(() => true, () => false);
    if (check(fullScreen, 'F11 switches the page to full screen')) {
      // Waits for the fullscreenchange event itself: the browser drops
      // fullscreenElement a moment before it, and the page goes by the event.
      await page.evaluate(() => {
        window.leftFullScreen = false;
        document.addEventListener('fullscreenchange', () => { window.leftFullScreen = !document.fullscreenElement; });
      });
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => window.leftFullScreen, { timeout: 3000 }).catch(() => {});
      await sleep(300);
      check(!(await page.evaluate(() => document.fullscreenElement)) && !(await panelShown(page)),
        'Escape in full screen leaves full screen and the game goes on');
    }

    const sound = await page.evaluate(() => Boolean(Module.SDL2 && Module.SDL2.audio));
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.getElementById('panel').hidden, { timeout: 10000 }).catch(() => {});
    const end = await screenshot(page, 'ended');
    check(await panelShown(page) && (await text(page, 'heading')) === 'Thanks for playing' &&
          (await end.notGreen(300, 400, 700, 600)) > 1000, 'Escape ends the game with the end message in the page');
    check(errors.length === 0, `no error on the console${errors.length ? `: ${errors.join(' | ')}` : ''}`);

    const resources = await page.evaluate(() => performance.getEntriesByType('resource').map((r) => r.name)
      .concat([location.href]).map((name) => new URL(name).pathname.replace(/^\//, '') || 'index.html'));
    // As published: the .br and .gz copies beside each file that compresses.
    const size = (name) => (fs.existsSync(path.join(pageFolder, name)) ? fs.statSync(path.join(pageFolder, name)).size : 0);
    const total = { raw: 0, gzip: 0, brotli: 0 };
    const sizes = resources.filter((name, i) => resources.indexOf(name) === i).map((name) => {
      const raw = size(name), gzip = size(`${name}.gz`) || raw, brotli = size(`${name}.br`) || raw;
      total.raw += raw;
      total.gzip += gzip;
      total.brotli += brotli;
      return `${name} ${(raw / 1e6).toFixed(3)} MB (gzip ${(gzip / 1e6).toFixed(3)}, brotli ${(brotli / 1e6).toFixed(3)})`;
    });
    console.log(`figure: the page loads ${(total.raw / 1e6).toFixed(2)} MB, ${(total.gzip / 1e6).toFixed(2)} MB gzipped, ` +
                `${(total.brotli / 1e6).toFixed(2)} MB with brotli: ${sizes.join(', ')}`);
    console.log(`figure: green field ${draws[0].toFixed(0)} ms and first full frame ${draws[1].toFixed(0)} ms after ` +
                `navigation; the key that started the game came at ${gestureAt.toFixed(0)} ms, ` +
                `${(draws[1] - gestureAt).toFixed(0)} ms before the first full frame`);
    console.log(`figure: the game ran ${sound ? 'with' : 'without'} a sound device`);
    console.log(`figure: ${shown / 2} frames a second shown while the turn stood stopped, ` +
                `${msPerFrame.toFixed(2)} ms of the page's main thread each`);
    await page.close();
  }

  // A phone, turned both ways: the frame always whole on the screen, the
  // on-screen keys beside or under it; then a game played by touch alone.
  {
    const { page, errors } = await openPage(() => {}, phone(412, 915));
    const names = (await layout(page)).keys.map((k) => k.name);
    check(['0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'Delete', 'Enter', 'Yes', 'No', 'Keyboard', 'Full screen',
           'Subtitles'].every((name) => names.includes(name)) && names.length === 17,
      `the pad's keys are named by what they type or do (${names.join(', ')})`);
    for (const [width, height, density] of [[412, 915], [915, 412], [390, 844, 3], [844, 390, 3], [412, 915]]) {
      await turnScreen(page, phone(width, height, density));
      const { canvas: c, pad: p, view: v, ratio, scrollWidth, innerWidth, keys } = await layout(page);
      const within = (b) => b.x >= 0 && b.y >= 0 && b.x + b.width <= v.width + 0.01 &&
                             b.y + b.height <= v.height + 0.01;
      const portrait = height > width;
      check(within(c) && (!portrait || c.width >= 0.95 * v.width) && innerWidth === width && scrollWidth <= innerWidth,
        `${width}×${height}: the whole frame is on the screen${portrait ? ', at least 95% of its width' : ''}, ` +
        'and nothing is wider than the screen');
      check(within(p) && (portrait ? p.y >= c.y + c.height - 0.01 : p.x >= c.x + c.width - 0.01) &&
            keys.every((k) => k.width >= 48 && k.height >= 48),
        `${width}×${height}: the pad lies ${portrait ? 'under' : 'beside'} the frame, ` +
        'its keys 48 CSS pixels a side or more');
      console.log(`figure: on ${width}×${height} at ${ratio} device pixels a CSS pixel the canvas is ` +
                  `${c.width.toFixed(1)}×${c.height.toFixed(1)} CSS pixels ` +
                  `(${Math.round(c.width * ratio)}×${Math.round(c.height * ratio)} device pixels)`);
    }

    check((await text(page, 'action')) === 'Tap to start', 'a phone is asked for a tap to start');
    await screenshot(page, 'phone-start');
    const message = await page.$eval('#panel', (e) => e.getBoundingClientRect().toJSON());
    await page.touchscreen.tap(message.x + message.width / 2, message.y + message.height / 2);
    await page.waitForFunction(() => window.canvasDraws.length >= 2, { timeout: 60000, polling: 10 });
    // Sound depends on the machine's audio, as on the desktop: a figure, not a check.
    const phoneSound = await page.evaluate(() => Boolean(Module.SDL2 && Module.SDL2.audio));
    console.log(`figure: the phone's tap started the game ${phoneSound ? 'with' : 'without'} a sound device`);

    // The right edge of the answer in the game's input field, in frame pixels.
    let map = frameInShot(await layout(page));
    const answerEdge = async (s) => map.column(await s.rightmostInk(map.x(402), map.y(945), map.x(700), map.y(990)));
    const redX = async (s) => near(await s.pixel(map.x(500), map.y(496)), overlayRed);

    // Screenshots of the frame alone: a whole phone screen takes seconds on a
    // loaded machine. Not while the phone's keyboard is up: the page is
    // scrolled then, and a screenshot's clip counts from the page's top.
    const frameShot = async (name, test, whole = false) =>
      waitForShot(page, name, 3, test, whole ? null : (await layout(page)).canvas);

    // Touched and not yet let go: the key looks pressed and has typed.
    const devtools = await page.createCDPSession();
    await inFreshTurn(page, async (held) => {
      const one = await keyCentre(page, '1');
      await devtools.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [one] });
      const pressed = await page.$$eval('#keys button', (keys) => keys.find((k) => k.textContent === '1')
        .classList.contains('pressed'));
      let edge1 = -1, edge12 = -1, edgeDeleted = -1;
      const typedOnTouch = await frameShot('phone-1', async (s) => (edge1 = await answerEdge(s)) > 400);
      await devtools.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await tapKey(page, '2');
      const typed2 = await frameShot('phone-12', async (s) => (edge12 = await answerEdge(s)) > edge1 + 15);
      await tapKey(page, 'Delete');
      const deleted = await frameShot('phone-deleted',
        async (s) => (edgeDeleted = await answerEdge(s)) < edge12 - 15);
      await held();
      check(pressed && typedOnTouch, 'a key looks pressed and types the moment it is touched');
      check(typed2 && deleted && Math.abs(edgeDeleted - edge1) <= 12,
        'tapped digits show in the game\'s input field, each once, and Delete removes the last ' +
        `(the answer's right edge at ${edge1.toFixed(0)}, ${edge12.toFixed(0)}, ${edgeDeleted.toFixed(0)})`);
      await tapKey(page, 'Enter');
      check(await frameShot('phone-answered', redX), 'a tapped wrong answer and Enter show the red X');
    });
    // Yes and No type y and n: shown in the field, they are a wrong answer too.
    await inFreshTurn(page, async (held) => {
      const empty = await answerEdge(await screenshot(page, 'phone-empty', (await layout(page)).canvas));
      await tapKey(page, 'Yes');
      await tapKey(page, 'No');
      let edgeYesNo = -1;
      const yesNo = await frameShot('phone-yes-no',
        async (s) => (edgeYesNo = await answerEdge(s)) > Math.max(empty, 400) + 15);
      await held();
      check(yesNo, `Yes and No type into the field while a turn runs (its right edge from ${empty.toFixed(0)} to ` +
                   `${edgeYesNo.toFixed(0)})`);
      await tapKey(page, 'Enter');
      check(await frameShot('phone-yes-no-answered', redX), 'Yes and No are a wrong answer');
    });
    await tapKey(page, 'Enter');
    check(await frameShot('phone-next-turn', async (s) => !(await redX(s))),
      'Enter tapped then starts the next turn');

    // The phone's own keyboard: text typed or composed there, its Backspace and its Enter.
    const typingDone = async () => {
      const done = await page.$eval('#typing-done', (e) => e.getBoundingClientRect().toJSON());
      await page.touchscreen.tap(done.x + done.width / 2, done.y + done.height / 2);
      await page.waitForFunction(() => !document.activeElement.matches('input[type=text]'), { timeout: 5000 });
    };
    await inFreshTurn(page, async (held) => {
      await tapKey(page, 'Keyboard');
      const focused = await page.evaluate(() => document.activeElement.matches('input[type=text]'));
      map = frameInShot(await layout(page));
      await devtools.send('Input.insertText', { text: 'ab' });
      let edgeAb = -1, edgeAbc = -1, edgeBack = -1;
      const typed = focused && await frameShot('phone-keyboard',
        async (s) => (edgeAb = await answerEdge(s)) > 430, true);
      await devtools.send('Input.imeSetComposition', { text: 'c', selectionStart: 1, selectionEnd: 1 });
      const composed = await frameShot('phone-composing',
        async (s) => (edgeAbc = await answerEdge(s)) > edgeAb + 10, true);
      await devtools.send('Input.insertText', { text: 'c' });
      await page.keyboard.press('Backspace');
      const backspace = await frameShot('phone-keyboard-backspace',
        async (s) => (edgeBack = await answerEdge(s)) < edgeAbc - 10, true);
      try {
        await held();
      } catch (error) {
        await typingDone();  // the pad back, for the next turn's Enter
        throw error;
      }
      check(typed, 'the Keyboard key focuses a text field, and what is typed there shows in the game\'s input field');
      check(composed && backspace && Math.abs(edgeBack - edgeAb) <= 12,
        'a word the phone\'s keyboard composes shows while it is composed, and the keyboard\'s Backspace deletes');
      await page.keyboard.press('Enter');
      check(await frameShot('phone-keyboard-answered', redX, true), 'the phone keyboard\'s Enter answers');
      await typingDone();
    });

    // Turned to landscape in the middle of a turn.
    await turnScreen(page, phone(844, 390));
    map = frameInShot(await layout(page));
    await inFreshTurn(page, async (held) => {
      await tapKey(page, '3');
      const typedTurned = await frameShot('landscape-typed', async (s) => (await answerEdge(s)) > 410);
      await held();
      await tapKey(page, 'Enter');
      check(typedTurned && await frameShot('landscape-answered', redX),
        'turned to landscape, a tapped digit shows and Enter answers');
    });
    const fullScreen = (on) => page.waitForFunction((on) => Boolean(document.fullscreenElement) === on,
      { timeout: 3000 }, on).then(() => true, () => false);
    await tapKey(page, 'Full screen');
    check(await fullScreen(true), 'the Full screen key switches to full screen');
    await tapKey(page, 'Full screen');
    check(await fullScreen(false), 'and back');

    // The end message (after a keyboard's Escape: a phone has none) and a tap on Play again.
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.getElementById('again').hidden, { timeout: 10000 }).catch(() => {});
    await screenshot(page, 'landscape-ended');
    const again = await page.$eval('#again', (e) => e.getBoundingClientRect().toJSON());
    await page.touchscreen.tap(again.x + again.width / 2, again.y + again.height / 2);
    await page.waitForNavigation({ timeout: 10000 }).catch(() => {});
    check(await panelShown(page) && (await text(page, 'action')) === 'Tap to start', 'Play again, tapped, starts anew');
    check(errors.length === 0, `no error on the console of the phone${errors.length ? `: ${errors.join(' | ')}` : ''}`);
    await page.close();
  }

  await phonePlayedToTheEnd();
  await smallPhoneTurned();
  await frameContextMadeEarly();
  await padFailingStillTells();

  // A browser that keeps the page's sound suspended even after the player's
  // key: the game runs as without a sound card, and says so.
  {
    const { page, errors, lines } = await openPage(() => {
      window.AudioContext = class extends window.AudioContext {
        get state() { return 'suspended'; }
        resume() { return new Promise(() => {}); }
      };
    });
    await page.keyboard.press('Space');
    await page.waitForFunction(() => window.canvasDraws.length >= 2, { timeout: 60000, polling: 10 });
    await page.keyboard.type('12');
    await sleep(300);
    await page.keyboard.press('Enter');
    check(await waitForShot(page, 'no-sound', 3, async (s) => near(await s.pixel(500, 496), overlayRed)) &&
          lines.includes('Warning, sound disabled') && errors.length === 0,
      'without sound the game warns on the console and plays on');

    // A computer's touch screen: the pad comes with the first touch, beside the frame.
    const devtools = await page.createCDPSession();
    await devtools.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
    await devtools.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: 500, y: 500 }] });
    await devtools.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await sleep(200);
    const { canvas: c, pad: p } = await layout(page);
    check(await page.$eval('#pad', (e) => getComputedStyle(e).display !== 'none') && p.x >= c.x + c.width - 0.01 &&
          c.y >= 0 && c.y + c.height <= frame.height + 0.01 && p.x + p.width <= frame.width + 0.01,
      'a touch on a computer\'s screen brings the pad, beside the whole frame');
    await page.close();
  }

  // The voice lines come after the first frame: none is asked for before it.
  // While a line has not come, its reaction shows the line's words; a line
  // that failed is asked for again, and then arrives whole. A browser of its
  // own: no worker there keeps the lines from an earlier visit.
  {
    const context = await browser.createBrowserContext();
    const { page } = await openPage(() => {
      window.voiceFetches = [];
      const fetching = window.fetch;
      window.fetch = function (resource, ...rest) {
        if (/\.wav$/.test(String(resource))) window.voiceFetches.push(performance.now());
        return fetching.call(this, resource, ...rest);
      };
    }, null, { context });
    let refusing = true;
    // The page's own fetches, not the worker's copies (it keeps the lines as soon as it is installed).
    await page.setBypassServiceWorker(true);
    await page.setRequestInterception(true);
    page.on('request', (request) => (refusing && /\.wav$/.test(request.url()) ? request.abort() : request.continue()));
    await page.keyboard.press('Space');
    await page.waitForFunction(() => window.canvasDraws.length >= 1 && window.voiceFetches.length > 0,
                               { timeout: 60000, polling: 10 });
    const order = await page.evaluate(() => ({ frame: window.canvasDraws[0], fetched: window.voiceFetches[0] }));
    check(order.fetched >= order.frame,
      `the first frame (${order.frame.toFixed(0)} ms) comes before any voice line is fetched ` +
      `(${order.fetched.toFixed(0)} ms)`);
    const lines = JSON.parse(await page.$eval('#release', (e) => e.textContent)).voice;
    const late = () => page.evaluate((paths) => paths.filter((p) => Module.lateVoiceLine(p) >= 0).length,
                                     Object.keys(lines));
    await waitForPlay(page, ['running'], 10000).catch(() => {});
    await page.keyboard.type('1');
    await page.keyboard.press('Enter');
    const words = await page.waitForFunction(() => document.getElementById('subtitles').textContent,
                                             { timeout: 5000, polling: 10 })
      .then(() => text(page, 'subtitles'), () => '');
    await screenshot(page, 'late-line');
    const stillLate = await late();
    check(words !== '' && stillLate === Object.keys(lines).length,
      `a reaction whose line has not come shows its words ("${words}", ${stillLate} lines not come)`);
    refusing = false;
    const arrived = await page.waitForFunction((paths) => paths.every((p) => Module.lateVoiceLine(p) === -1),
                                               { timeout: 40000, polling: 100 }, Object.keys(lines))
      .then(() => true, () => false);
    const whole = await page.evaluate((all) => Object.entries(all).every(([p, line]) =>
      FS.readFile('/' + p).length === line.size), lines);
    check(arrived && whole, `refused voice lines are asked for again and arrive whole (${await late()} not come)`);
    await context.close();
  }

  // A data file that cannot be read: the page says which, and offers to play again.
  {
    const { page } = await openPage();
    await waitForRuntime(page);
    await page.evaluate(() => FS.unlink('/assets/tree.png'));
    await page.keyboard.press('Space');
    await page.waitForFunction(() => !document.getElementById('panel').hidden &&
                                      document.getElementById('heading').textContent !== 'Brimvale', { timeout: 60000 });
    await screenshot(page, 'missing-file');
    const detail = await text(page, 'detail');
    check((await text(page, 'heading')) === 'The game stopped' && detail.includes('tree.png') &&
          !(await page.$eval('#again', (e) => e.hidden)),
      `a missing picture ends in a message naming it, with a way to play again ("${detail.trim()}")`);
    await page.close();
  }

  // The published folder: index.html, sw.js and exactly the files that they
  // name, each under its own content's hash (so none of another build), and
  // the .br and .gz copies of the same bytes.
  const published = fs.readdirSync(pageFolder);
  const index = fs.readFileSync(path.join(pageFolder, 'index.html'), 'utf8');
  const release = JSON.parse(/<script id="release" type="application\/json">([^<]*)</.exec(index)[1]);
  const kept = JSON.parse(/^const RELEASE = (.*);$/m.exec(fs.readFileSync(path.join(pageFolder, 'sw.js'), 'utf8'))[1]);
  {
    const own = published.filter((name) => !/\.(br|gz)$/.test(name)).sort();
    const named = ['index.html', 'sw.js', ...Object.keys(kept.files).filter((name) => name !== './')].sort();
    const digest = (name) => crypto.createHash('sha256').update(fs.readFileSync(path.join(pageFolder, name))).digest('hex');
    const mismatched = own.filter((name) => {
      const hash = /\.([0-9a-f]{10})\.\w+$/.exec(name);
      const bytes = fs.readFileSync(path.join(pageFolder, name));
      const copies = published.filter((copy) => copy === `${name}.br` || copy === `${name}.gz`).map((copy) => {
        const packed = fs.readFileSync(path.join(pageFolder, copy));
        return copy.endsWith('.br') ? zlib.brotliDecompressSync(packed) : zlib.gunzipSync(packed);
      });
      return (hash && crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 10) !== hash[1]) ||
             copies.some((copy) => !copy.equals(bytes));
    });
    check(JSON.stringify(own) === JSON.stringify(named) && kept.files['./'] === digest('index.html') &&
          Object.keys(kept.files).every((name) => name === './' || kept.files[name] === digest(name)) &&
          Object.values(release.files).concat(Object.values(release.voice)).every((file) => named.includes(file.url)) &&
          mismatched.length === 0,
      `the published folder holds this release's files only, each named by its hash (${own.join(' ')}` +
      `${mismatched.length ? `; not matching: ${mismatched.join(' ')}` : ''})`);
  }

  // web-serve's answers: the encoding the browser accepts, the right type,
  // hashed names kept for good, the page asked for again at every visit.
  {
    const head = (name, encodings) => new Promise((resolve, reject) => {
      http.get(new URL(name, url), { headers: { 'Accept-Encoding': encodings } }, (response) => {
        response.resume();
        response.on('end', () => resolve(response));
      }).on('error', reject);
    });
    const cases = [
      [release.files['brimvale.wasm'].url, 'gzip, deflate, br', 'br', 'application/wasm', 'immutable'],
      [release.files['brimvale.data'].url, 'gzip, deflate, br', 'br', 'application/octet-stream', 'immutable'],
      [release.files['brimvale.wasm'].url, 'gzip', 'gzip', 'application/wasm', 'immutable'],
      [release.files['brimvale.js'].url, '', undefined, 'text/javascript', 'immutable'],
      [Object.values(release.voice)[0].url, '', undefined, 'audio/wav', 'immutable'],
      ['index.html', 'br', 'br', 'text/html', 'no-cache'],
      ['sw.js', 'gzip', 'gzip', 'text/javascript', 'no-cache'],
    ];
    for (const [name, accepted, encoding, type, caching] of cases) {
      const response = await head(name, accepted);
      check(response.statusCode === 200 && response.headers['content-encoding'] === encoding &&
            response.headers['content-type'].startsWith(type) && response.headers['cache-control'].includes(caching),
        `web-serve answers ${name} for "${accepted}" with ${encoding || 'no encoding'}, ${type}, ${caching} ` +
        `(${response.statusCode} ${response.headers['content-encoding']} ${response.headers['content-type']} ` +
        `${response.headers['cache-control']})`);
    }
  }

  // A second visit without the network: the service worker's copy starts the game.
  {
    const server = spawn(fileURLToPath(new URL('../../scripts/web-serve', import.meta.url)), [pageFolder, '8100'],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    const address = String((await once(server.stdout, 'data'))[0]).split('\n')[0];
    const { page, errors } = await openPage(() => {}, null, { address: `${address}index.html` });
    const controlled = await page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 60000 })
      .then(() => true, () => false);
    server.kill();
    await once(server, 'exit');
    await page.reload({ waitUntil: 'load' });
    await page.keyboard.press('Space');
    const started = await page.waitForFunction(() => window.canvasDraws.length >= 2, { timeout: 60000, polling: 10 })
      .then(() => true, () => false);
    check(controlled && started && (await screenshot(page, 'offline')) && !(await panelShown(page)),
      `with the server gone after one visit, a reload still starts the game${errors.length ? ` (${errors.join(' | ')})` : ''}`);
    // The files are on the device: the game makes the frame's context itself, the page none beforehand.
    const requests = await page.evaluate(() => window.contextRequests.length);
    check(requests === 1, `a page the service worker serves asks for the frame's context once (${requests} requests)`);
    await page.close();
  }

  // Files that fail to load, and a page opened from the disk: the page's
  // message names what failed, and "Play again" fetches the files anew.
  {
    const half = fs.readFileSync(path.join(pageFolder, release.files['brimvale.js'].url)).subarray(0, 50000);
    const brokenLoads = [
      ['a missing brimvale.data', release.files['brimvale.data'].url, { status: 404, body: 'Not found' },
       /brimvale\.data.*404/],
      // The program's script runs before the wasm has come: its failure still ends the load.
      ['a missing brimvale.wasm', release.files['brimvale.wasm'].url, { status: 404, body: 'Not found' },
       /brimvale\.wasm.*404/],
      ['a brimvale.js cut short', release.files['brimvale.js'].url,
       { status: 200, contentType: 'text/javascript', body: half }, /brimvale\.js.*cut short: 50000 bytes/],
    ];
    for (const [what, broken, answer, said] of brokenLoads) {
      const context = await browser.createBrowserContext();
      let breaking = true;
      const { page } = await openPage(() => {}, null, { address: 'about:blank', context });
      await page.setRequestInterception(true);
      page.on('request', (request) => {
        if (breaking && new URL(request.url()).pathname.endsWith(`/${broken}`)) request.respond(answer);
        else request.continue();
      });
      await page.goto(url);
      const shown = await page.waitForFunction(() => document.getElementById('heading').textContent ===
                                                     'The game could not be loaded', { timeout: 60000 })
        .then(() => true, () => false);
      await screenshot(page, `failed-${broken}`);
      const message = await text(page, 'message');
      check(shown && said.test(message) && !(await page.$eval('#again', (e) => e.hidden)),
        `${what} ends in a message naming it, with "Play again" ("${message}")`);
      breaking = false;
      await Promise.all([page.waitForNavigation(), page.click('#again')]);
      check(await page.waitForFunction(() => typeof FS !== 'undefined' && FS.analyzePath('/assets/tree.png').exists,
                                       { timeout: 60000 }).then(() => true, () => false),
        `after ${what}, "Play again" fetches the files anew and the game loads`);
      await context.close();
    }
    const { page } = await openPage(() => {}, null, { address: `file://${path.resolve(pageFolder, 'index.html')}` });
    const message = await page.waitForFunction(() => document.getElementById('heading').textContent ===
                                                     'The game could not be loaded', { timeout: 10000 })
      .then(() => text(page, 'message'), () => '');
    check(message.includes('web server') && message.includes('./scripts/web'),
      `opened from the disk, the page says it must be served, and how ("${message}")`);
    await page.close();
  }

  // The release as published and kept (release_checks.mjs).
  await releaseChecks({ browser, openPage, check, screenshot, url, pageFolder });
} catch (error) {
  check(false, `the page could be played: ${error.message}`);
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(failures.length ? `${failures.length} check(s) failed; screenshots in ${shots}` : 'every check passed');
process.exit(failures.length ? 1 : 0);
