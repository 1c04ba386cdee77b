// One copy per browser: a second tab of the site says in the program's own box, drawn on its
// canvas, that the program is open elsewhere, and leaves the first tab running.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {useBrowser, openProgram, settle, until, pixel, look, WINDOW} from './browser.mjs';

const shared = useBrowser();

test('a second tab is refused with the program\'s box and the first goes on', async () => {
  const context = await shared.browser.createBrowserContext();
  const first = await context.newPage();
  await first.setViewport(WINDOW);
  await openProgram(first, shared.server.url);

  const second = await context.newPage();
  await second.setViewport(WINDOW);
  const alerts = [];
  second.on('dialog', async (dialog) => {
    alerts.push(dialog.message());
    await dialog.accept();
  });
  await second.goto(shared.server.url);
  // The box in the middle of a black screen: its caption bar above its light face.
  const BODY = {x: 400, y: 300}, CAPTION = {x: 400, y: 236}, BEHIND = {x: 100, y: 100};
  await until(second, 'the box', async (p) => (await pixel(p, BODY.x, BODY.y)) !== 0);
  const body = await pixel(second, BODY.x, BODY.y), caption = await pixel(second, CAPTION.x, CAPTION.y);
  assert.ok((body & 0xff) > 0xc0 && (body >> 8 & 0xff) > 0xc0 && (body >> 16) > 0xc0, `a light face (${body.toString(16)})`);
  assert.ok(caption !== 0 && caption !== body, `a caption bar (${caption.toString(16)})`);
  assert.equal(await pixel(second, BEHIND.x, BEHIND.y), 0, 'no program behind the box');
  assert.deepEqual(alerts, [], 'no box of the browser');
  await second.keyboard.press('Enter');
  await until(second, 'the end of the second copy',
    () => look(second, () => document.getElementById('screen').style.visibility === 'hidden'));

  await first.bringToFront();
  await first.mouse.click(390, 440);
  await settle(first, 'the coloring screen in the first tab');
  await context.close();
});
