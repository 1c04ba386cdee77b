// Storage that goes away or is refused: the site's data cleared while the tab is open, site data
// blocked in the browser's settings, the ended page while every store is refused, and a damaged
// page in the menu.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {mkdtempSync, readdirSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {useBrowser, launch, pixel, openProgram, settle, until, look, cursor, newTab, startColoring, clickUntilChanged,
  introUp, sleep, STEPS, ABORT_COMMITS} from './browser.mjs';

const shared = useBrowser();
const FLOOR = {x: 160, y: 485};
const ENDING_OK = {x: 402, y: 567}, CAPTION = {x: 400, y: 260};
// A tab whose downloads go into a folder of its own, removed after the test.
async function downloadingTab(t) {
  const folder = mkdtempSync(join(tmpdir(), 'tintamo-storage-'));
  t.after(() => rmSync(folder, {recursive: true, force: true}));
  const context = await shared.browser.createBrowserContext({downloadBehavior: {policy: 'allow', downloadPath: folder}});
  const pngs = () => readdirSync(folder).filter((f) => f.endsWith('.png')).sort();
  return {context, page: await newTab(context), pngs};
}

const shown = (page, id) => look(page, (id) => {
  const e = document.getElementById(id);
  return !!e && !e.hidden && e.getClientRects().length > 0;
}, id);

test('after the site data is cleared in an open tab, the later colouring is kept', async () => {
  const context = await shared.browser.createBrowserContext();
  const page = await newTab(context);
  await openProgram(page, shared.server.url);
  await startColoring(page);
  const cdp = await page.createCDPSession();
  await cdp.send('Storage.clearDataForOrigin', {origin: new URL(shared.server.url).origin, storageTypes: 'indexeddb'});
  await clickUntilChanged(page, FLOOR, 'the fill after the clearing');
  await settle(page, 'the end of the fill');
  const filled = await pixel(page, FLOOR.x, FLOOR.y);
  await page.keyboard.press('PageDown');
  await settle(page, 'the next page');
  await page.keyboard.press('PageUp');
  await settle(page, 'the first page again');
  assert.equal(await pixel(page, FLOOR.x, FLOOR.y), filled, 'no box: the turns were stored');

  await page.reload();
  await introUp(page);
  await startColoring(page);
  assert.equal(await pixel(page, FLOOR.x, FLOOR.y), filled, 'the fill is kept');
  await page.keyboard.press('PageDown');
  await settle(page, 'the second page, stored again');
  assert.notEqual(await pixel(page, STEPS.x, STEPS.y), 0, 'the second page is there');
  await context.close();
});

test('with site data blocked the program starts, says nothing can be kept, and the child colours', async () => {
  const browser = await launch({profile: {default_content_setting_values: {cookies: 2}}});
  try {
    const page = await newTab(browser.defaultBrowserContext());
    await openProgram(page, shared.server.url);
    await until(page, 'the box about storage', (p) => shown(p, 'storage-note'));
    const text = await look(page, () => document.getElementById('storage-note-text').textContent);
    assert.match(text, /cannot be kept: this browser's settings/);
    await page.click('#storage-note-ok');
    assert.equal(await shown(page, 'storage-note'), false);
    await startColoring(page);
    const before = await clickUntilChanged(page, FLOOR, 'the fill');
    await settle(page, 'the end of the fill');
    assert.notEqual(await pixel(page, FLOOR.x, FLOOR.y), before);
  } finally {
    await browser.close();
  }
});

test('the ended page says so while the pictures cannot be kept, and offers them', async (t) => {
  const {context, page, pngs} = await downloadingTab(t);
  await openProgram(page, shared.server.url);
  await startColoring(page);
  await look(page, ABORT_COMMITS);
  await clickUntilChanged(page, FLOOR, 'the fill');
  await settle(page, 'the end of the fill');
  // Quit stores the page: its refusal is told in a box first, which offers to try again; Esc ends
  // without it, then the ending screen comes.
  const caption = await pixel(page, CAPTION.x, CAPTION.y);
  await page.keyboard.press('q');
  await until(page, 'the box', async (p) => (await pixel(p, CAPTION.x, CAPTION.y)) !== caption);
  await page.keyboard.press('Escape');
  await until(page, 'the ending screen', async (p) => (await cursor(p)) === 'arrow');
  await page.mouse.click(ENDING_OK.x, ENDING_OK.y);
  const ended = () => look(page, () => ({
    line: document.getElementById('ended-line').textContent,
    ready: !document.getElementById('colour-again').disabled,
    download: !document.getElementById('ended-download').hidden,
  }));
  await until(page, 'the ended page', async () => (await ended()).download);
  assert.deepEqual(await ended(), {ready: false, download: true,
    line: 'Tintamo has ended. Your pictures could not be kept in this browser: download them to keep them.'});
  await page.click('#ended-download');
  await until(page, 'the six pictures', async () => pngs().length === 6, 15000);

  await look(page, () => window.restoreCommit());
  await until(page, 'the pictures kept at last', async () => (await ended()).ready, 15000);
  assert.deepEqual(await ended(), {ready: true, download: false, line: 'Tintamo has ended. Your pictures are kept.'});
  await context.close();
});

test('a damaged page shows as such in the menu, can be replaced, and is left out of the download', async (t) => {
  const {context, page, pngs} = await downloadingTab(t);
  await page.setViewport({width: 1200, height: 600});  // bars beside the picture hold the menu
  await openProgram(page, shared.server.url);
  assert.ok(await look(page, () => {
    FS.writeFile('/tintamo/compgam.tn7', new Uint8Array([0x54, 0x37, 1, 2, 3]));
    return new Promise((resolve) => FS.syncfs(false, (err) => resolve(!err)));
  }), 'the damaged page is stored');
  await page.reload();
  await introUp(page);

  await page.click('#menu-open');
  await page.click('#put-page');
  await until(page, 'the dialog', () => look(page, () => document.getElementById('import').open));
  const choices = await look(page, () => [...document.querySelectorAll('#import-pages label')].map((l) => ({
    page: l.querySelector('input').value, damaged: l.querySelector('.damaged')?.textContent ?? null,
    picture: !!l.querySelector('img')?.src})));
  assert.equal(choices.length, 6);
  assert.deepEqual(choices[0], {page: 'compgam.tn7', damaged: 'damaged page', picture: false});
  assert.ok(choices.slice(1).every((c) => c.picture && !c.damaged), 'the other pages show their pictures');
  assert.ok(await look(page, () => !!document.querySelector('#import-pages input[value="compgam.tn7"]:not([disabled])')),
    'the damaged page can be chosen to be replaced');
  await page.keyboard.press('Escape');

  await page.click('#menu-open');
  await page.click('#download-pictures');
  await until(page, 'the five pictures', async () => pngs().length === 5, 15000);
  await sleep(500);
  assert.ok(!pngs().includes('Tintamo compgam.png'));
  assert.equal(pngs().length, 5);
  assert.match(await look(page, () => document.getElementById('menu-note').textContent), /^compgam\.tn7: damaged, left out\./);
  await context.close();
});
