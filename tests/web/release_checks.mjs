// The web release as published and kept, checked in the page test
// (page_test.mjs calls releaseChecks): how a release is named, that only
// files of the right bytes are kept, the update offer between turns, a
// broken page or script from the server, a trickle, and a sub-path.
import { spawn, execFileSync } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = fileURLToPath(new URL('../..', import.meta.url));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const releaseOf = (folder) =>
  JSON.parse(/^const RELEASE = (.*);$/m.exec(fs.readFileSync(path.join(folder, 'sw.js'), 'utf8'))[1]);
const hashedNames = (folder) => fs.readdirSync(folder).filter((name) => /\.[0-9a-f]{10}\.\w+$/.test(name)).sort();
const failedHeading = 'The game could not be loaded';

// The published folder copied, to be changed and served apart.
function copyOf(pageFolder, scratch, name) {
  const copy = path.join(scratch, name);
  fs.cpSync(pageFolder, copy, { recursive: true });
  return copy;
}

// scripts/web-serve on a folder; or any command that prints its address first.
async function serve(folder, port, command = path.join(root, 'scripts/web-serve'), args = [folder, String(port)]) {
  const server = spawn(command, args, { stdio: ['ignore', 'pipe', 'inherit'] });
  const address = String((await once(server.stdout, 'data'))[0]).split('\n')[0];
  return { address, stop: async () => { server.kill(); await once(server, 'exit'); } };
}

// Publishing again (cmake/web-publish.py) from a copy of web/ with one change:
// the program files and voice lines are the published ones under their plain names.
function publishWith(pageFolder, scratch, name, change = () => {}) {
  const source = path.join(scratch, `${name}-source`);
  fs.mkdirSync(source, { recursive: true });
  fs.cpSync(path.join(root, 'web'), path.join(source, 'web'), { recursive: true });
  fs.symlinkSync(path.join(root, 'tools'), path.join(source, 'tools'));
  const program = path.join(scratch, 'program');
  if (!fs.existsSync(program)) {
    fs.mkdirSync(program);
    for (const file of fs.readdirSync(pageFolder).filter((f) => /^brimvale\.[0-9a-f]{10}\.(js|wasm|data)$/.test(f))) {
      fs.copyFileSync(path.join(pageFolder, file), path.join(program, file.replace(/\.[0-9a-f]{10}\./, '.')));
    }
    fs.mkdirSync(path.join(program, 'sounds'));
    for (const file of fs.readdirSync(pageFolder).filter((f) => /^\w+\.[0-9a-f]{10}\.wav$/.test(f))) {
      fs.copyFileSync(path.join(pageFolder, file), path.join(program, 'sounds', file.replace(/\.[0-9a-f]{10}\./, '.')));
    }
  }
  change(path.join(source, 'web'));
  const output = path.join(scratch, name);
  execFileSync('/usr/bin/python3', [path.join(root, 'cmake/web-publish.py'), source, program, output,
                                    path.join(scratch, `${name}.zip`)]);
  return output;
}

const sameBytes = (a, b) => {
  const names = fs.readdirSync(a).sort();
  return JSON.stringify(names) === JSON.stringify(fs.readdirSync(b).sort()) &&
         names.every((name) => fs.readFileSync(path.join(a, name)).equals(fs.readFileSync(path.join(b, name))));
};

// A release is named by every byte it publishes, and publishing is repeatable.
function naming(pageFolder, scratch, check) {
  const base = publishWith(pageFolder, scratch, 'base');
  const again = publishWith(pageFolder, scratch, 'again');
  const styled = publishWith(pageFolder, scratch, 'styled', (web) => {
    const css = path.join(web, 'pad.css');
    fs.writeFileSync(css, fs.readFileSync(css, 'utf8').replace(/#[0-9a-fA-F]{6}/, '#123456'));
  });
  const worker = publishWith(pageFolder, scratch, 'worker', (web) => {
    fs.appendFileSync(path.join(web, 'sw.js'), '// a change to the worker alone\n');
  });
  check(sameBytes(base, again) &&
        fs.readFileSync(path.join(scratch, 'base.zip')).equals(fs.readFileSync(path.join(scratch, 'again.zip'))),
    'publishing the same build twice gives the same bytes, the zip included');
  const [b, s, w] = [base, styled, worker].map(releaseOf);
  check(new Set([b.version, s.version, w.version]).size === 3,
    `a change to the page's style alone, or to the worker alone, gives a new release name (${b.version}, ` +
    `${s.version}, ${w.version})`);
  check(JSON.stringify(hashedNames(base)) === JSON.stringify(hashedNames(styled)) &&
        JSON.stringify(hashedNames(base)) === JSON.stringify(hashedNames(worker)),
    'and renames none of the files whose bytes did not change');
  const zipped = execFileSync('unzip', ['-Z1', path.join(scratch, 'base.zip')], { encoding: 'utf8' }).trim().split('\n');
  check(zipped.includes('index.html') && zipped.includes('sw.js') && zipped.every((name) => !name.includes('/')) &&
        zipped.every((name) => !/\.(br|gz)$/.test(name)),
    `the zip holds the page's files with index.html at its root (${zipped.length} files)`);
}

// What the page's service worker has kept: the names of its caches and what they hold.
const keptCaches = (page) => page.evaluate(async () => {
  const result = {};
  for (const name of await caches.keys()) result[name] = (await (await caches.open(name)).keys()).length;
  return result;
});
// Whether the page's worker is active once its install has ended: a first
// install that fails takes its registration with it.
const workerSettled = (page) => page.evaluate(() => new Promise((resolve) => {
  let seen = false;
  const end = Date.now() + 60000;
  const look = async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    seen = seen || Boolean(registration);
    if (registration && !registration.installing) resolve(Boolean(registration.active));
    else if ((seen && !registration) || Date.now() > end) resolve(false);
    else setTimeout(look, 100);
  };
  look();
}));

// `url` is the page as the page test serves it; `pageFolder` the published folder.
export async function releaseChecks({ browser, openPage, check, screenshot, url, pageFolder }) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'brimvale-release-'));
  const stops = [];
  try {
    naming(pageFolder, scratch, check);

    // A file of the right size with other bytes is not kept: nothing of the
    // release is, and the page plays from the network all the same.
    {
      const folder = copyOf(pageFolder, scratch, 'tampered');
      const icon = fs.readdirSync(folder).find((name) => /^icon-192\.[0-9a-f]{10}\.png$/.test(name));
      const bytes = fs.readFileSync(path.join(folder, icon));
      bytes[bytes.length - 5] ^= 0xff;
      fs.writeFileSync(path.join(folder, icon), bytes);
      const server = await serve(folder, 8300);
      stops.push(server.stop);
      const context = await browser.createBrowserContext();
      const { page } = await openPage(() => {}, null, { address: `${server.address}index.html`, context });
      await page.keyboard.press('Space');
      const played = await page.waitForFunction(() => window.canvasDraws.length >= 2, { timeout: 60000, polling: 20 })
        .then(() => true, () => false);
      const active = await workerSettled(page);
      const cachesLeft = await keptCaches(page);
      check(played && !active && Object.keys(cachesLeft).length === 0,
        `a kept file of the right size but other bytes keeps nothing, and the page plays (worker active: ${active}, ` +
        `caches ${JSON.stringify(cachesLeft)})`);
      await context.close();
    }

    // A newer release kept while the page is open: offered between turns,
    // never during one. Then a server that sends the page cut short: the
    // kept one is shown.
    {
      const folder = copyOf(pageFolder, scratch, 'updated');
      const server = await serve(folder, 8310);
      stops.push(server.stop);
      const context = await browser.createBrowserContext();
      const { page, errors } = await openPage(() => {}, null, { address: `${server.address}index.html`, context });
      await page.keyboard.press('Space');
      await page.waitForFunction(() => window.canvasDraws.length >= 2, { timeout: 60000, polling: 20 });
      const kept = await workerSettled(page);
      const first = await keptCaches(page);
      check(kept && Object.keys(first).length === 1 && Object.values(first)[0] === Object.keys(releaseOf(folder).files).length,
        `after one visit the release is kept whole in one cache (${JSON.stringify(first)})`);

      await page.reload({ waitUntil: 'load' });
      await page.evaluate(() => {
        window.changed = new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
      });
      await page.keyboard.press('Space');
      await page.waitForFunction(() => document.documentElement.dataset.play === 'running',
                                { timeout: 60000, polling: 20 });
      // The same files under a new worker, published while the turn runs: a new release for the browser.
      const sw = path.join(folder, 'sw.js');
      fs.writeFileSync(sw, fs.readFileSync(sw, 'utf8').replace(/"version": "(\w+)"/, '"version": "$1a"'));
      for (const copy of ['sw.js.br', 'sw.js.gz']) fs.rmSync(path.join(folder, copy), { force: true });
      await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
      // The new worker fetches and checks every file before it takes over,
      // which a loaded machine (the other tests beside this one) was seen to
      // take over half a minute for: then the next turn is started.
      const changed = await page.evaluate(() => Promise.race([window.changed.then(() => true),
                                                             new Promise((r) => setTimeout(() => r(false), 90000))]));
      for (const end = Date.now() + 30000; Date.now() < end;) {
        if (await page.evaluate(() => document.documentElement.dataset.play === 'running')) break;
        await page.keyboard.press(await page.evaluate(() => document.documentElement.dataset.play) ===
                                  'picture-question' ? 'n' : 'Enter');
        await page.waitForFunction(() => document.documentElement.dataset.play === 'running', { timeout: 2000 })
          .catch(() => {});
      }
      const during = await page.evaluate(() => ({ running: document.documentElement.dataset.play === 'running',
                                                  hidden: document.getElementById('new-version').hidden }));
      await page.keyboard.type('12');
      await page.keyboard.press('Enter');
      const offered = await page.waitForFunction(() => !document.getElementById('new-version').hidden,
                                                 { timeout: 5000 }).then(() => true, () => false);
      await screenshot(page, 'new-version');
      check(changed && during.running === true && during.hidden && offered,
        `a newer release kept while a turn runs is offered after it, not during it (kept: ${changed}, ` +
        `during the turn: ${during.hidden ? 'hidden' : 'shown'}, after: ${offered ? 'shown' : 'hidden'})`);
      // The page hears of the new worker as it begins to activate; the older caches go by the end of it.
      await page.waitForFunction(() => navigator.serviceWorker.controller?.state === 'activated', { timeout: 10000 })
        .catch(() => {});
      const after = await keptCaches(page);
      check(Object.keys(after).length === 1 && Object.keys(after)[0] !== Object.keys(first)[0],
        `the newer release took the older one's place (${JSON.stringify(after)})`);

      const index = path.join(folder, 'index.html');
      const whole = fs.readFileSync(index);
      fs.writeFileSync(index, whole.subarray(0, whole.length >> 1));
      for (const copy of ['index.html.br', 'index.html.gz']) fs.rmSync(path.join(folder, copy), { force: true });
      await Promise.all([page.waitForNavigation(), page.click('#new-version')]);
      await page.keyboard.press('Space');
      const started = await page.waitForFunction(() => window.canvasDraws.length >= 2, { timeout: 60000, polling: 20 })
        .then(() => true, () => false);
      check(started && errors.length === 0,
        `with the server sending the page cut short, the kept page starts the game${errors.length ? ` (${errors.join(' | ')})` : ''}`);
      await context.close();
    }

    // The page's own scripts failing: each ends in the page's message naming
    // it, with "Play again".
    {
      const index = fs.readFileSync(path.join(pageFolder, 'index.html'), 'utf8');
      const published = (name) => new RegExp(`src="(${name}\\.[0-9a-f]{10}\\.js)"`).exec(index)[1];
      const half = (name) => fs.readFileSync(path.join(pageFolder, published(name))).subarray(0, 1000);
      const cases = [
        ['page', '404', { status: 404, body: 'Not found' }, /404/],
        ['loader', '500', { status: 500, body: 'Internal error' }, /500/],
        ['loader', '200, cut short', { status: 200, contentType: 'text/javascript', body: half('loader') },
         /damaged or cut short/],
        ['page', '200 under nosniff', { status: 200, contentType: 'text/plain', headers: { 'X-Content-Type-Options': 'nosniff' },
                                        body: fs.readFileSync(path.join(pageFolder, published('page'))) }, /text\/plain/],
        ['loader', 'no answer', null, /no answer in 30 seconds/],  // never answered
      ];
      for (const [name, what, answer, reason] of cases) {
        const context = await browser.createBrowserContext();
        const { page } = await openPage(() => {}, null, { address: 'about:blank', context });
        await page.setRequestInterception(true);
        page.on('request', (request) => {
          if (new URL(request.url()).pathname.endsWith(`/${published(name)}`)) {
            if (answer) request.respond(answer);
          } else {
            request.continue();
          }
        });
        page.goto(url).catch(() => {});
        const shown = await page.waitForFunction((heading) => document.getElementById('heading')?.textContent === heading,
                                                 { timeout: 60000 }, failedHeading).then(() => true, () => false);
        const message = shown ? await page.$eval('#message', (e) => e.textContent) : '';
        const again = shown && !(await page.$eval('#again', (e) => e.hidden));
        check(shown && message.includes(`${name}.js`) && reason.test(message) && again,
          `${name}.js with ${what} ends in a message naming it, with "Play again" ("${message}")`);
        await context.close();
      }
    }

    // A server that sends the data a byte a second: the load ends, named.
    {
      const data = fs.readdirSync(pageFolder).find((name) => /^brimvale\.[0-9a-f]{10}\.data$/.test(name));
      const trickle = http.createServer((request, response) => {
        const name = decodeURIComponent(new URL(request.url, 'http://x').pathname.slice(1)) || 'index.html';
        const file = path.join(pageFolder, path.basename(name));
        if (!fs.existsSync(file)) { response.writeHead(404); response.end(); return; }
        const type = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' }[path.extname(file)];
        response.writeHead(200, { 'Content-Type': type || 'application/octet-stream' });
        if (name !== data) { response.end(fs.readFileSync(file)); return; }
        const bytes = fs.readFileSync(file);
        let sent = 0;
        const timer = setInterval(() => { if (sent < bytes.length) response.write(bytes.subarray(sent, ++sent)); }, 1000);
        response.on('close', () => clearInterval(timer));
      });
      trickle.listen(0, '127.0.0.1');
      await once(trickle, 'listening');
      stops.push(() => new Promise((resolve) => { trickle.closeAllConnections(); trickle.close(resolve); }));
      const context = await browser.createBrowserContext();
      const { page } = await openPage(() => {}, null,
                                      { address: `http://127.0.0.1:${trickle.address().port}/index.html`, context });
      const shown = await page.waitForFunction((heading) => document.getElementById('heading').textContent === heading,
                                               { timeout: 60000 }, failedHeading).then(() => true, () => false);
      const message = await page.$eval('#message', (e) => e.textContent);
      check(shown && message.includes('brimvale.data') && !(await page.$eval('#again', (e) => e.hidden)),
        `data sent a byte a second end in the page's message naming them ("${message}")`);
      await context.close();
    }

    // Under a sub-path of a plain static server, without compression.
    {
      const top = path.join(scratch, 'site');
      fs.mkdirSync(path.join(top, 'games'), { recursive: true });
      fs.symlinkSync(path.resolve(pageFolder), path.join(top, 'games', 'brimvale'));
      const server = spawn('/usr/bin/python3', ['-m', 'http.server', '8320', '--bind', '127.0.0.1', '--directory', top],
                           { stdio: 'ignore' });
      stops.push(async () => { server.kill(); await once(server, 'exit'); });
      const address = 'http://127.0.0.1:8320/games/brimvale/';
      for (let i = 0; i < 50; ++i) {
        const up = await new Promise((resolve) => http.get(address, (r) => { r.resume(); resolve(true); })
          .on('error', () => resolve(false)));
        if (up) break;
        await sleep(100);
      }
      const context = await browser.createBrowserContext();
      const { page, errors } = await openPage(() => {}, null, { address, context });
      await page.keyboard.press('Space');
      const played = await page.waitForFunction(() => window.canvasDraws.length >= 2, { timeout: 60000, polling: 20 })
        .then(() => true, () => false);
      await workerSettled(page);
      const scope = await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r && r.scope));
      check(played && scope === address && errors.length === 0,
        `served by python3 -m http.server under /games/brimvale/, the page plays and its worker's scope is that folder ` +
        `(${scope}${errors.length ? `; ${errors.join(' | ')}` : ''})`);
      await context.close();
    }
  } finally {
    for (const stop of stops) await stop();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}
