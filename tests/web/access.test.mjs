// Keys and scan mode in the browser: tintamo.ini asks for them; in keys mode Tab and Enter fill an
// area; in scan mode the ring steps by itself, and taps, also in the bars beside the picture,
// choose the areas, a row of them and an area, which fills, and answer the Info box.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {useBrowser, picture, pixel, openProgram, settle, until, look, clientPoint, WINDOW} from './browser.mjs';

const shared = useBrowser();
const RING = 0xffd600;
const EDGE = {x: 74, y: 300};  // on the ring round the whole picture

const ringOnEdge = async (p) => (await pixel(p, EDGE.x, EDGE.y)) === RING;
const ringOnPicture = async (p) => {
  const shown = await picture(p);
  for (let y = 70; y < 530; y++) for (let x = 70; x < 730; x++) if (shown[y * 800 + x] === RING) return true;
  return false;
};

// Writes tintamo.ini into the stored folder at the intro screen and opens the program again.
async function openWith(page, url, settings) {
  await openProgram(page, url);
  assert.equal(await look(page, (text) => {
    FS.writeFile('/tintamo/tintamo.ini', text);
    return new Promise((resolve) => FS.syncfs(false, (err) => resolve(!err)));
  }, settings), true, 'tintamo.ini stored');
  await page.reload();
  await openProgram(page, url);
}

// Picture pixels that took a colour between two pictures (not the ring's).
function coloured(before, after) {
  let n = 0;
  for (let y = 80; y < 520; y++)
    for (let x = 80; x < 720; x++) {
      const i = y * 800 + x;
      n += after[i] !== before[i] && after[i] !== RING && after[i] !== 0;
    }
  return n;
}

test('keys mode: Tab to the colours and back, Enter fills the area in focus', async () => {
  const page = await (await shared.browser.createBrowserContext()).newPage();
  await page.setViewport(WINDOW);
  await openWith(page, shared.server.url, '[Access]\nMode=keys\n');
  await page.keyboard.press('Enter');
  await settle(page, 'the coloring screen');
  await until(page, 'the ring on the picture', ringOnPicture);
  const before = await picture(page);
  await page.keyboard.press('Tab');
  await until(page, 'the ring on the first colour', async (p) => (await pixel(p, 12 + 4, 84 + 22)) === RING);
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  await until(page, 'the ring back on the picture', ringOnPicture);
  await page.keyboard.press('Enter');
  await until(page, 'the fill', async (p) => coloured(before, await picture(p)) > 50);
  await page.close();
});

test('scan mode: taps anywhere choose the areas, a row and an area, which fills, and answer the Info box', async () => {
  const page = await (await shared.browser.createBrowserContext()).newPage();
  await page.setViewport({width: 1000, height: 700, hasTouch: true});
  // The picture fills the window at its shape, between bars on the left and the right.
  const tap = async (x, y) => page.touchscreen.tap(...await clientPoint(page, x, y));
  const tapBeside = async () => {
    const left = await look(page, () => document.getElementById('screen').getBoundingClientRect().left);
    assert.ok(left >= 4, 'no bar beside the picture');
    await page.touchscreen.tap(left / 2, 350);
  };
  await openWith(page, shared.server.url, '[Access]\nMode=scan\nScanSeconds=3\n');
  await tap(390, 440);  // OK on the intro screen
  await settle(page, 'the coloring screen');
  await until(page, 'the ring round the picture', ringOnEdge, 15000);
  const before = await picture(page);
  await tapBeside();
  await until(page, 'the ring on a row of areas', async (p) => !(await ringOnEdge(p)) && (await ringOnPicture(p)));
  await tap(400, 5);  // on the frame
  await until(page, 'the ring still on the picture', ringOnPicture);
  await tapBeside();
  await until(page, 'the fill and the scan back at the top', ringOnEdge, 15000);
  const filled = coloured(before, await picture(page));
  assert.ok(filled > 50, `only ${filled} pixels of the picture took a colour`);

  // The Info box (opened by its letter): a tap beside the picture, and one on its About button,
  // each answer it as Enter does; About does not open.
  const coloring = await picture(page);
  const boxShown = async (p) => {
    const shown = await picture(p);
    let n = 0;
    for (let y = 120; y < 480; y++) for (let x = 220; x < 580; x++) n += shown[y * 800 + x] !== coloring[y * 800 + x];
    return n > 10000;
  };
  for (const [where, answer] of [['beside the picture', tapBeside], ['on About', () => tap(400, 214)]]) {
    await page.keyboard.press('i');
    await until(page, 'the Info box', boxShown);
    await answer();
    await until(page, `the Info box answered by a tap ${where}`, async (p) => !(await boxShown(p)));
  }
  await page.close();
});
