// Lists the page's long main-thread tasks while it loads, as a phone would
// run them: Debian's headless chromium as a mid-range phone (its viewport,
// touch, the processor slowed 4 times, as Lighthouse's mobile profile
// assumes), the page opened with an empty cache and left until it waits for
// the player's tap. Every task over 50 ms is printed with what took its time
// (the scripts it ran, their functions, compiling, layout), so that a long
// task can be named before it is cut. Prints figures only; not part of the
// test run.
//
// Usage: node main_thread.mjs URL [RUNS] [SLOWDOWN]   (defaults: 3, 4)
import puppeteer, { KnownDevices } from 'puppeteer-core';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const [url, runs = '3', slowdown = '4'] = process.argv.slice(2);
if (!url) {
  console.error('usage: node main_thread.mjs URL [RUNS] [SLOWDOWN]');
  process.exit(2);
}
const LONG_MS = 50;
const categories = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'toplevel', 'v8', 'v8.execute',
                    'v8.wasm', 'disabled-by-default-v8.compile', 'blink', 'loading'];

function short(url) {
  return String(url || '').replace(/^.*\//, '').replace(/\.[0-9a-f]{10}(\.\w+)$/, '$1') || '(no script)';
}

// What an event inside a task did, in a few words.
function described(event) {
  const data = (event.args && (event.args.data || event.args.beginData)) || {};
  switch (event.name) {
    case 'EvaluateScript': case 'v8.compile': case 'v8.run': case 'v8.parseOnBackground':
      return `${event.name} ${short(data.url || (event.args && event.args.fileName))}`;
    case 'FunctionCall':
      return `FunctionCall ${short(data.url)}:${data.functionName || '(anonymous)'}`;
    case 'TimerFire': case 'FireAnimationFrame': case 'EventDispatch':
      return `${event.name} ${data.type || ''}`.trim();
    default:
      return event.name;
  }
}

async function visit(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate(KnownDevices['Moto G4']);
  await page.emulateCPUThrottling(Number(slowdown));
  const file = path.join(os.tmpdir(), `brimvale-trace-${process.pid}.json`);
  await page.tracing.start({ path: file, categories });
  const began = Date.now();
  await page.goto(url, { waitUntil: 'load', timeout: 120000 });
  // Loaded: the progress bar has gone and the page waits for the player.
  await page.waitForFunction(() => document.getElementById('progress').hidden, { timeout: 120000, polling: 50 });
  await new Promise((resolve) => setTimeout(resolve, 1000));
  await page.tracing.stop();
  const loadedMs = Date.now() - began;
  await context.close();
  const events = JSON.parse(fs.readFileSync(file, 'utf8')).traceEvents;
  fs.rmSync(file, { force: true });

  // The page's main thread: the renderer thread that ran the page's scripts.
  const threads = new Map();
  for (const event of events) {
    if (event.name === 'thread_name' && event.args.name === 'CrRendererMain') threads.set(`${event.pid}:${event.tid}`, 0);
  }
  for (const event of events) {
    const key = `${event.pid}:${event.tid}`;
    if (threads.has(key) && event.name === 'EvaluateScript') threads.set(key, threads.get(key) + 1);
  }
  const main = [...threads.entries()].sort((a, b) => b[1] - a[1])[0][0];
  const onMain = events.filter((event) => `${event.pid}:${event.tid}` === main && event.ph === 'X' && event.dur);
  const isTask = (event) => event.name === 'RunTask' || event.name === 'ThreadControllerImpl::RunTask';
  // A task's own RunTask nests in the scheduler's: the outermost one counts.
  const tasks = [];
  for (const task of onMain.filter(isTask).sort((a, b) => a.ts - b.ts || b.dur - a.dur)) {
    const last = tasks[tasks.length - 1];
    if (!last || task.ts >= last.ts + last.dur) tasks.push(task);
  }
  const start = tasks.length ? tasks[0].ts : 0;
  const long = tasks.filter((task) => task.dur / 1000 > LONG_MS);
  const lines = long.map((task) => {
    const inside = onMain.filter((event) => event !== task && event.ts >= task.ts && event.ts + event.dur <= task.ts + task.dur &&
                                           event.dur / 1000 >= 5 && !isTask(event));
    const parts = inside.sort((a, b) => a.ts - b.ts).map((event) => `${described(event)} ${(event.dur / 1000).toFixed(0)}`);
    return `  task at ${((task.ts - start) / 1000).toFixed(0)} ms: ${(task.dur / 1000).toFixed(0)} ms` +
           (parts.length ? `\n    ${[...new Set(parts)].join('\n    ')}` : '');
  });
  const blocking = long.reduce((sum, task) => sum + task.dur / 1000 - LONG_MS, 0);
  return { loadedMs, lines, blocking, longest: long.reduce((most, task) => Math.max(most, task.dur / 1000), 0) };
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'brimvale-main-thread-'));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--no-first-run', '--no-default-browser-check'],
});
try {
  for (let run = 1; run <= Number(runs); ++run) {
    const { loadedMs, lines, blocking, longest } = await visit(browser);
    console.log(`figure: run ${run}, processor ${slowdown}x slower: loaded in ${loadedMs} ms; longest task ` +
                `${longest.toFixed(0)} ms; blocking time over ${LONG_MS} ms: ${blocking.toFixed(0)} ms`);
    if (lines.length) console.log(lines.join('\n'));
  }
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
