// A tab that goes at once (reloaded or closed, with no page turn and no time hidden first) keeps
// the colouring; one that goes in the middle of a fill or a clear keeps the page whole.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {useBrowser, picture, pixel, openProgram, introUp, settle, until, look, cursor, OPEN_PAGE, newTab,
  startColoring, clickUntilChanged} from './browser.mjs';

const shared = useBrowser();
const PAGE = {x: 70, y: 70, w: 660, h: 460};  // where the page is drawn
const RED = {x: 33, y: 258}, FLOOR = {x: 160, y: 485}, WALL = {x: 100, y: 100};

// The page part of the screen, row after row.
async function pageShown(page) {
  const screen = await picture(page);
  const rows = [];
  for (let y = PAGE.y; y < PAGE.y + PAGE.h; y++) rows.push(...screen.subarray(y * 800 + PAGE.x, y * 800 + PAGE.x + PAGE.w));
  return rows;
}

// The tab reloaded, or closed and the site opened in a new one; the intro screen of that visit.
const GOING = {
  async reload(page) {
    await page.reload();
    await introUp(page);
    return page;
  },
  async close(page, context) {
    await page.close();
    const next = await newTab(context);
    await openProgram(next, shared.server.url);
    return next;
  },
};

for (const how of ['reload', 'close']) {
  test(`a fill is kept when the tab is ${how === 'reload' ? 'reloaded' : 'closed'} right after it`, async () => {
    const context = await shared.browser.createBrowserContext();
    let page = await newTab(context);
    await openProgram(page, shared.server.url);
    await startColoring(page);
    const blank = await pixel(page, FLOOR.x, FLOOR.y);
    await page.mouse.click(RED.x, RED.y);
    await clickUntilChanged(page, FLOOR, 'the fill of the floor');
    await settle(page, 'the end of the fill');
    const coloured = await pageShown(page);
    page = await GOING[how](page, context);
    await startColoring(page);
    assert.notEqual(await pixel(page, FLOOR.x, FLOOR.y), blank, 'the floor is coloured');
    assert.deepEqual(await pageShown(page), coloured);
    await context.close();
  });
}

test('a reload in the middle of a fill keeps the whole fill', async () => {
  const context = await shared.browser.createBrowserContext();
  let page = await newTab(context);
  await openProgram(page, shared.server.url);
  await startColoring(page);
  const blank = await pixel(page, WALL.x, WALL.y);
  await clickUntilChanged(page, WALL, 'the fill of the wall');
  assert.equal(await cursor(page), 'wait', 'the fill still spreads');
  page = await GOING.reload(page);
  await startColoring(page);
  assert.notEqual(await pixel(page, WALL.x, WALL.y), blank, 'the wall is coloured');
  // The same colour on the same area again changes nothing where the stored fill is whole.
  const stored = await pageShown(page);
  await page.mouse.click(WALL.x, WALL.y);
  await settle(page, 'a second click on the wall');
  assert.deepEqual(await pageShown(page), stored, 'the stored fill was whole');
  await context.close();
});

test('a reload in the middle of a whole-page fill or a clear keeps the page whole', async () => {
  const context = await shared.browser.createBrowserContext();
  let page = await newTab(context);
  await openProgram(page, shared.server.url);
  assert.equal(await look(page, OPEN_PAGE, PAGE.w, PAGE.h, 225), true, 'the open page is stored');
  await startColoring(page);
  const centre = {x: PAGE.x + PAGE.w / 2, y: PAGE.y + PAGE.h / 2};
  const blank = await pixel(page, centre.x, centre.y);
  const one = (shown) => [...new Set(shown)].map((c) => c.toString(16));

  await clickUntilChanged(page, centre, 'the fill of the page');
  assert.equal(await cursor(page), 'wait', 'the fill still spreads');
  page = await GOING.reload(page);
  await startColoring(page);
  const filled = await pixel(page, centre.x, centre.y);
  assert.notEqual(filled, blank);
  assert.deepEqual(one(await pageShown(page)), [filled.toString(16)], 'the whole page is filled');

  await page.keyboard.press('c');
  await until(page, 'the clear', async (p) => (await pixel(p, centre.x, centre.y)) === blank);
  assert.equal(await cursor(page), 'wait', 'the clear still spreads');
  page = await GOING.reload(page);
  await startColoring(page);
  assert.deepEqual(one(await pageShown(page)), [blank.toString(16)], 'the whole page is cleared');
  await context.close();
});
