// Undo and Redo beside the picture, for a tablet without keys: they do what Ctrl+Z and Ctrl+Y
// do, the page undone is stored as a fill is, and the keys are left to the program.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {useBrowser, openProgram, settle, until, pixel, picture, look, STEPS, STORED} from './browser.mjs';

const shared = useBrowser();
const DX = 200, DY = 0;  // the picture in the middle of a 1200 x 600 window, bars beside it
const BLANK = 225;
const stored = (page) => look(page, STORED, STEPS.x - 70, STEPS.y - 70, BLANK);

// The canvas's picture pixels that differ from `before`.
const changed = async (page, before) => (await picture(page)).filter((v, i) => v !== before[i]).length;

test('Undo from the menu puts the page back, Redo brings the fill again, and the keys still work', async () => {
  const page = await (await shared.browser.createBrowserContext()).newPage();
  await page.setViewport({width: 1200, height: 600});
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await openProgram(page, shared.server.url);
  await page.mouse.click(390 + DX, 440 + DY);
  await settle(page, 'the coloring screen');
  const read = await picture(page);
  const blank = await pixel(page, STEPS.x, STEPS.y);
  await page.mouse.click(STEPS.x + DX, STEPS.y + DY);
  await until(page, 'the fill', async (p) => (await pixel(p, STEPS.x, STEPS.y)) !== blank);
  await settle(page, 'the end of the fill');
  const filled = await picture(page);
  const shown = await look(page, () => ['undo', 'redo'].map((id) => document.getElementById(id).getClientRects().length > 0));
  assert.deepEqual(shown, [true, true], 'Undo and Redo show beside the picture');

  await until(page, 'the fill in IndexedDB', async (p) => ![null, BLANK].includes(await stored(p)), 1000);

  await page.click('#undo');
  await until(page, 'the page put back', async (p) => (await changed(p, read)) === 0);
  await until(page, 'the undone page in IndexedDB', async (p) => (await stored(p)) === BLANK, 1000);
  await page.click('#redo');
  await until(page, 'the fill again', async (p) => (await changed(p, filled)) === 0);
  // The button does not keep the keys: Ctrl+Z reaches the program.
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyZ');
  await page.keyboard.up('Control');
  await until(page, 'the page put back by the key', async (p) => (await changed(p, read)) === 0);
  // Nothing more to take back: the page stays.
  await page.click('#undo');
  await settle(page, 'after one undo too many');
  assert.equal(await changed(page, read), 0);
  assert.deepEqual(errors, []);
  await page.close();
});
