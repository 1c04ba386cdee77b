// The browser program as a child uses it: Start, a fill, page down and up, a reload; what it
// shows is what the native program shows after the same steps.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {BUILD, STEPS, useBrowser, picture, pixel, openProgram, settle, until, look} from './browser.mjs';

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
  await page.setViewport({width: 800, height: 600});
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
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
  await page.close();
});

test('Enter starts, a touch fills and touches on the arrows turn the pages as clicks and keys do', async () => {
  const expected = new Uint32Array(readFileSync(REFERENCE).buffer.slice(0));
  const page = await (await shared.browser.createBrowserContext()).newPage();
  // A window larger than the picture: it stays at its size, in the middle, between black bars.
  await page.setViewport({width: 1000, height: 700, hasTouch: true});
  const touch = (x, y) => page.touchscreen.tap(x + 100, y + 50);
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
