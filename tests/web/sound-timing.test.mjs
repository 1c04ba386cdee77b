// The music's timing in the browser: a song that ends starts again from its beginning. Heard
// through an onset tap on the music bus, with songs of the test's own in place of the program's.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {useBrowser, openProgram, sleep} from './browser.mjs';
import {hits, unevenGaps, putSong, installOnsetTap, takeOnsets, activate, deactivate} from './music.mjs';

const shared = useBrowser();

// The program on the intro screen with song in place, its music started by a click on OK and
// heard; its errors are gathered in errors.
async function startMusic(song, errors) {
  const page = await (await shared.browser.createBrowserContext()).newPage();
  page.on('pageerror', (e) => errors.push(e.message));
  await page.setViewport({width: 800, height: 600});
  await openProgram(page, shared.server.url);
  await putSong(page, song);
  await installOnsetTap(page);
  await page.mouse.click(390, 440);
  const end = Date.now() + 3000;
  while (!(await takeOnsets(page)).onsets.length) {
    assert.ok(Date.now() < end, 'music within 3 s of the first click');
    await sleep(50);
  }
  return page;
}

test('a song that ends plays again from its beginning, and the program goes on', async () => {
  const errors = [], song = hits(unevenGaps(30));
  const page = await startMusic(song.bytes, errors);
  // From its beginning.
  await deactivate(page);
  await sleep(300);
  await takeOnsets(page);
  await activate(page);
  const passMs = song.times.at(-1) + 300, notes = song.times.length;
  await sleep(2 * passMs + 500);
  const {onsets} = await takeOnsets(page);
  assert.ok(onsets.length >= 2 * notes, `both passes heard: ${onsets.length} onsets for 2 x ${notes} notes`);
  assert.deepEqual(errors, []);
  await page.browserContext().close();
});
