// A store that IndexedDB refuses is a failed store: the program says so in its box and keeps the
// page, and a later store keeps the colouring.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {useBrowser, picture, pixel, openProgram, settle, until, look, newTab, startColoring, clickUntilChanged, ABORT_COMMITS} from './browser.mjs';

const shared = useBrowser();
const FLOOR = {x: 160, y: 485}, CAPTION = {x: 400, y: 260};
// The page's name between the arrows: it changes with the page.
const LABEL = {left: 330, top: 555, right: 470, bottom: 576};

const label = (screen) => {
  const rows = [];
  for (let y = LABEL.top; y < LABEL.bottom; y++) rows.push(screen.subarray(y * 800 + LABEL.left, y * 800 + LABEL.right).join());
  return rows.join(';');
};

test('a store that IndexedDB refuses is told, and the next store keeps the colouring', async () => {
  const context = await shared.browser.createBrowserContext();
  const page = await newTab(context);
  await openProgram(page, shared.server.url);
  await startColoring(page);
  // Every transaction aborted where it would commit, the store at the end of the fill too.
  await look(page, ABORT_COMMITS);
  await clickUntilChanged(page, FLOOR, 'the fill');
  await settle(page, 'the end of the fill');
  const filled = await pixel(page, FLOOR.x, FLOOR.y), before = await picture(page);

  await page.keyboard.press('PageDown');
  await until(page, 'the box', async (p) => (await pixel(p, CAPTION.x, CAPTION.y)) !== before[CAPTION.y * 800 + CAPTION.x]);
  assert.equal(label(await picture(page)), label(before), 'the page is not turned while the box is up');

  await look(page, () => window.restoreCommit());
  await page.keyboard.press('Enter');
  await until(page, 'the next page', async (p) => label(await picture(p)) !== label(before));
  await settle(page, 'the next page');
  await page.reload();
  await openProgram(page, shared.server.url);
  await startColoring(page);
  assert.equal(await pixel(page, FLOOR.x, FLOOR.y), filled, 'the stored fill');
  await context.close();
});
