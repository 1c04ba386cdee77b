// The music in the browser: held until the first gesture, sounding within 2 s of it, silent
// while the tab is hidden and back when it shows again. Heard through a tap on the music bus.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {useBrowser, openProgram, sleep, look} from './browser.mjs';

const shared = useBrowser();

const TAP = () => {
  const bus = WebHost.audioBus('music');
  const tap = bus.context.createAnalyser();
  tap.fftSize = 2048;
  bus.connect(tap);
  window.musicTap = tap;
};
const PEAK = () => {
  const b = new Float32Array(musicTap.fftSize);
  musicTap.getFloatTimeDomainData(b);
  return b.reduce((m, v) => Math.max(m, Math.abs(v)), 0);
};
const AUDIBLE = 1e-3;

// Milliseconds until the music bus sounds (or stays silent, when silent is set), at most ms.
async function waitFor(page, silent, ms) {
  const start = Date.now();
  while (Date.now() - start < ms) {
    const peak = await look(page, PEAK);
    if (silent ? peak < AUDIBLE : peak >= AUDIBLE) return Date.now() - start;
    await sleep(20);
  }
  return null;
}

test('the music waits for the first gesture, stops while hidden and comes back', async () => {
  const page = await shared.browser.newPage();
  await page.setViewport({width: 800, height: 600});
  await openProgram(page, shared.server.url);
  // Headless Chromium lets any page play (it has no autoplay rule of its own): the program holds
  // the music itself until the first gesture.
  await look(page, TAP);
  assert.equal(await waitFor(page, false, 1000), null, 'silent before the first gesture');

  const clicked = Date.now();
  await page.mouse.click(390, 440);  // OK on the intro screen
  const heard = await waitFor(page, false, 2000);
  assert.notEqual(heard, null, 'music within 2 s of the first click');
  console.log(`music ${Date.now() - clicked} ms after the first click`);

  const other = await shared.browser.newPage();
  await other.bringToFront();
  assert.equal(await page.evaluate(() => document.hidden), true, 'the tab is hidden');
  assert.notEqual(await waitFor(page, true, 1000), null, 'silent once hidden');
  await sleep(500);
  assert.equal(await waitFor(page, false, 1000), null, 'still silent while hidden');

  await page.bringToFront();
  assert.notEqual(await waitFor(page, false, 2000), null, 'music again when shown');
  await other.close();
  await page.close();
});
