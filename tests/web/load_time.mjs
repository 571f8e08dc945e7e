// Measures how soon the web page can be played on a slow network: Debian's
// headless chromium under its "Fast 3G" (or another named) network emulation
// opens the page with an empty cache, presses a key as soon as the page is
// readable, and notes when the game's first full frame shows; then once more
// in the same browser, where the service worker's copy serves the page.
// Prints figures only; not part of the test run.
//
// Usage: node load_time.mjs URL [RUNS] [NETWORK]   (defaults: 3, "Fast 3G")
import puppeteer, { PredefinedNetworkConditions } from 'puppeteer-core';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [url, runs = '3', network = 'Fast 3G'] = process.argv.slice(2);
const conditions = PredefinedNetworkConditions[network];
if (!url || !conditions) {
  console.error(`usage: node load_time.mjs URL [RUNS] [${Object.keys(PredefinedNetworkConditions).join(' | ')}]`);
  process.exit(2);
}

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

// Milliseconds from navigation to the first full frame, and the bytes that came over the network.
async function visit(context) {
  const page = await context.newPage();
  await page.emulateNetworkConditions(conditions);
  await page.evaluateOnNewDocument(noteCanvasDraws);
  await page.goto(url, { waitUntil: 'domcontentloaded', timeout: 120000 });
  const readable = await page.evaluate(() => performance.now());
  await page.keyboard.press('Space');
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

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'brimvale-load-time-'));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  defaultViewport: { width: 1000, height: 992 },
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--no-first-run', '--no-default-browser-check'],
});
try {
  for (let run = 1; run <= Number(runs); ++run) {
    const context = await browser.createBrowserContext();
    const first = await visit(context);
    const second = await visit(context);
    console.log(`figure: ${network}, run ${run}: first visit readable at ${first.readable.toFixed(0)} ms, ` +
                `playable at ${first.playable.toFixed(0)} ms, ${(first.bytes / 1e6).toFixed(2)} MB over the network; ` +
                `second visit playable at ${second.playable.toFixed(0)} ms, ${(second.bytes / 1e6).toFixed(2)} MB; ` +
                `first visit's files complete at (ms): ${first.arrived}`);
    await context.close();
  }
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
