// The browser program as a child uses it: Start, a fill, page down and up, a reload; what it
// shows is what the native program shows after the same steps.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {BUILD, STEPS, useBrowser, picture, pixel, openProgram, settle, until, look, sleep, cursor, clientPoint, WINDOW} from './browser.mjs';

const REFERENCE = join(BUILD, 'web-reference', 'coloring.rgb');
const shared = useBrowser();

function mismatches(shown, expected) {
  let n = 0, first = null;
  for (let i = 0; i < expected.length; i++) {
    if (shown[i] !== expected[i]) {
      n++;
      first ??= `(${i % 800}, ${Math.floor(i / 800)}) shows ${shown[i].toString(16)}, not ${expected[i].toString(16)}`;
    }
  }
  return n ? `${n} pixels differ, first at ${first}` : null;
}

test('a fill survives page turns and a reload, and the screen is the native one', async () => {
  const expected = new Uint32Array(readFileSync(REFERENCE).buffer.slice(0));
  const page = await (await shared.browser.createBrowserContext()).newPage();
  await page.setViewport(WINDOW);
  const errors = [], said = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => m.text().startsWith('tintamo') && said.push(m.text()));
  await openProgram(page, shared.server.url);
  const fullScreen = () => look(page, () => !!document.fullscreenElement);
  assert.equal(await fullScreen(), false, 'full screen waits for a gesture');
  await page.mouse.click(390, 440);  // OK on the intro screen
  await settle(page, 'the coloring screen');
  assert.equal(await fullScreen(), true, 'full screen from the first click');
  const blank = await pixel(page, STEPS.x, STEPS.y);
  await page.mouse.click(STEPS.x, STEPS.y);
  await until(page, 'the fill', async (p) => (await pixel(p, STEPS.x, STEPS.y)) !== blank);
  await settle(page, 'the end of the fill');
  const filled = await pixel(page, STEPS.x, STEPS.y);
  assert.equal(filled, expected[STEPS.y * 800 + STEPS.x], 'the fill colour');

  await page.keyboard.press('PageDown');
  await until(page, 'the next page', async (p) => (await pixel(p, STEPS.x, STEPS.y)) !== filled);
  await settle(page, 'the next page');
  await page.keyboard.press('PageUp');
  await until(page, 'the first page again', async (p) => (await pixel(p, STEPS.x, STEPS.y)) === filled);
  await settle(page, 'the first page');
  assert.equal(mismatches(await picture(page), expected), null);

  await page.reload();
  await openProgram(page, shared.server.url);
  await page.mouse.click(390, 440);
  await settle(page, 'the coloring screen after the reload');
  assert.equal(await pixel(page, STEPS.x, STEPS.y), filled, 'the stored fill');
  assert.equal(mismatches(await picture(page), expected), null);
  assert.deepEqual(errors, []);
  assert.deepEqual(said, [], 'the program says nothing on the console');
  await page.close();
});

test('Enter starts, a touch fills and touches on the arrows turn the pages as clicks and keys do', async () => {
  const expected = new Uint32Array(readFileSync(REFERENCE).buffer.slice(0));
  const page = await (await shared.browser.createBrowserContext()).newPage();
  // A window larger than the picture: the picture fills it at its shape, by a fraction, between
  // black bars; a touch reaches the picture pixel shown under it.
  await page.setViewport({width: 1000, height: 700, hasTouch: true});
  const touch = async (x, y) => page.touchscreen.tap(...await clientPoint(page, x, y));
  await openProgram(page, shared.server.url);
  await page.keyboard.press('Enter');
  await settle(page, 'the coloring screen');
  const blank = await pixel(page, STEPS.x, STEPS.y);
  await touch(STEPS.x, STEPS.y);
  await until(page, 'the fill', async (p) => (await pixel(p, STEPS.x, STEPS.y)) !== blank);
  await settle(page, 'the end of the fill');
  const filled = await pixel(page, STEPS.x, STEPS.y);
  await touch(505, 565);  // the down arrow
  await until(page, 'the next page', async (p) => (await pixel(p, STEPS.x, STEPS.y)) !== filled);
  await settle(page, 'the next page', true);
  await touch(290, 565);  // the up arrow
  await until(page, 'the first page again', async (p) => (await pixel(p, STEPS.x, STEPS.y)) === filled);
  await settle(page, 'the first page', true);
  assert.equal(mismatches(await picture(page), expected), null);
  await page.close();
});

// A tab that is hidden and then closed, with no page turn and no Quit, keeps the colouring. The
// fill is of the wall behind the computer, a spread long enough to hide the tab in the middle
// of it; the new tab's screen after the reopening.
const WALL = {x: 100, y: 100};
async function closeHiddenAndReopen(duringFill) {
  const context = await shared.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(WINDOW);
  await openProgram(page, shared.server.url);
  await page.mouse.click(390, 440);
  await settle(page, 'the coloring screen');
  const blank = await pixel(page, WALL.x, WALL.y);
  await page.mouse.click(WALL.x, WALL.y);
  await until(page, 'the fill', async (p) => (await pixel(p, WALL.x, WALL.y)) !== blank);
  if (!duringFill) await settle(page, 'the end of the fill');
  assert.equal(await cursor(page) === 'wait', duringFill, duringFill ? 'hidden while the fill spreads' : 'hidden after it');
  const other = await context.newPage();
  await other.bringToFront();
  assert.equal(await look(page, () => document.hidden), true, 'the tab is hidden');
  await sleep(1000);
  await page.close();

  await other.setViewport(WINDOW);
  await openProgram(other, shared.server.url);
  await other.mouse.click(390, 440);
  await settle(other, 'the coloring screen in a new tab');
  const shown = {blank, fill: await pixel(other, WALL.x, WALL.y), screen: await picture(other)};
  await context.close();
  return shown;
}

test('a fill is kept when the tab is hidden and then closed, whole even when hidden during the spread', async () => {
  const after = await closeHiddenAndReopen(false);
  assert.notEqual(after.fill, after.blank, 'the fill after the tab is gone');
  const during = await closeHiddenAndReopen(true);
  assert.equal(mismatches(during.screen, after.screen), null, 'the fill hidden mid-spread, stored whole');
});
