// The browser program's main flows in each engine installed (Chromium, Firefox, WebKitGTK): the
// picture fills tablet, phone and desktop windows sharply, taps and clicks reach its pixels; a
// fill is stored while the page lives and kept over a reload and a closed tab; keys turn pages; a
// second tab is refused; printing gives one A4 sheet; the menu gives the pictures; the music
// plays (heard through a tap on its bus). One browser per engine for all its flows, each flow on
// a site of its own (its own server: its own storage).
import {describe, test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {serve, sleep, STEPS, STORED} from './browser.mjs';
import {ENGINE_NAMES, RATIO, engineMissing, startEngine} from './engines.mjs';
import {pngPixels} from './png.mjs';

const W = 800, H = 600, BLANK = 225;
// CSS px at the pixel ratio of 2: the least width of the picture, or its exact size; centred, or
// where a window of the picture's own shape leaves a bar at its right for the buttons, at `at`.
const SIZES = [
  {what: 'a tablet upright', width: 768, height: 1024, least: 760},
  {what: 'a tablet on its side', width: 1024, height: 768, exact: [972, 729], at: [0, 19]},
  {what: 'a phone on its side', width: 844, height: 390, least: 500},
  {what: 'a desktop', width: 1920, height: 1080, exact: [1440, 1080]},
  {what: 'a large tablet on its side', width: 1366, height: 1024, exact: [1314, 985], at: [0, 19]},
];
const BUTTONS = ['undo', 'redo', 'menu-open'], BUTTON_LEAST = 44;
const OK = {x: 390, y: 440}, WALL = {x: 100, y: 100};
const LABEL = {left: 330, top: 555, right: 470, bottom: 576};  // the page's name between the arrows

// In the page: where the picture is and what it shows.
const SCREEN = (ids) => {
  const c = document.getElementById('screen'), r = c.getBoundingClientRect();
  const buttons = {};
  for (const id of ids) {
    const b = document.getElementById(id), box = b.getBoundingClientRect();
    if (b.getClientRects().length) buttons[id] = {left: box.left, top: box.top, right: box.right, bottom: box.bottom};
  }
  return {left: r.left, top: r.top, width: r.width, height: r.height, ratio: devicePixelRatio, cursor: c.dataset.cursor,
    window: [innerWidth, innerHeight], buttons};
};
const CANVAS = () => {
  const c = document.getElementById('screen');
  const bytes = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(text);
};
const PIXEL = (x, y) => {
  const d = document.getElementById('screen').getContext('2d').getImageData(x, y, 1, 1).data;
  return d[0] << 16 | d[1] << 8 | d[2];
};

async function until(tab, what, fn, ms = 15000) {
  const end = Date.now() + ms;
  for (;;) {
    if (await fn()) return;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

const screen = (tab) => tab.run(SCREEN, BUTTONS);
const pixel = (tab, x, y) => tab.run(PIXEL, x, y);
const canvas = async (tab) => {
  const rgba = Buffer.from(await tab.run(CANVAS), 'base64'), out = new Uint32Array(W * H);
  for (let i = 0; i < out.length; i++) out[i] = rgba[4 * i] << 16 | rgba[4 * i + 1] << 8 | rgba[4 * i + 2];
  return out;
};
// The window point (CSS px) at the middle of the picture's pixel (x, y).
const at = (s, x, y) => [s.left + (x + 0.5) * s.width / W, s.top + (y + 0.5) * s.height / H];
const clickPicture = async (tab, x, y) => tab.click(...at(await screen(tab), x, y));
const introUp = (tab) => until(tab, 'the intro screen', async () =>
  (await screen(tab)).cursor === 'arrow' && (await pixel(tab, OK.x, OK.y)) !== 0);
// The coloring screen takes input: the paint cursor over the picture and a picture that stays.
async function settle(tab, what) {
  let last = null;
  await until(tab, what, async () => {
    if ((await screen(tab)).cursor !== 'EditCursor') return false;
    const now = (await canvas(tab)).join();
    const same = now === last;
    last = now;
    return same;
  });
}
async function startColoring(tab) {
  await introUp(tab);
  await clickPicture(tab, OK.x, OK.y);
  await settle(tab, 'the coloring screen');
}
// A new tab of context with the site at its coloring screen.
async function coloringTab(context, url, width = 800, height = 600) {
  const tab = await context.tab();
  await tab.resize(width, height);
  await tab.goto(url);
  await startColoring(tab);
  return tab;
}
const label = (shown) => {
  const rows = [];
  for (let y = LABEL.top; y < LABEL.bottom; y++) rows.push(shown.subarray(y * W + LABEL.left, y * W + LABEL.right).join());
  return rows.join(';');
};

// The picture pixels under the centre of device pixel d of the size shown: the one the desktop
// program takes (16.16 fixed point) and the one under the exact centre, as the engines take it
// (the two differ where the centre is a hair past a border); where the centre lies on the border
// of two, either.
const under = (d, size, shown) => {
  const step = Math.floor(size * 65536 / shown);
  const taken = Math.min(Math.floor((Math.floor(step / 2) + step * d) / 65536), size - 1);
  const exact = Math.min(Math.floor((2 * d + 1) * size / (2 * shown)), size - 1);
  const border = (2 * d + 1) * size % (2 * shown) === 0 ? (2 * d + 1) * size / (2 * shown) : null;
  return border === null ? [...new Set([taken, exact])] : [border - 1, Math.min(border, size - 1)];
};

// Two colours (0xRRGGBB) the same but for a level or two of a channel, as an engine's colour
// conversion of its screenshot may round them; a smoothed scale mixes neighbours far more.
const near = (a, b) => [0, 8, 16].every((shift) => Math.abs(((a >> shift) & 255) - ((b >> shift) & 255)) <= 2);

// Device pixels of the screenshot inside the picture that show no picture pixel under their
// centre (a nearest-neighbour scale shows one); the first of them.
function unsharp(shot, picture, s) {
  const left = Math.round(s.left * s.ratio), top = Math.round(s.top * s.ratio);
  const w = Math.round(s.width * s.ratio), h = Math.round(s.height * s.ratio);
  const columns = Array.from({length: w}, (_, d) => under(d, W, w));
  let n = 0, first = null;
  for (let dy = 0; dy < h; dy++) {
    const rows = under(dy, H, h);
    for (let dx = 0; dx < w; dx++) {
      const shown = shot.pixels[(top + dy) * shot.width + left + dx];
      if (rows.some((py) => columns[dx].some((px) => near(picture[py * W + px], shown)))) continue;
      n++;
      first ??= `(${dx}, ${dy}) shows ${shown.toString(16)}, not ${picture[rows[0] * W + columns[dx][0]].toString(16)}`;
    }
  }
  return {n, of: w * h, first};
}

// Undo, Redo and the menu's button shown, each at least 44 px, inside the window and beside the picture.
function buttonsBeside(s, what) {
  const [width, height] = s.window;
  const picture = {left: s.left, top: s.top, right: s.left + s.width, bottom: s.top + s.height};
  for (const id of BUTTONS) {
    const b = s.buttons[id];
    assert.ok(b, `${what}: ${id} shown`);
    assert.ok(b.right - b.left >= BUTTON_LEAST && b.bottom - b.top >= BUTTON_LEAST, `${what}: ${id} ${b.right - b.left}x${b.bottom - b.top}`);
    assert.ok(b.left >= 0 && b.top >= 0 && b.right <= width && b.bottom <= height, `${what}: ${id} inside the window`);
    const over = b.left < picture.right && picture.left < b.right && b.top < picture.bottom && picture.top < b.bottom;
    assert.ok(!over, `${what}: ${id} (${b.left}, ${b.top}) is over the picture`);
  }
}

for (const name of ENGINE_NAMES) describe(name, () => {
  const missing = engineMissing(name);
  const shared = {};
  if (!missing) {
    before(async () => (shared.browser = await startEngine(name)));
    after(async () => shared.browser?.close());
  }
  // A flow of this engine on a site of its own: fn(context, url), or skipped with the reason.
  // WebKitGTK under a crowded machine now and then stalls a window (seen: a box that never
  // came, an input answered with a bare 500): a flow that fails there runs once more on a fresh
  // site and context, and says so; one that fails twice fails.
  const tries = name === 'webkit' ? 2 : 1;
  const flow = (what, fn, cannot) => test(what, async (t) => {
    const reason = missing ?? cannot;
    if (reason) return t.skip(reason);
    for (let attempt = 1; ; attempt++) {
      const server = await serve();
      const context = await shared.browser.context();
      try {
        await fn(context, server.url, t);
        return;
      } catch (e) {
        if (attempt >= tries) throw e;
        t.diagnostic(`${name}: failed once (${e.message}), run again`);
      } finally {
        await context.close();
        await server.close();
      }
    }
  });

  flow('the picture fills tablet, phone and desktop windows at its shape, sharp, and a click reaches it', async (context, url) => {
    const tab = await context.tab();
    await tab.resize(SIZES[0].width, SIZES[0].height);
    await tab.goto(url);
    await introUp(tab);
    const picture = await canvas(tab);
    for (const size of SIZES) {
      await tab.resize(size.width, size.height);  // turned or resized while the program runs
      // Laid out for this window: the picture reaches two of its edges, or the bar beside it.
      await until(tab, `the layout of ${size.what}`, async () => {
        const s = await screen(tab);
        return s.window[0] === size.width && s.window[1] === size.height &&
          (Math.abs(s.width - (size.exact?.[0] ?? size.width)) < 1 || Math.abs(s.height - size.height) < 1);
      }, 5000);
      const s = await screen(tab);
      assert.equal(s.ratio, RATIO);
      const got = [s.width, s.height].map((v) => Math.round(v * RATIO) / RATIO);
      if (size.exact) assert.deepEqual(got, size.exact, size.what);
      else assert.ok(got[0] >= size.least, `${size.what}: ${got[0]} wide, at least ${size.least}`);
      assert.ok(got[0] <= size.width && got[1] <= size.height, `${size.what}: within the window`);
      // Centred or at its place, on whole device pixels.
      if (size.at) assert.deepEqual([s.left, s.top], size.at, `${size.what}: at`);
      else assert.ok(Math.abs(2 * s.left + s.width - size.width) <= 1 && Math.abs(2 * s.top + s.height - size.height) <= 1,
        `${size.what}: centred (${s.left}, ${s.top})`);
      assert.equal(s.left * RATIO % 1, 0, `${size.what}: on a device pixel`);
      assert.equal(s.top * RATIO % 1, 0, `${size.what}: on a device pixel`);
      buttonsBeside(s, size.what);
      const shot = pngPixels(await tab.screenshot());
      const off = unsharp(shot, picture, s);
      assert.equal(off.n, 0, `${size.what}: ${off.n} of ${off.of} device pixels are not the picture pixel under them, first ${off.first}`);
    }
    // At the phone's fraction the click on OK reaches the button.
    await tab.resize(SIZES[2].width, SIZES[2].height);
    await until(tab, 'the phone layout', async () => (await screen(tab)).window[0] === SIZES[2].width &&
      (await screen(tab)).height === SIZES[2].height, 5000);
    await clickPicture(tab, OK.x, OK.y);
    await settle(tab, 'the coloring screen');
  });

  for (const size of SIZES.filter((z) => z.at)) flow(`Undo and Redo beside the picture of ${size.what} undo and redo a fill`, async (context, url) => {
    const tab = await coloringTab(context, url, size.width, size.height);
    const s = await screen(tab);
    buttonsBeside(s, size.what);
    const blank = await pixel(tab, WALL.x, WALL.y);
    await clickPicture(tab, WALL.x, WALL.y);
    await until(tab, 'the fill', async () => (await pixel(tab, WALL.x, WALL.y)) !== blank);
    await settle(tab, 'the end of the fill');
    const filled = await pixel(tab, WALL.x, WALL.y);
    const middle = (b) => [(b.left + b.right) / 2, (b.top + b.bottom) / 2];
    const press = tab.tap ?? tab.click;
    await press(...middle(s.buttons.undo));
    await until(tab, `${size.what}: the fill undone`, async () => (await pixel(tab, WALL.x, WALL.y)) === blank);
    await settle(tab, 'the undo');
    await press(...middle(s.buttons.redo));
    await until(tab, `${size.what}: the fill redone`, async () => (await pixel(tab, WALL.x, WALL.y)) === filled);
  });

  flow('a fill is stored within a second while the page lives, and kept over a reload and a closed tab; keys turn pages; a clear is stored too', async (context, url) => {
    let tab = await coloringTab(context, url);
    const blank = await pixel(tab, WALL.x, WALL.y);
    await clickPicture(tab, WALL.x, WALL.y);
    await until(tab, 'the fill', async () => (await pixel(tab, WALL.x, WALL.y)) !== blank);
    await settle(tab, 'the end of the fill');
    const filled = await pixel(tab, WALL.x, WALL.y), shown = await canvas(tab);
    const ended = Date.now();
    await until(tab, 'the fill in IndexedDB', async () => ![null, BLANK].includes(await tab.run(STORED, WALL.x - 70, WALL.y - 70, BLANK)), 1000);
    assert.ok(Date.now() - ended <= 1000 + 100, `stored ${Date.now() - ended} ms after the fill`);

    await tab.reload();
    await startColoring(tab);
    assert.equal(await pixel(tab, WALL.x, WALL.y), filled, 'the fill after the reload');
    assert.deepEqual(await canvas(tab), shown, 'the screen after the reload');

    await tab.key('PageDown');
    await until(tab, 'the next page', async () => label(await canvas(tab)) !== label(shown));
    await settle(tab, 'the next page');
    await tab.key('PageUp');
    await until(tab, 'the first page again', async () => label(await canvas(tab)) === label(shown));
    await settle(tab, 'the first page');

    // A second fill, the tab closed once it is stored; the site in a new tab.
    const floor = {x: 160, y: 485};
    const before = await pixel(tab, floor.x, floor.y);
    await clickPicture(tab, floor.x, floor.y);
    await until(tab, 'the second fill', async () => (await pixel(tab, floor.x, floor.y)) !== before);
    await settle(tab, 'the end of the second fill');
    const second = await pixel(tab, floor.x, floor.y);
    await until(tab, 'the second fill in IndexedDB', async () => ![null, BLANK].includes(await tab.run(STORED, floor.x - 70, floor.y - 70, BLANK)), 1000);
    const next = await context.tab();
    await tab.close();
    tab = next;
    await tab.resize(800, 600);
    await tab.goto(url);
    await startColoring(tab);
    assert.deepEqual([await pixel(tab, WALL.x, WALL.y), await pixel(tab, floor.x, floor.y)], [filled, second], 'both fills in the new tab');

    // A clear is stored as a fill is.
    await tab.key('c');
    await until(tab, 'the clear', async () => (await pixel(tab, WALL.x, WALL.y)) === blank);
    await settle(tab, 'the end of the clear');
    await until(tab, 'the clear in IndexedDB', async () => (await tab.run(STORED, WALL.x - 70, WALL.y - 70, BLANK)) === BLANK, 1000);
  });

  flow('nothing is stored when nothing changed', async (context, url) => {
    const tab = await coloringTab(context, url);
    await tab.run(() => {
      window.stores = 0;
      const transaction = IDBDatabase.prototype.transaction;
      IDBDatabase.prototype.transaction = function (names, mode) {
        if (mode === 'readwrite') window.stores++;
        return transaction.apply(this, arguments);
      };
    });
    // A colour button, a palette page and a click on the frame.
    for (const [x, y] of [[33, 258], [180, 33], [65, 300]]) await clickPicture(tab, x, y);
    await sleep(1500);
    assert.equal(await tab.run(() => window.stores), 0);
  });

  flow('a second tab is refused with the program\'s box', async (context, url) => {
    const first = await context.tab();
    await first.resize(800, 600);
    await first.goto(url);
    await introUp(first);
    const second = await context.tab();
    await second.resize(800, 600);
    await second.goto(url);
    const BODY = {x: 400, y: 300}, BEHIND = {x: 100, y: 100};
    await until(second, 'the box', async () => (await pixel(second, BODY.x, BODY.y)) !== 0);
    const body = await pixel(second, BODY.x, BODY.y);
    assert.ok((body & 0xff) > 0xc0 && (body >> 8 & 0xff) > 0xc0 && (body >> 16) > 0xc0, `a light face (${body.toString(16)})`);
    assert.equal(await pixel(second, BEHIND.x, BEHIND.y), 0, 'no program behind the box');
    await second.close();
  });

  flow('P prints one A4 sheet with the page on it', async (context, url, t) => {
    const tab = await coloringTab(context, url);
    await tab.run(() => {
      window.printDialogs = 0;
      window.print = () => window.printDialogs++;
    });
    await tab.key('p');
    await until(tab, 'the print dialog', async () => (await tab.run(() => window.printDialogs)) > 0);
    let pdf;
    try {
      pdf = await tab.pdf();
    } catch (e) {
      if (e.status === 404) return t.skip(`no print to PDF in ${name}'s driver (it answers 404)`);
      throw e;
    }
    const folder = mkdtempSync(join(tmpdir(), 'tintamo-print-'));
    try {
      writeFileSync(join(folder, 'sheet.pdf'), pdf);
      const info = execFileSync('pdfinfo', [join(folder, 'sheet.pdf')], {encoding: 'utf8'});
      assert.match(info, /^Pages:\s+1$/m);
      assert.match(info, /\(A4\)/);
      const gray = execFileSync('pdftoppm', ['-r', '10', '-gray', join(folder, 'sheet.pdf')]);
      const [, w, h] = /^P5\s+(\d+)\s+(\d+)\s+255\s/.exec(gray.subarray(0, 32).toString('latin1')).map(Number);
      const pixels = gray.subarray(gray.length - w * h);
      assert.ok(pixels.filter((v) => v < 128).length > 100, 'the drawing is on the sheet');
    } finally {
      rmSync(folder, {recursive: true, force: true});
    }
  });

  flow('the menu gives every page as a picture with its colouring', async (context, url) => {
    const tab = await coloringTab(context, url, 1200, 600);  // bars beside the picture hold the menu
    const blank = await pixel(tab, STEPS.x, STEPS.y);
    await clickPicture(tab, STEPS.x, STEPS.y);
    await until(tab, 'the fill', async () => (await pixel(tab, STEPS.x, STEPS.y)) !== blank);
    await settle(tab, 'the end of the fill');
    const filled = await pixel(tab, STEPS.x, STEPS.y);
    // The browser's own saving of a download is left out: each link the menu clicks is kept.
    await tab.run(() => {
      window.downloads = [];
      HTMLAnchorElement.prototype.click = function () {
        window.downloads.push([this.download, this.href]);
      };
    });
    const button = async (id) => tab.run((id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2];
    }, id);
    await tab.click(...await button('menu-open'));
    await tab.click(...await button('download-pictures'));
    await until(tab, 'six pictures', async () => (await tab.run(() => window.downloads.length)) >= 6);
    const got = await tab.run(async (x, y) => Promise.all(window.downloads.map(async ([name, href]) => {
      const image = await createImageBitmap(await (await fetch(href)).blob());
      const c = document.createElement('canvas');
      c.width = image.width;
      c.height = image.height;
      c.getContext('2d').drawImage(image, 0, 0);
      const d = c.getContext('2d').getImageData(x, y, 1, 1).data;
      return [name, image.width, image.height, d[0] << 16 | d[1] << 8 | d[2]];
    })), STEPS.x - 70, STEPS.y - 70);
    assert.deepEqual(got.map(([n]) => n).sort(),
      ['buy_me7', 'compgam', 'dollhous', 'farmset', 'stuffed', 'tricycle'].map((n) => `Tintamo ${n}.png`));
    assert.deepEqual(got.find(([n]) => n === 'Tintamo compgam.png').slice(1), [660, 460, filled]);
  });

  flow('the music sounds once the intro is clicked', async (context, url) => {
    const tab = await coloringTab(context, url);
    await tab.run(() => {
      const bus = WebHost.audioBus('music');
      window.musicTap = bus.context.createAnalyser();
      bus.connect(window.musicTap);
    });
    const peak = () => tab.run(() => {
      const b = new Float32Array(musicTap.fftSize);
      musicTap.getFloatTimeDomainData(b);
      return b.reduce((m, v) => Math.max(m, Math.abs(v)), 0);
    });
    await until(tab, 'the music', async () => (await peak()) >= 1e-3, 5000);
  }, name === 'firefox' ? 'no audio output device here: Firefox keeps its AudioContext suspended' : null);

  flow('a tap on the phone\'s picture reaches its button', async (context, url) => {
    const tab = await context.tab();
    await tab.resize(SIZES[2].width, SIZES[2].height);
    await tab.goto(url);
    await introUp(tab);
    await tab.tap(...at(await screen(tab), OK.x, OK.y));
    await settle(tab, 'the coloring screen');
  }, name === 'webkit' ? 'WebKitWebDriver sends taps as a mouse: no touch to test' : null);
});
