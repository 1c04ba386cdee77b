// The sound in the browser: the music held until the first gesture, sounding within 2 s of it,
// silent while the tab is hidden and back when it shows again; the effect of a fill. Heard
// through taps on the music and effect buses.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {useBrowser, openProgram, settle, sleep, look, STEPS, WINDOW} from './browser.mjs';

const shared = useBrowser();

const TAP = () => {
  window.taps = {};
  for (const name of ['music', 'effects']) {
    const bus = WebHost.audioBus(name);
    const tap = bus.context.createAnalyser();
    tap.fftSize = 2048;
    bus.connect(tap);
    taps[name] = tap;
  }
};
const PEAK = (name) => {
  const b = new Float32Array(taps[name].fftSize);
  taps[name].getFloatTimeDomainData(b);
  return b.reduce((m, v) => Math.max(m, Math.abs(v)), 0);
};
const AUDIBLE = 1e-3;

// Milliseconds until the bus sounds (or stays silent, when silent is set), at most ms.
async function waitFor(page, silent, ms, bus = 'music') {
  const start = Date.now();
  while (Date.now() - start < ms) {
    const peak = await look(page, PEAK, bus);
    if (silent ? peak < AUDIBLE : peak >= AUDIBLE) return Date.now() - start;
    await sleep(20);
  }
  return null;
}

test('the music waits for the first gesture, stops while hidden and comes back; a fill sounds', async () => {
  const page = await shared.browser.newPage();
  await page.setViewport(WINDOW);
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

  // A fill sounds on the effect channel.
  await settle(page, 'the coloring screen');
  assert.notEqual(await waitFor(page, true, 2000, 'effects'), null, 'no effect before the click');
  await page.mouse.click(STEPS.x, STEPS.y);
  assert.notEqual(await waitFor(page, false, 1000, 'effects'), null, 'the sound of the fill');
  await other.close();
  await page.close();
});
