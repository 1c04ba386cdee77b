// The Settings dialog in the menu beside the picture: it shows what tintamo.ini holds, stores
// what a parent changes in that file (its notes kept), and the program started again reads it.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {useBrowser, openProgram, settle, until, pixel, look, sleep, STEPS} from './browser.mjs';

const shared = useBrowser();
// A window wider than the picture's shape, so that the bars hold the menu: the picture fills its
// height unscaled, at (200, 0).
const VIEW = {width: 1200, height: 600};
const click = (page, x, y) => page.mouse.click(x + 200, y);
const readFile = (page) => look(page, () => new TextDecoder().decode(FS.readFile('/tintamo/tintamo.ini')));

const form = (page) => look(page, () => ({
  effects: document.getElementById('settings-effects').checked,
  music: document.getElementById('settings-music').checked,
  letters: document.getElementById('settings-letters').checked,
  access: document.getElementById('settings-access').value,
  scan: document.getElementById('settings-scan').value,
  language: document.getElementById('settings-language').value,
}));

async function openSettings(page) {
  await page.click('#menu-open');
  await page.click('#open-settings');
  await until(page, 'the Settings dialog', () => look(page, () => document.getElementById('settings').open));
}

test('the Settings dialog stores tintamo.ini and the program started again reads it', async () => {
  const page = await (await shared.browser.createBrowserContext()).newPage();
  await page.setViewport(VIEW);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await openProgram(page, shared.server.url);
  const fresh = await readFile(page);
  assert.match(fresh, /^; Tintamo's settings/, 'the commented default file is in the stored folder');

  await openSettings(page);
  assert.deepEqual(await form(page),
                   {effects: true, music: true, letters: true, access: 'off', scan: '1.5', language: ''});
  await page.click('#settings-letters');
  await page.click('#settings-music');
  await page.select('#settings-language', 'fr');
  await look(page, () => (document.getElementById('settings-scan').value = '2.5'));
  await Promise.all([page.waitForNavigation({timeout: 30000}), page.click('#settings-save')]);
  await openProgram(page, shared.server.url);

  const stored = await readFile(page);
  const values = Object.fromEntries(stored.split('\r\n').filter((l) => /^\w+=/.test(l)).map((l) => l.split('=')));
  assert.deepEqual(values, {Effects: '1', Music: '0', Letters: '0', Mode: 'off', ScanSeconds: '2.5', Name: 'fr'});
  // Only the values changed: every note and section line is as it was.
  const notes = (text) => text.split(/\r\n/).filter((l) => !/^\w+=/.test(l));
  assert.deepEqual(notes(stored), notes(fresh));

  // Letters off: after a fill, C leaves the page as it is.
  await click(page, 390, 440);
  await settle(page, 'the coloring screen');
  const blank = await pixel(page, STEPS.x, STEPS.y);
  await click(page, STEPS.x, STEPS.y);
  await until(page, 'the fill', async (p) => (await pixel(p, STEPS.x, STEPS.y)) !== blank);
  await settle(page, 'the end of the fill');
  const filled = await pixel(page, STEPS.x, STEPS.y);
  await page.keyboard.press('c');
  await sleep(1500);
  assert.equal(await pixel(page, STEPS.x, STEPS.y), filled, 'C cleared the page');

  await openSettings(page);
  assert.deepEqual(await form(page),
                   {effects: true, music: false, letters: false, access: 'off', scan: '2.5', language: 'fr'});
  assert.deepEqual(errors, []);
  await page.close();
});

// The file's own text: a key missing from it goes into its section, a section missing at the end.
test('a save writes each value into its section and keeps the rest of the file', async () => {
  const page = await (await shared.browser.createBrowserContext()).newPage();
  await openProgram(page, shared.server.url);
  const values = {'settings-effects': '0', 'settings-music': '1', 'settings-letters': '1', 'settings-access': 'scan',
                  'settings-scan': '3', 'settings-language': ''};
  const cases = [
    ['', '[Sound]\r\nEffects=0\r\nMusic=1\r\n\r\n[Keys]\r\nLetters=1\r\n\r\n[Access]\r\nMode=scan\r\nScanSeconds=3\r\n\r\n' +
         '[Language]\r\nName=\r\n'],
    ['; mine\n[sound]\nmusic = 0\n; after\n\n[Other]\nx=1\n[Sound]\nEffects=1\n',
     '; mine\r\n[sound]\r\nMusic=1\r\n; after\r\nEffects=0\r\n\r\n[Other]\r\nx=1\r\n[Sound]\r\nEffects=1\r\n\r\n' +
         '[Keys]\r\nLetters=1\r\n\r\n[Access]\r\nMode=scan\r\nScanSeconds=3\r\n\r\n[Language]\r\nName=\r\n'],
  ];
  for (const [before, after] of cases)
    assert.equal(await look(page, (t, v) => WebSettings.updatedText(t, v), before, values), after, JSON.stringify(before));
  await page.close();
});
