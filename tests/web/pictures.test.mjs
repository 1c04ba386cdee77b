// "Download my pictures": the menu beside the picture gives every page as a PNG, the colouring
// in it.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {mkdtempSync, readdirSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {useBrowser, openProgram, settle, until, pixel, look, sleep, STEPS} from './browser.mjs';

const shared = useBrowser();

// The colouring is in the picture whether its page was stored by a turn first or not.
for (const turnFirst of [true, false]) {
  test(`the menu downloads every page as a picture with its colouring${turnFirst ? ' after a page turn' : ' right after the fill'}`, async (t) => {
    const folder = mkdtempSync(join(tmpdir(), 'tintamo-pictures-'));
    t.after(() => rmSync(folder, {recursive: true, force: true}));
    const context = await shared.browser.createBrowserContext({downloadBehavior: {policy: 'allow', downloadPath: folder}});
    const page = await context.newPage();
    await page.setViewport({width: 1200, height: 600});  // bars beside the picture hold the menu
    await openProgram(page, shared.server.url);
    await page.mouse.click(390 + 200, 440);
    await settle(page, 'the coloring screen');
    const blank = await pixel(page, STEPS.x, STEPS.y);
    await page.mouse.click(STEPS.x + 200, STEPS.y);
    await until(page, 'the fill', async (p) => (await pixel(p, STEPS.x, STEPS.y)) !== blank);
    await settle(page, 'the end of the fill');
    const filled = await pixel(page, STEPS.x, STEPS.y);
    if (turnFirst) {
      await page.keyboard.press('PageDown');  // the page is stored when it is turned
      await until(page, 'the next page', async (p) => (await pixel(p, STEPS.x, STEPS.y)) !== filled);
    }

    await page.click('#menu-open');
    await page.click('#download-pictures');
    const pngs = () => readdirSync(folder).filter((f) => f.endsWith('.png'));
    const end = Date.now() + 15000;
    while (pngs().length < 6 && Date.now() < end) await sleep(100);
    assert.deepEqual(pngs().sort(), ['buy_me7', 'compgam', 'dollhous', 'farmset', 'stuffed', 'tricycle'].map((n) => `Tintamo ${n}.png`));

    // The first page's picture holds the fill where it was clicked (picture pixels: the window's
    // less the frame of 70).
    const png = readFileSync(join(folder, 'Tintamo compgam.png')).toString('base64');
    const shown = await look(page, async (png, x, y) => {
      const image = await createImageBitmap(await (await fetch('data:image/png;base64,' + png)).blob());
      const c = new OffscreenCanvas(image.width, image.height);
      c.getContext('2d').drawImage(image, 0, 0);
      const d = c.getContext('2d').getImageData(x, y, 1, 1).data;
      return [image.width, image.height, d[0] << 16 | d[1] << 8 | d[2]];
    }, png, STEPS.x - 70, STEPS.y - 70);
    assert.deepEqual(shown, [660, 460, filled]);
    await context.close();
  });
}
