// Measures how soon the web page can be played on a slow network: Debian's
// headless chromium as a phone (its screen, touch) or a desktop, under its
// "Fast 3G" (or another named) network emulation, opens the page with an
// empty cache, taps or presses a key as soon as the page is readable, and
// notes when the game's first full frame shows; then once more in the same
// browser, where the service worker's copy serves the page; then once more
// with the network silent. As DevTools does, the emulated network also holds
// the service worker's own fetches. Prints figures only; not part of the
// test run.
//
// Usage: node load_time.mjs URL [RUNS] [NETWORK] [phone | desktop]
//        (defaults: 3, "Fast 3G", phone)
import puppeteer, { PredefinedNetworkConditions } from 'puppeteer-core';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [url, runs = '3', network = 'Fast 3G', device = 'phone'] = process.argv.slice(2);
const conditions = PredefinedNetworkConditions[network];
const viewports = {
  phone: { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true },
  desktop: { width: 1000, height: 992 },
};
if (!url || !conditions || !viewports[device]) {
  console.error(`usage: node load_time.mjs URL [RUNS] [${Object.keys(PredefinedNetworkConditions).join(' | ')}] ` +
                '[phone | desktop]');
  process.exit(2);
}
const silenced = { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 };
const throttled = { offline: false, latency: conditions.latency, downloadThroughput: conditions.download,
               uploadThroughput: conditions.upload };

function noteCanvasDraws() {
  window.canvasDraws = [];
  for (const prototype of [WebGLRenderingContext.prototype, CanvasRenderingContext2D.prototype]) {
    for (const name of ['drawArrays', 'putImageData']) {
      const draw = prototype[name];
      if (!draw) continue;
      prototype[name] = function (...args) {
        window.canvasDraws.push(performance.now());
        return draw.apply(this, args);
      };
    }
  }
}

// The network every page and service worker of the browser sees, the workers'
// own fetches included.
let held = throttled;
const workers = new Set();
async function holdWorker(target) {
  if (target.type() !== 'service_worker') return;
  const session = await target.createCDPSession().catch(() => null);
  if (!session) return;
  workers.add(session);
  session.on('CDPSession.Disconnected', () => workers.delete(session));
  await session.send('Network.enable').catch(() => {});
  await session.send('Network.emulateNetworkConditions', held).catch(() => {});
}
async function emulateNetwork(page, wanted) {
  held = wanted;
  for (const session of workers) await session.send('Network.emulateNetworkConditions', wanted).catch(() => {});
  const session = await page.createCDPSession();
  await session.send('Network.enable');
  await session.send('Network.emulateNetworkConditions', wanted);
}

// Milliseconds from navigation to the first full frame, and the bytes that came over the network.
async function visit(context, wanted) {
  const page = await context.newPage();
  await emulateNetwork(page, wanted);
  await page.evaluateOnNewDocument(noteCanvasDraws);
  await page.goto(url, { waitUntil: 'domcontentloaded', timeout: 120000 });
  const readable = await page.evaluate(() => performance.now());
  if (device === 'phone') {
    await page.touchscreen.tap(viewports.phone.width / 2, viewports.phone.height / 2);
  } else {
    await page.keyboard.press('Space');
  }
  await page.waitForFunction(() => window.canvasDraws.length >= 2, { timeout: 120000, polling: 20 });
  const figures = await page.evaluate(() => ({
    playable: window.canvasDraws[1],
    arrived: performance.getEntriesByType('resource').filter((entry) => /\.(wasm|data|js)$/.test(entry.name))
      .map((entry) => `${entry.name.replace(/^.*\//, '')} ${entry.responseEnd.toFixed(0)}`).join(', '),
    bytes: performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))
      .reduce((sum, entry) => sum + entry.transferSize, 0),
  }));
  // The service worker keeps the release once the game has loaded.
  await page.evaluate(() => navigator.serviceWorker?.getRegistration().then((r) => r && navigator.serviceWorker.ready))
    .catch(() => {});
  await page.close();
  return { readable, ...figures };
}

// Each run is a browser of its own with a new profile, as a player's browser
// is: not a private window, which keeps its caches in memory and where a
// second visit starts about a third slower.
async function launch(profile) {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    defaultViewport: viewports[device],
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run', '--no-default-browser-check'],
  });
  browser.on('targetcreated', holdWorker);
  // A browser already running, as a player's mostly is: its first page
  // would otherwise also pay for starting the browser's processes.
  const warm = await browser.newPage();
  await warm.goto('data:text/html,<canvas></canvas><script>document.body.firstChild.getContext("webgl")</script>');
  await warm.close();
  return browser;
}

for (let run = 1; run <= Number(runs); ++run) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'brimvale-load-time-'));
  const browser = await launch(profile);
  try {
    const context = browser.defaultBrowserContext();
    const first = await visit(context, throttled);
    const second = await visit(context, throttled);
    const silent = await visit(context, silenced);
    console.log(`figure: ${network}, ${device}, run ${run}: first visit readable at ${first.readable.toFixed(0)} ms, ` +
                `playable at ${first.playable.toFixed(0)} ms, ${(first.bytes / 1e6).toFixed(2)} MB over the network; ` +
                `second visit playable at ${second.playable.toFixed(0)} ms, ${(second.bytes / 1e6).toFixed(2)} MB; ` +
                `with the network silent at ${silent.playable.toFixed(0)} ms; ` +
                `first visit's files complete at (ms): ${first.arrived}`);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}
