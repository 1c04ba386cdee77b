// The music's timing in the browser: the song keeps its own time while the page's thread is kept
// busy, and again when it repeats; a stopped song leaves no note sounding; a song starts at once
// after the audio output stood still. Heard through an onset tap on the music bus, with songs of
// the test's own in place of the program's.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {useBrowser, openProgram, sleep, look, WINDOW} from './browser.mjs';
import {hits, organ, unevenGaps, putSong, installOnsetTap, takeOnsets, deviations, activate, deactivate, keepBusy,
  stopBusy} from './music.mjs';

const shared = useBrowser();

// The program on the intro screen with song in place, its music started by a click on OK and
// heard; its errors are gathered in errors.
async function startMusic(song, errors) {
  const page = await (await shared.browser.createBrowserContext()).newPage();
  page.on('pageerror', (e) => errors.push(e.message));
  await page.setViewport(WINDOW);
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

test('the song keeps its own time while the page is kept busy, and again when it repeats', async () => {
  const errors = [], song = hits(unevenGaps(30));
  const page = await startMusic(song.bytes, errors);
  // From its beginning, with the page busy 11 ms of every 13 (the program's own fill keeps it
  // up to 12 ms at a time).
  await deactivate(page);
  await sleep(300);
  await takeOnsets(page);
  await keepBusy(page, 11, 13);
  await activate(page);
  const passMs = song.times.at(-1) + 300, notes = song.times.length;
  await sleep(2 * passMs + 500);
  const {onsets} = await takeOnsets(page);
  await stopBusy(page);
  assert.ok(onsets.length >= 2 * notes, `both passes heard: ${onsets.length} onsets for 2 x ${notes} notes`);
  for (const [pass, first] of [['first pass', 0], ['repeat', notes]]) {
    const d = deviations(onsets.slice(first, first + notes), song.times);
    console.log(`${pass}: deviation from the song's time, ms: median ${d.median.toFixed(2)}, p99 ${d.p99.toFixed(2)}, max ${d.max.toFixed(2)}`);
    assert.ok(d.max < 3, `${pass}: every note within 3 ms of the song's time (max ${d.max.toFixed(2)} ms)`);
  }
  assert.deepEqual(errors, []);
  await page.browserContext().close();
});

test('a stopped song leaves no note sounding', async () => {
  const errors = [];
  const page = await startMusic(organ(8000), errors);
  await sleep(1000);
  await deactivate(page);
  // The synth's own tail dies away within the first second.
  await sleep(1000);
  await takeOnsets(page);
  await sleep(500);
  const {peak} = await takeOnsets(page);
  assert.ok(peak < 1e-3, `silent from 1 s after the stop (peak ${peak})`);
  assert.deepEqual(errors, []);
  await page.browserContext().close();
});

test('a song starts at once when the output\'s time stamp is from before the audio stood still', async () => {
  const errors = [];
  const page = await startMusic(hits(unevenGaps(30)).bytes, errors);
  // As just after a resume: the last stamp was taken before a 5 s suspension.
  await look(page, () => {
    const ctx = WebHost.audioBus('music').context, last = ctx.getOutputTimestamp();
    ctx.getOutputTimestamp = () => ({contextTime: last.contextTime, performanceTime: last.performanceTime - 5000});
  });
  await deactivate(page);
  await sleep(300);
  await takeOnsets(page);
  await activate(page);
  const end = Date.now() + 1000;
  while (!(await takeOnsets(page)).onsets.length) {
    assert.ok(Date.now() < end, 'the first note within 1 s of the start');
    await sleep(50);
  }
  assert.deepEqual(errors, []);
  await page.browserContext().close();
});
