// "Put a page of your own": a line drawing (PNG, SVG or BMP) chosen in the menu beside the picture
// takes the place of one of the six pages; the colouring of the others stays, the new page can
// be coloured and keeps its colouring; what is no line drawing is refused and nothing changes.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {useBrowser, openProgram, introUp, settle, until, pixel, picture, look, STEPS} from './browser.mjs';

const shared = useBrowser();
const OUTLINE = 0x000000, BLANK = 0xefefef;  // colour numbers 0 and 225 on the screen
// The window is wider than the picture, so that the bars hold the menu: the picture's pixel
// (x, y) is at (x + 200, y) in the window; the page's (x, y) at (x + 70, y + 70) in the picture.
const VIEW = {width: 1200, height: 600};
const click = (page, x, y) => page.mouse.click(x + 200, y);
const onPage = (x, y) => [x + 70, y + 70];

let folder;
test.before(() => (folder = mkdtempSync(join(tmpdir(), 'tintamo-import-'))));
test.after(() => rmSync(folder, {recursive: true, force: true}));

// A PNG drawn by the browser: a 200x200 square, so scaled by 2.3 and centred (x 100..560 on the
// page): a frame 8 wide split by a line down its middle.
const squarePng = () => ({
  name: 'frame.png',
  draw: (ctx) => {
    ctx.lineWidth = 8;
    ctx.strokeRect(10, 10, 180, 180);
    ctx.beginPath();
    ctx.moveTo(100, 10);
    ctx.lineTo(100, 190);
    ctx.stroke();
  },
});

// Soft shading everywhere, as in a photograph.
const photoPng = () => ({
  name: 'photo.png',
  draw: (ctx) => {
    const sky = ctx.createRadialGradient(150, 100, 10, 200, 150, 300);
    sky.addColorStop(0, '#e6cc99');
    sky.addColorStop(1, '#334c80');
    ctx.fillStyle = sky;
    ctx.fillRect(0, 0, 400, 300);
  },
});

// A file of the picture drawn in the page, as a PNG of w x h on white.
async function pngFile(page, {name, draw}, w = 200, h = 200) {
  const base64 = await look(page, async (w, h, draw) => {
    const c = new OffscreenCanvas(w, h);
    const ctx = c.getContext('2d');
    ctx.fillStyle = '#fff';
    ctx.fillRect(0, 0, w, h);
    ctx.fillStyle = ctx.strokeStyle = '#000';
    (0, eval)(draw)(ctx);
    const bytes = new Uint8Array(await (await c.convertToBlob({type: 'image/png'})).arrayBuffer());
    let text = '';
    for (const b of bytes) text += String.fromCharCode(b);
    return btoa(text);
  }, w, h, `(${draw})`);
  return file(name, Buffer.from(base64, 'base64'));
}

function file(name, content) {
  const path = join(folder, name);
  writeFileSync(path, content);
  return path;
}

// A tall SVG, 330x460: centred unscaled (x 165..495 on the page); a frame, a ring and a line
// across the frame below it.
const TALL_SVG = `<svg xmlns="http://www.w3.org/2000/svg" width="330" height="460" viewBox="0 0 330 460">
  <rect x="20" y="20" width="290" height="420" fill="none" stroke="black" stroke-width="8"/>
  <circle cx="165" cy="150" r="80" fill="none" stroke="black" stroke-width="8"/>
  <path d="M 20 300 L 310 300" stroke="black" stroke-width="8"/>
</svg>`;

// An SVG with no size and no viewBox: drawn unscaled on a page-sized paper, as the page tool
// draws it; a frame and a ring.
const UNSIZED_SVG = `<svg xmlns="http://www.w3.org/2000/svg">
  <rect x="100" y="60" width="300" height="300" fill="none" stroke="black" stroke-width="8"/>
  <circle cx="250" cy="210" r="80" fill="none" stroke="black" stroke-width="8"/>
</svg>`;

// The stored folder as IndexedDB holds it: each file's time and size.
const stored = (page) => look(page, () => new Promise((resolve, reject) => {
  const open = indexedDB.open('/tintamo');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const files = {};
    const request = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
    request.onsuccess = () => {
      const cursor = request.result;
      if (!cursor) return open.result.close(), resolve(files);
      files[cursor.key] = `${cursor.value.timestamp.getTime()} ${cursor.value.contents?.length ?? 'folder'}`;
      cursor.continue();
    };
  };
}));

async function start(page) {
  await click(page, 390, 440);  // OK on the intro screen
  await settle(page, 'the coloring screen');
}

// A tab of a browser context of its own on the coloring screen.
async function coloringScreen() {
  const context = await shared.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(VIEW);
  await openProgram(page, shared.server.url);
  await start(page);
  return {context, page};
}

// Fills the area at (x, y) with the colour chosen; its colour once it shows, and, unless
// spreading, once the fill has ended.
async function fill(page, x, y, spreading = false) {
  const blank = await pixel(page, x, y);
  await click(page, x, y);
  await until(page, 'the fill', async (p) => (await pixel(p, x, y)) !== blank);
  if (!spreading) await settle(page, 'the end of the fill');
  return pixel(page, x, y);
}

// The blank pixels left in the area at (x, y) of the screen: those reached from it through
// blank pixels and pixels of its colour.
async function blankLeft(page, x, y) {
  const shown = await picture(page);
  const colour = shown[y * 800 + x], seen = new Uint8Array(shown.length);
  let left = 0;
  for (const todo = [y * 800 + x]; todo.length;) {
    const at = todo.pop();
    if (seen[at] || (shown[at] !== colour && shown[at] !== BLANK)) continue;
    seen[at] = 1;
    left += shown[at] === BLANK;
    todo.push(at + 1, at - 1, at + 800, at - 800);
  }
  return left;
}

async function nextPage(page) {
  const before = (await picture(page)).join();
  await page.keyboard.press('PageDown');
  await until(page, 'the next page', async (p) => (await picture(p)).join() !== before);
  await settle(page, 'the next page');
}

// Chooses drawing for the page named pageName in the menu's dialog and puts it in.
async function choose(page, drawing, pageName) {
  await page.click('#menu-open');
  await page.click('#put-page');
  await page.waitForSelector('#import[open]');
  await (await page.$('#import-file')).uploadFile(drawing);
  await page.click(`input[name=page][value="${pageName}"]`);
  return look(page, () => document.getElementById('import-warning').textContent);
}

async function putIn(page, drawing, pageName) {
  const warning = await choose(page, drawing, pageName);
  await Promise.all([page.waitForNavigation({timeout: 30000}), page.click('#import-put')]);
  await introUp(page);
  return warning;
}

async function colours(page, points) {
  const shown = {};
  for (const [what, [x, y]] of Object.entries(points)) shown[what] = await pixel(page, x, y);
  return shown;
}

// The wall behind the computer on the first page: a long spread.
const WALL = {x: 100, y: 100};

test('a PNG drawing takes the place of the second page and keeps its colouring; the first page keeps its own', async () => {
  const {context, page} = await coloringScreen();
  const drawing = await pngFile(page, squarePng());
  // Put in while the first page's fill still spreads: it is finished and stored first.
  const kept = await fill(page, WALL.x, WALL.y, true);
  const warning = await putIn(page, drawing, 'dollhous.tn7');
  assert.equal(warning, "The colouring of Doll's House goes: that page becomes your drawing, with nothing coloured.");
  await start(page);
  assert.equal(await pixel(page, WALL.x, WALL.y), kept, 'the first page stored before the new one went in');
  assert.equal(await blankLeft(page, WALL.x, WALL.y), 0, 'its fill stored whole');
  await nextPage(page);
  // Source pixel (x, y) is page pixel (100 + 2.3x, 2.3y).
  const points = {
    'left of the frame': onPage(123, 230), 'the middle line': onPage(330, 230), 'top of the frame': onPage(330, 23),
    'left half': onPage(226, 230), 'right half': onPage(434, 230), 'paper beside it': onPage(50, 230),
  };
  const drawn = {
    'left of the frame': OUTLINE, 'the middle line': OUTLINE, 'top of the frame': OUTLINE,
    'left half': BLANK, 'right half': BLANK, 'paper beside it': BLANK,
  };
  assert.deepEqual(await colours(page, points), drawn);

  const filled = await fill(page, ...points['left half']);
  assert.notEqual(filled, BLANK);
  assert.equal(await pixel(page, ...points['right half']), BLANK, 'the middle line holds the fill');
  await page.keyboard.press('PageUp');  // stores the new page with its fill
  await until(page, 'the first page', async (p) => (await pixel(p, WALL.x, WALL.y)) === kept);
  await settle(page, 'the first page');

  await page.reload();
  await introUp(page);
  await start(page);
  await nextPage(page);
  assert.deepEqual(await colours(page, points), {...drawn, 'left half': filled});
  await context.close();
});

test('an SVG drawing, with a size of its own or none, takes the place of the page on the screen, its colouring gone', async () => {
  const {context, page} = await coloringScreen();
  await fill(page, STEPS.x, STEPS.y);

  await putIn(page, file('tall.svg', TALL_SVG), 'compgam.tn7');
  await start(page);
  // Source pixel (x, y) is page pixel (165 + x, y).
  assert.deepEqual(await colours(page, {
    'left of the ring': onPage(250, 150), 'left of the frame': onPage(185, 380), 'the line': onPage(330, 300),
    'in the ring': onPage(330, 150), 'below the line': onPage(330, 380), 'paper beside it': onPage(80, 230),
    'where the old fill was': [STEPS.x, STEPS.y],
  }), {
    'left of the ring': OUTLINE, 'left of the frame': OUTLINE, 'the line': OUTLINE,
    'in the ring': BLANK, 'below the line': BLANK, 'paper beside it': BLANK, 'where the old fill was': BLANK,
  });

  await putIn(page, file('unsized.svg', UNSIZED_SVG), 'compgam.tn7');
  await start(page);
  assert.deepEqual(await colours(page, {
    'left of the frame': onPage(100, 200), 'top of the frame': onPage(250, 60), 'left of the ring': onPage(170, 210),
    'in the ring': onPage(250, 210), 'paper beside it': onPage(50, 200), 'paper below it': onPage(250, 420),
  }), {
    'left of the frame': OUTLINE, 'top of the frame': OUTLINE, 'left of the ring': OUTLINE,
    'in the ring': BLANK, 'paper beside it': BLANK, 'paper below it': BLANK,
  });
  await context.close();
});

test('what is no line drawing is refused in the tool\'s words, and nothing changes', async () => {
  const {context, page} = await coloringScreen();
  await nextPage(page);  // the first page stored once, as a page turn stores it
  const before = await stored(page);
  const screen = (await picture(page)).join();
  await look(page, () => (window.stayed = true));
  const cases = [
    {drawing: await pngFile(page, photoPng(), 400, 300), says: /photo\.png looks like a photo or a painted picture, not a line drawing/},
    {drawing: file('cut.png', Buffer.concat([Buffer.from('89504e470d0a1a0a', 'hex'), Buffer.from('no picture here')])),
      says: /broken PNG file: cut\.png/},
    {drawing: file('letter.png', 'Dear Santa'), says: /letter\.png is not a PNG, SVG or BMP picture/},
    {drawing: file('empty.svg', '<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>'),
      says: /empty\.svg holds no closed shapes to colour/},
  ];
  for (const {drawing, says} of cases) {
    await choose(page, drawing, 'compgam.tn7');
    await page.click('#import-put');
    await until(page, `the refusal of ${drawing}`, () => look(page, () => /cannot use/.test(document.getElementById('import-message').textContent)));
    assert.match(await look(page, () => document.getElementById('import-message').textContent), says);
    await page.click('#import button[value=cancel]');
  }
  assert.equal(await look(page, () => window.stayed), true, 'no reload');
  assert.deepEqual(await stored(page), before, 'the stored folder as it was');
  assert.equal((await picture(page)).join(), screen, 'the screen as it was');
  await context.close();
});

test('Put with no drawing or no page asks for it, and the ask goes once it is given', async () => {
  const {context, page} = await coloringScreen();
  const message = () => look(page, () => document.getElementById('import-message').textContent);
  await page.click('#menu-open');
  await page.click('#put-page');
  await page.waitForSelector('#import[open]');
  await page.click('#import-put');
  assert.equal(await message(), 'Choose your drawing first.');
  await (await page.$('#import-file')).uploadFile(file('tall.svg', TALL_SVG));
  await until(page, 'the drawing ask gone', async () => (await message()) === '');
  await page.click('#import-put');
  assert.equal(await message(), 'Choose the page it takes the place of.');
  await page.click('input[name=page][value="farmset.tn7"]');
  await until(page, 'the page ask gone', async () => (await message()) === '');
  await page.click('#import button[value=cancel]');
  await context.close();
});

// The title strip under the picture, 140x10 at (330, 561), row by row.
async function strip(page) {
  const shown = await picture(page);
  const rows = [];
  for (let y = 561; y < 571; y++) rows.push(Array.from(shown.subarray(y * 800 + 330, y * 800 + 470)));
  return rows;
}

test('a title of its own goes on the strip, and a drawing may be turned a quarter', async () => {
  const {context, page} = await coloringScreen();
  const band = await strip(page);
  await choose(page, file('tall.svg', TALL_SVG), 'compgam.tn7');
  await page.type('#import-name', 'WWWWWWWWWWWWWWWWWWWW');  // wider than the strip
  await page.click('#import-put');
  await until(page, 'the refusal of the title', () => look(page, () => /cannot use/.test(document.getElementById('import-message').textContent)));
  assert.match(await look(page, () => document.getElementById('import-message').textContent), /too wide for the strip/);
  await page.$eval('#import-name', (field) => (field.value = ''));
  await page.type('#import-name', 'Tall Tower');
  await page.click('#import-turn');
  await Promise.all([page.waitForNavigation({timeout: 30000}), page.click('#import-put')]);
  await introUp(page);
  await start(page);
  const plate = await strip(page);
  assert.notDeepEqual(plate, band, 'the strip shows the title, not the page\'s own');
  assert.equal(plate[0][0], band[0][0], 'on the bands\' paper');
  // Turned clockwise and fitted to 641x460 at x 9: source (u, v) is page (9 + 1.394 (459 - v), 1.394 u).
  assert.deepEqual(await colours(page, {
    'the ring\'s top': onPage(551, 230), 'in the ring': onPage(440, 230), 'the line': onPage(231, 230),
    'below the line': onPage(120, 230),
  }), {'the ring\'s top': OUTLINE, 'in the ring': BLANK, 'the line': OUTLINE, 'below the line': BLANK});

  const warning = await putIn(page, file('tall.svg', TALL_SVG), 'compgam.tn7');  // no title, upright
  assert.equal(warning, 'The colouring of Tall Tower goes: that page becomes your drawing, with nothing coloured.');
  await start(page);
  assert.deepEqual(await strip(page), band, 'the page\'s own title again');
  assert.equal(await pixel(page, ...onPage(330, 300)), OUTLINE, 'upright: the line across');
  await context.close();
});

// Pictures an SVG links to, on the disk or the web, are left out of the page (the browser loads
// none, and its sign of a missing picture is not drawn either); a picture held in the file stays.
test('pictures an SVG links to are left out of the page', async () => {
  const {context, page} = await coloringScreen();
  const picture1x1 = 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAAAAAA6fptVAAAACklEQVR4nGNgAAAAAgABSK+kcQAAAABJRU5ErkJggg==';
  const linked = `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="660" height="460">
    <circle cx="150" cy="230" r="100" fill="none" stroke="black" stroke-width="6"/>
    <image x="300" y="60" width="300" height="100" xlink:href="file://${folder}/tall.png"/>
    <image x="300" y="180" width="300" height="100" href="http://127.0.0.1:9/x.png"/>
    <image x="300" y="300" width="300" height="100" href="../x.png"/>
    <image x="620" y="420" width="20" height="20" href="data:image/png;base64,${picture1x1}"/></svg>`;
  await putIn(page, file('linked.svg', linked), 'compgam.tn7');
  await start(page);
  const shown = await picture(page);
  let ink = 0;
  for (let y = 60; y < 400; y++) for (let x = 300; x < 600; x++) ink += shown[(y + 70) * 800 + x + 70] === OUTLINE;
  assert.equal(ink, 0, 'nothing where the linked pictures are');
  assert.deepEqual(await colours(page, {'the ring': onPage(50, 230), 'the picture inside': onPage(630, 430)}),
    {'the ring': OUTLINE, 'the picture inside': OUTLINE});
  await context.close();
});

test('a tab whose program is refused as a second copy puts no page in', async () => {
  const context = await shared.browser.createBrowserContext();
  const first = await context.newPage();
  await first.setViewport(VIEW);
  await openProgram(first, shared.server.url);
  const second = await context.newPage();
  await second.setViewport(VIEW);
  await second.goto(shared.server.url);
  await until(second, 'the box of the second copy', async (p) => (await pixel(p, 400, 300)) !== 0);
  await choose(second, file('tall.svg', TALL_SVG), 'compgam.tn7');
  assert.deepEqual(await look(second, () => [document.getElementById('import-put').disabled,
    document.getElementById('import-message').textContent]),
  [true, 'Tintamo is open in another tab or window of this browser: put your page in there.']);
  await context.close();
});
