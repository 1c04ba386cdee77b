// Printing in the browser: P draws the page into the print-only image and opens the browser's
// print dialog once; printed to PDF, that is one A4 sheet with the drawing on it.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {useBrowser, openProgram, settle, until, look, sleep, WINDOW} from './browser.mjs';

const shared = useBrowser();

// The coloring screen, with the browser's print dialog only counted; it holds the page's thread
// for holdMs, as window.print does until the dialog is closed.
async function coloringScreenCountingPrints(holdMs = 0) {
  const page = await (await shared.browser.createBrowserContext()).newPage();
  await page.setViewport(WINDOW);
  await openProgram(page, shared.server.url);
  await page.keyboard.press('Enter');
  await settle(page, 'the coloring screen');
  await look(page, (holdMs) => {
    window.printDialogs = 0;
    window.print = () => {
      window.printDialogs++;
      const end = performance.now() + holdMs;
      while (performance.now() < end) {}
    };
  }, holdMs);
  return page;
}

test('P prints one page through the browser', async (t) => {
  const page = await coloringScreenCountingPrints();
  await page.keyboard.press('p');
  await until(page, 'the print dialog', () => look(page, () => window.printDialogs > 0));
  const sheet = await look(page, () => [...document.querySelectorAll('#print-page canvas')].map((c) => [c.width, c.height]));
  assert.deepEqual(sheet, [[2480, 3508]], 'one A4 sheet at 300 dpi');
  assert.equal(await look(page, () => window.printDialogs), 1);

  const folder = mkdtempSync(join(tmpdir(), 'tintamo-print-'));
  t.after(() => rmSync(folder, {recursive: true, force: true}));
  const pdf = join(folder, 'sheet.pdf');
  writeFileSync(pdf, await page.pdf({preferCSSPageSize: true, printBackground: true}));
  const info = execFileSync('pdfinfo', [pdf], {encoding: 'utf8'});
  assert.match(info, /^Pages:\s+1$/m);
  assert.match(info, /\(A4\)/);
  // At 10 dpi the sheet is about 83 x 117 grey pixels: the outlines leave dark ones, the paper white.
  const gray = execFileSync('pdftoppm', ['-r', '10', '-gray', pdf]);
  const [, w, h] = /^P5\s+(\d+)\s+(\d+)\s+255\s/.exec(gray.subarray(0, 32).toString('latin1')).map(Number);
  const pixels = gray.subarray(gray.length - w * h);
  const dark = pixels.filter((v) => v < 128).length, white = pixels.filter((v) => v > 250).length;
  assert.ok(dark > 100, `${dark} dark pixels`);
  assert.ok(white > pixels.length / 2, `${white} white pixels`);
});

// The second press of a double-click on Print, made while the page prints and taken in only once
// the print dialog is closed, prints nothing more: on the desktop, too, the window drops the input
// that comes while it prints.
test('a second press while the page prints opens no second print dialog', async () => {
  const page = await coloringScreenCountingPrints(500);
  const PRINT = {x: 355, y: 33};
  // The second press is sent while the page is busy printing, without waiting for the first to be
  // answered (which waits for the page).
  const first = page.mouse.click(PRINT.x, PRINT.y);
  await sleep(150);
  const session = await page.createCDPSession();
  for (const type of ['mousePressed', 'mouseReleased'])
    await session.send('Input.dispatchMouseEvent', {type, x: PRINT.x, y: PRINT.y, button: 'left', clickCount: 2});
  await first;
  await until(page, 'the print dialog', () => look(page, () => window.printDialogs > 0));
  await sleep(1500);
  assert.equal(await look(page, () => window.printDialogs), 1);
  await page.keyboard.press('p');
  await until(page, 'a print dialog again', () => look(page, () => window.printDialogs > 1));
});
