// The end of the program leaves a page beside the hidden canvas whose button starts it afresh,
// once the pages are stored; a tab refused for another one open ends on it too.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {useBrowser, sleep, pixel, openProgram, settle, until, look, cursor, newTab, startColoring, clickUntilChanged,
  STEPS, introUp, ABORT_COMMITS} from './browser.mjs';

const shared = useBrowser();
const ENDING_OK = {x: 402, y: 567};  // the ending screen's button

// What the tab shows of the ended page, or null while it is hidden.
const endedPage = (page) => look(page, () => {
  const shown = (id) => {
    const e = document.getElementById(id);
    return !!e && !e.hidden && e.getClientRects().length > 0;
  };
  if (!shown('ended')) return null;
  return {
    line: document.getElementById('ended-line').textContent,
    ready: !document.getElementById('colour-again').disabled,
    canvas: document.getElementById('screen').style.visibility,
    menu: shown('menu-open'),
  };
});

async function endedUp(page) {
  await until(page, 'the ended page', async (p) => (await endedPage(p))?.ready);
  return endedPage(page);
}

test('Quit ends on a page whose button brings the program back with the colouring', async () => {
  const context = await shared.browser.createBrowserContext();
  const page = await newTab(context);
  await openProgram(page, shared.server.url);
  await startColoring(page);
  const at = {x: STEPS.x, y: STEPS.y};
  await clickUntilChanged(page, at, 'the fill');
  await settle(page, 'the end of the fill');
  const filled = await pixel(page, at.x, at.y);

  await page.keyboard.press('q');
  await until(page, 'the ending screen', async (p) => (await cursor(p)) === 'arrow');
  assert.equal(await endedPage(page), null, 'no ended page while the ending screen is up');
  await page.mouse.click(ENDING_OK.x, ENDING_OK.y);
  const shown = await endedUp(page);
  // Undo, Redo and the menu are gone with the program.
  assert.deepEqual(shown, {line: 'Tintamo has ended. Your pictures are kept.', ready: true, canvas: 'hidden', menu: false});
  if (process.env.TINTAMO_SHOTS) await page.screenshot({path: `${process.env.TINTAMO_SHOTS}/ended.png`});

  await Promise.all([page.waitForNavigation(), page.click('#colour-again')]);
  await introUp(page);
  assert.equal(await endedPage(page), null, 'the ended page is gone');
  await startColoring(page);
  assert.equal(await pixel(page, at.x, at.y), filled, 'the fill is there');
  await context.close();
});

test('the button waits until IndexedDB has taken the stores', async () => {
  const context = await shared.browser.createBrowserContext();
  const page = await newTab(context);
  await openProgram(page, shared.server.url);
  await startColoring(page);
  // Every transaction aborted where it would commit, from the ending screen on.
  await page.keyboard.press('q');
  await until(page, 'the ending screen', async (p) => (await cursor(p)) === 'arrow');
  await look(page, ABORT_COMMITS);
  await page.mouse.click(ENDING_OK.x, ENDING_OK.y);
  await until(page, 'the ended page', async (p) => (await endedPage(p)) !== null);
  await sleep(1500);
  assert.equal((await endedPage(page)).ready, false, 'no new run while the store fails');
  await look(page, () => window.restoreCommit());
  assert.equal((await endedUp(page)).ready, true);
  await context.close();
});

test('a tab refused for another one open ends on the page, and its button tries again', async () => {
  const context = await shared.browser.createBrowserContext();
  const first = await newTab(context);
  await openProgram(first, shared.server.url);
  const second = await newTab(context);
  await second.goto(shared.server.url);
  await until(second, 'the box', async (p) => (await pixel(p, 400, 300)) !== 0);
  await second.keyboard.press('Enter');
  const shown = await endedUp(second);
  assert.equal(shown.line, 'Tintamo is open in another tab or window of this browser.');
  assert.equal(shown.menu, false, 'no menu on the ended page');

  await first.close();
  await Promise.all([second.waitForNavigation(), second.click('#colour-again')]);
  await introUp(second);
  await startColoring(second);
  await context.close();
});
