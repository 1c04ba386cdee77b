// Helpers of the browser tests: the build served on 127.0.0.1, headless Chromium through
// puppeteer-core, and reads of the program's canvas.
import {mkdtempSync, mkdirSync, rmSync, existsSync, readFileSync, statSync, writeFileSync} from 'node:fs';
import {createServer} from 'node:http';
import {tmpdir} from 'node:os';
import {join, extname, normalize} from 'node:path';
import {createRequire} from 'node:module';
import {before, after} from 'node:test';

const require = createRequire(import.meta.url);
export const SOURCE = new URL('../..', import.meta.url).pathname;
export const BUILD = process.env.TINTAMO_BUILD || join(SOURCE, 'build');
export const WEB_DIR = join(BUILD, 'web');
export const CHROMIUM = process.env.TINTAMO_CHROMIUM || '/usr/bin/chromium';

// Why the browser tests cannot run here, or null.
export function missing() {
  if (!existsSync(join(WEB_DIR, 'tintamo.wasm'))) return `no browser build in ${WEB_DIR} (cmake --build build --target web)`;
  if (!existsSync(CHROMIUM)) return `no Chromium at ${CHROMIUM} (scripts/install-deps.sh test)`;
  try {
    require.resolve('puppeteer-core', {paths: [join(SOURCE, 'w32/drv/web')]});
  } catch {
    return 'no puppeteer-core (npm ci in w32/drv/web)';
  }
  return null;
}

const TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json', '.png': 'image/png'};

// A static server of folder on 127.0.0.1 at a free port; resolves to {url, close}.
export function serve(folder = WEB_DIR) {
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    let file = join(folder, path);
    if (!file.startsWith(folder)) return res.writeHead(403).end();
    if (existsSync(file) && statSync(file).isDirectory()) file = join(file, 'index.html');
    if (!existsSync(file)) return res.writeHead(404).end();
    res.writeHead(200, {'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store'});
    res.end(readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((r) => {
      server.close(r);
      server.closeAllConnections();
    }),
  })));
}

// Headless Chromium with a profile of its own, its preferences' "profile" part set to
// preferences.profile where given; close() removes the profile.
export async function launch(preferences = {}) {
  const puppeteer = require(require.resolve('puppeteer-core', {paths: [join(SOURCE, 'w32/drv/web')]}));
  const profile = mkdtempSync(join(tmpdir(), 'tintamo-chromium-'));
  if (preferences.profile) {
    mkdirSync(join(profile, 'Default'));
    writeFileSync(join(profile, 'Default', 'Preferences'), JSON.stringify({profile: preferences.profile}));
  }
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, `--window-size=${WINDOW.width},${WINDOW.height}`,
    '--autoplay-policy=user-gesture-required'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: CHROMIUM, headless: true, args, defaultViewport: null});
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, {recursive: true, force: true});
  };
  return browser;
}

// Runs fn(...args) in the page as a script of its own: unlike puppeteer's evaluate, it is no user
// gesture (which would let the page play sound).
const sessions = new WeakMap();
export async function look(page, fn, ...args) {
  let session = sessions.get(page);
  if (!session) sessions.set(page, session = await page.createCDPSession());
  const expression = `(${fn})(...${JSON.stringify(args)})`;
  const {result, exceptionDetails} = await session.send('Runtime.evaluate',
    {expression, userGesture: false, awaitPromise: true, returnByValue: true});
  if (exceptionDetails) throw new Error(exceptionDetails.exception?.description ?? exceptionDetails.text);
  return result.value;
}

// The canvas's 800x600 picture as 0x00RRGGBB numbers.
export async function picture(page) {
  const rgba = Buffer.from(await look(page, () => {
    const c = document.getElementById('screen');
    const bytes = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }), 'base64');
  const out = new Uint32Array(rgba.length / 4);
  for (let i = 0; i < out.length; i++) out[i] = rgba[4 * i] << 16 | rgba[4 * i + 1] << 8 | rgba[4 * i + 2];
  return out;
}

// The click of the fill step and its colour, as tests/web/web_steps.h gives them to both builds.
export const STEPS = (() => {
  const text = readFileSync(new URL('web_steps.h', import.meta.url), 'utf8');
  const value = (name) => Number(new RegExp(`${name} = (\\d+);`).exec(text)[1]);
  return {x: value('kWebFillX'), y: value('kWebFillY'), color: value('kWebFillColor')};
})();

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits until test(page) is true, looking every 50 ms; fails after ms.
export async function until(page, what, test, ms = 10000) {
  const end = Date.now() + ms;
  for (;;) {
    if (await test(page)) return;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

export const cursor = (page) => look(page, () => document.getElementById('screen').dataset.cursor ?? null);

// The window point (CSS px) at the middle of the picture's pixel (x, y), however it is scaled.
export const clientPoint = (page, x, y) => look(page, (x, y) => {
  const c = document.getElementById('screen'), r = c.getBoundingClientRect();
  return [r.left + (x + 0.5) * r.width / c.width, r.top + (y + 0.5) * r.height / c.height];
}, x, y);

// The 0x00RRGGBB pixel the canvas shows at (x, y).
export const pixel = (page, x, y) => look(page, (x, y) => {
  const d = document.getElementById('screen').getContext('2d').getImageData(x, y, 1, 1).data;
  return d[0] << 16 | d[1] << 8 | d[2];
}, x, y);

// Run in the page (look): an 8-bit first page of w x h blank pixels only, the whole page one
// area, written into the working folder and stored; resolves to true once stored.
export const OPEN_PAGE = (w, h, blank) => {
  const off = 14 + 40 + 1024, size = off + w * h, bytes = new Uint8Array(size), v = new DataView(bytes.buffer);
  bytes.set([0x54, 0x37]);
  v.setUint32(2, size, true);
  v.setUint32(10, off, true);
  [40, w, h].forEach((x, i) => v.setInt32(14 + 4 * i, x, true));
  v.setUint16(26, 1, true);
  v.setUint16(28, 8, true);
  v.setUint32(34, w * h, true);
  v.setUint32(46, 256, true);
  for (let i = 0; i < 256; i++) bytes.set([i, i, i, 0], 54 + 4 * i);
  bytes.fill(blank, off);
  FS.writeFile('/tintamo/compgam.tn7', bytes);
  return new Promise((resolve) => FS.syncfs(false, (err) => resolve(!err)));
};

// Run in the page: the colour number IndexedDB holds for the first page's pixel (x, y) of the page
// (the screen's less the frame of 70), or null while nothing is stored; a line drawing (1 bit) is
// uncoloured.
export const STORED = (x, y, blank) => new Promise((resolve, reject) => {
  const open = indexedDB.open('/tintamo');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) return db.close(), resolve(null);
    const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/tintamo/compgam.tn7');
    get.onsuccess = () => {
      db.close();
      const bytes = get.result && get.result.contents;
      if (!bytes) return resolve(null);
      const v = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
      const w = v.getInt32(18, true), h = v.getInt32(22, true);
      if (v.getUint16(28, true) !== 8) return resolve(blank);
      resolve(bytes[v.getUint32(10, true) + (h - 1 - y) * Math.ceil(w / 4) * 4 + x]);
    };
    get.onerror = () => reject(get.error);
  };
});

// Run in the page (look): every IndexedDB transaction aborted where it would commit, until
// window.restoreCommit().
export const ABORT_COMMITS = () => {
  const commit = IDBTransaction.prototype.commit;
  window.restoreCommit = () => (IDBTransaction.prototype.commit = commit);
  IDBTransaction.prototype.commit = function () {
    this.abort();
  };
};

// The intro screen is up when its OK button is drawn and the program waits for input.
export const introUp = (page) =>
  until(page, 'the intro screen', async (p) => (await cursor(p)) === 'arrow' && (await pixel(p, 390, 440)) !== 0);

export async function openProgram(page, url) {
  await page.goto(url);
  await introUp(page);
}

// The coloring screen takes input: the paint cursor (or, over the panel, any but the hourglass)
// and a picture that no longer changes.
export async function settle(page, what, overPanel = false) {
  let last = null;
  await until(page, what, async (p) => {
    const shown = await cursor(p);
    if (overPanel ? shown === 'wait' : shown !== 'EditCursor') return false;
    const now = (await picture(p)).join();
    const same = now === last;
    last = now;
    return same;
  }, 15000);
}

// A window that shows the program's 800x600 picture at (0, 0) and its own size, the bar of the
// buttons beside it: a click at a point of the picture is one at the same point of the window.
export const WINDOW = {width: 852, height: 600};

// A new tab of context, its window WINDOW.
export async function newTab(context) {
  const page = await context.newPage();
  await page.setViewport(WINDOW);
  return page;
}

// OK on the intro screen, until the coloring screen takes input.
export async function startColoring(page) {
  await page.mouse.click(390, 440);
  await settle(page, 'the coloring screen');
}

// A click at `at` and the wait until the pixel there changes (the spread has begun); its colour before.
export async function clickUntilChanged(page, at, what) {
  const before = await pixel(page, at.x, at.y);
  await page.mouse.click(at.x, at.y);
  await until(page, what, async (p) => (await pixel(p, at.x, at.y)) !== before);
  return before;
}

// The server and the browser of a test file: started before its tests, closed after them.
export function useBrowser() {
  const shared = {};
  before(async () => {
    shared.server = await serve();
    shared.browser = await launch();
  });
  after(async () => {
    await shared.browser?.close();
    await shared.server?.close();
  });
  return shared;
}
