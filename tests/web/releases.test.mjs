// A site update on a plain static host (Last-Modified, no Cache-Control): the service worker keeps
// one release whole and takes the next only once all of it is in; no visit runs files of two
// releases, online or offline; a program that cannot be loaded says so with a way to try again.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, utimesSync, writeFileSync, appendFileSync} from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {join, extname, normalize} from 'node:path';
import {useBrowser, newTab, introUp, until, look, sleep, WEB_DIR} from './browser.mjs';

const shared = useBrowser();
const TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json'};

// A copy of the site as release `name`: its page, script and wasm each marked with the name (the
// wasm by a custom section at its end), its worker with a release stamp of its own.
function release(root, name) {
  const folder = join(root, name);
  cpSync(WEB_DIR, folder, {recursive: true});
  const index = join(folder, 'index.html');
  writeFileSync(index, readFileSync(index, 'utf8').replace('<head>', `<head>\n<meta name="release" content="${name}">`));
  appendFileSync(join(folder, 'tintamo.js'), `\nwindow.scriptRelease = '${name}';\n`);
  // A custom section whose payload grows with the name's letter: the releases' wasm differ in size.
  const payload = Buffer.from(name.repeat(name.charCodeAt(0) - 64));
  const section = Buffer.concat([Buffer.from([0, 1 + name.length + payload.length, name.length]), Buffer.from(name), payload]);
  appendFileSync(join(folder, 'tintamo.wasm'), section);
  const worker = join(folder, 'sw.js');
  writeFileSync(worker, readFileSync(worker, 'utf8').replace(/const RELEASE = '[^']*'/, `const RELEASE = '${name}'`));
  // Each release copied to the host a minute after the one before.
  const copied = new Date(Date.now() + 60000 * (name.charCodeAt(0) - 64));
  const touch = (path) => {
    if (statSync(path).isDirectory()) readdirSync(path).forEach((n) => touch(join(path, n)));
    utimesSync(path, copied, copied);
  };
  touch(folder);
  return {folder, wasmSize: statSync(join(folder, 'tintamo.wasm')).size};
}

// A plain static host: Last-Modified and nothing about caching; `site` and `refused` may change.
function plainHost() {
  const host = {site: null, refused: new Set(), asked: []};
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^\/+/, '');
    host.asked.push(path);
    const file = join(host.site.folder, path || 'index.html');
    if (host.refused.has(path)) return res.writeHead(503).end();
    let stat;
    try {
      stat = statSync(file);
    } catch (e) {
      return res.writeHead(404).end();
    }
    const modified = new Date(Math.floor(stat.mtimeMs / 1000) * 1000);
    if (req.headers['if-modified-since'] && new Date(req.headers['if-modified-since']) >= modified)
      return res.writeHead(304, {'Last-Modified': modified.toUTCString()}).end();
    res.writeHead(200, {'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Last-Modified': modified.toUTCString()});
    res.end(readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(Object.assign(host, {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((r) => {
      server.close(r);
      server.closeAllConnections();
    }),
  }))));
}

// Which release the visit runs: of its page, its script and the wasm its worker serves.
const running = (page) => look(page, async () => ({
  page: document.querySelector('meta[name=release]')?.content,
  script: window.scriptRelease,
  wasm: (await (await fetch('tintamo.wasm')).arrayBuffer()).byteLength,
}));

// A visit in a tab of its own, closed once its look for a new release is over: the release it ran.
async function visit(context, url) {
  const page = await newTab(context);
  try {
    await page.goto(url);
    await introUp(page);
    const ran = await running(page);
    await until(page, 'the page loaded', () => look(page, () => document.readyState === 'complete'));
    await sleep(1000);  // the page's look for a new release has asked the host
    await until(page, 'the look for a new release', () => look(page, async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return !!registration?.active && !registration.installing;
    }), 20000);
    return ran;
  } finally {
    await page.close();
  }
}

test('an update is taken whole, a release cut short is not, and offline the last whole one runs', async (t) => {
  const root = mkdtempSync(join(tmpdir(), 'tintamo-releases-'));
  t.after(() => rmSync(root, {recursive: true, force: true}));
  const A = release(root, 'A'), B = release(root, 'B');
  const whole = (r, name) => ({page: name, script: name, wasm: r.wasmSize});
  const host = await plainHost();
  t.after(() => host.close());
  const context = await shared.browser.createBrowserContext();
  host.site = A;
  assert.deepEqual(await visit(context, host.url), whole(A, 'A'));
  const keeper = await newTab(context);
  await keeper.goto(host.url);
  await until(keeper, 'release A kept', () => look(keeper, async () =>
    !!(await navigator.serviceWorker.getRegistration())?.active && (await caches.keys()).length > 0), 20000);
  await keeper.close();

  // B on the host, its wasm not to be had: every visit runs A, whole.
  host.site = B;
  host.refused.add('tintamo.wasm');
  host.asked.length = 0;
  for (let i = 0; i < 3; i++) assert.deepEqual(await visit(context, host.url), whole(A, 'A'), `visit ${i + 1} with B cut short`);
  assert.ok(host.asked.includes('sw.js') && host.asked.includes('tintamo.wasm'), `the update was tried: ${host.asked}`);

  // All of B to be had: taken within a few visits, never mixed.
  host.refused.clear();
  const seen = [];
  for (let i = 0; i < 4 && seen.at(-1)?.page !== 'B'; i++) {
    seen.push(await visit(context, host.url));
    await sleep(500);
  }
  for (const v of seen) assert.ok([JSON.stringify(whole(A, 'A')), JSON.stringify(whole(B, 'B'))].includes(JSON.stringify(v)),
    `a visit ran ${JSON.stringify(v)}`);
  assert.deepEqual(seen.at(-1), whole(B, 'B'), 'B is taken');

  // Offline: B, whole.
  await host.close();
  assert.deepEqual(await visit(context, host.url), whole(B, 'B'), 'offline');
  await context.close();
});

test('a program whose wasm does not arrive says it could not start, and its button tries again', async (t) => {
  const root = mkdtempSync(join(tmpdir(), 'tintamo-failed-'));
  t.after(() => rmSync(root, {recursive: true, force: true}));
  const host = await plainHost();
  t.after(() => host.close());
  host.site = release(root, 'A');
  host.refused.add('tintamo.wasm');
  const context = await shared.browser.createBrowserContext();
  const page = await newTab(context);
  await page.goto(host.url);
  const failed = () => look(page, () => {
    const box = document.getElementById('failed');
    return box && !box.hidden ? box.textContent.replace(/\s+/g, ' ').trim() : null;
  });
  await until(page, 'the message', failed, 15000);
  assert.match(await failed(), /^Tintamo could not start/);
  host.refused.clear();
  await Promise.all([page.waitForNavigation(), page.click('#try-again')]);
  await introUp(page);
  await context.close();
});
