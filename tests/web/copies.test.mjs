// One copy per browser: a second tab of the site says that the program is open elsewhere and
// leaves the first tab running.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {useBrowser, openProgram, settle, cursor, sleep} from './browser.mjs';

const shared = useBrowser();

test('a second tab is refused with a box and the first goes on', async () => {
  const context = await shared.browser.createBrowserContext();
  const first = await context.newPage();
  await first.setViewport({width: 800, height: 600});
  await openProgram(first, shared.server.url);

  const second = await context.newPage();
  const boxes = [];
  second.on('dialog', async (dialog) => {
    boxes.push(dialog.message());
    await dialog.accept();
  });
  await second.goto(shared.server.url);
  const end = Date.now() + 10000;
  while (!boxes.length && Date.now() < end) await sleep(50);
  assert.equal(boxes.length, 1, 'one box in the second tab');
  assert.match(boxes[0], /already open in another tab/);
  await sleep(500);
  assert.equal(await cursor(second), null, 'the second tab shows no program');

  await first.bringToFront();
  await first.mouse.click(390, 440);
  await settle(first, 'the coloring screen in the first tab');
  await context.close();
});
