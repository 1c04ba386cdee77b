// Offline: after one visit the program opens, pages and all, with the server gone.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {useBrowser, serve, openProgram, settle, until, look, pixel, STEPS, WINDOW} from './browser.mjs';

const shared = useBrowser();

test('after one visit the program opens with no server', async () => {
  const server = await serve();
  const page = await (await shared.browser.createBrowserContext()).newPage();
  await page.setViewport(WINDOW);
  await openProgram(page, server.url);
  await until(page, 'the kept files', () => look(page, async () => {
    const registration = await navigator.serviceWorker.ready;
    const release = (await caches.keys()).find((name) => name.startsWith('tintamo-'));
    return !!registration.active && !!release && !!(await (await caches.open(release)).match('synth/TimGM6mb.sf2'));
  }), 20000);
  await server.close();
  await assert.rejects(fetch(server.url), 'the server is gone');
  await openProgram(page, server.url);
  await page.mouse.click(390, 440);
  await settle(page, 'the coloring screen offline');
  assert.notEqual(await pixel(page, STEPS.x, STEPS.y), 0);
});
