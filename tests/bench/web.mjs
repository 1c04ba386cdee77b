// Figures of the browser program in headless Chromium, served from 127.0.0.1 (not part of
// ./test): the first complete intro after navigation, the coloring screen after Start, and a
// whole-page fill timed to the pixel it reaches last, with the size of the program's files; the
// intro and Start again with Chromium's processor slowed 4x (a cheap Chromebook, an old tablet);
// the first visit's intro in each engine installed; the intro of a French browser, which fetches the
// French resources first. Each beside its budget where it has one.
//   node tests/bench/web.mjs [BUILD]
import {readFileSync, readdirSync} from 'node:fs';
import {gzipSync} from 'node:zlib';
import {join} from 'node:path';
import {launch, serve, look, pixel, settle, OPEN_PAGE, WINDOW} from '../web/browser.mjs';
import {ENGINE_NAMES, engineMissing, startEngine} from '../web/engines.mjs';

const build = process.argv[2] || join(new URL('../..', import.meta.url).pathname, 'build');
const web = join(build, 'web');
const PAGE_W = 660, PAGE_H = 460, BLANK = 225;

// Milliseconds of the page's clock (from its navigation, or from since) until test(...args) holds
// in the page, looking every 2 ms.
const timeUntil = (page, since, test, ...args) => look(page, (since, test, args) => new Promise((resolve) => {
  const check = new Function(`return (${test})(...arguments)`);
  const poll = () => (check(...args) ? resolve(performance.now() - since) : setTimeout(poll, 2));
  poll();
}), since, test.toString(), args);

const introShown = () => {
  const c = document.getElementById('screen');
  const d = c && c.getContext('2d').getImageData(390, 440, 1, 1).data;
  return c && c.dataset.cursor === 'arrow' && (d[0] | d[1] | d[2]) !== 0;
};
const coloringShown = () => document.getElementById('screen').dataset.cursor === 'EditCursor';
const changed = (x, y, was) => {
  const d = document.getElementById('screen').getContext('2d').getImageData(x, y, 1, 1).data;
  return (d[0] << 16 | d[1] << 8 | d[2]) !== was;
};

const THROTTLE = 4;
const server = await serve(web);
const browser = await launch();
const figures = {};
// The budgets: a figure's limit, and whether a value keeps to it.
const budgets = {
  'first complete intro after navigation, ms (5 loads)': ['each <= 1000 ms', (v) => v.split(' ').every((ms) => +ms <= 1000)],
  'coloring screen after the click on OK, ms': ['<= 200 ms', (v) => v <= 200],
  'whole-page fill to its last pixel, ms': ['<= 1.5x native (measure_fills.py fill_whole_page)', null],
  'tintamo.wasm + tintamo.js gzipped, bytes': ['<= 1 MB (1,000,000 bytes)', (v) => v <= 1000000],
  'French browser: first complete intro after navigation, ms (first visit, 4 reloads)':
    ['each <= 1000 ms', (v) => v.split(' ').every((ms) => +ms <= 1000)],
  [`CPU ${THROTTLE}x slower: first complete intro after navigation, ms (first visit, 2 reloads)`]:
    ['each <= 1500 ms', (v) => v.split(' ').every((ms) => +ms <= 1500)],
  [`CPU ${THROTTLE}x slower: coloring screen after the click on OK, ms`]: ['<= 300 ms', (v) => v <= 300],
};
try {
  const page = await (await browser.createBrowserContext()).newPage();
  await page.setViewport(WINDOW);
  const intro = [];
  for (let run = 0; run < 5; run++) {
    await page.goto(server.url, {waitUntil: 'domcontentloaded'});
    intro.push(await timeUntil(page, 0, introShown));
  }
  figures['first complete intro after navigation, ms (5 loads)'] = intro.map(Math.round).join(' ');

  // A French browser on a site of its own, its first visit the first load.
  const frenchServer = await serve(web);
  try {
    const french = await (await browser.createBrowserContext()).newPage();
    await french.setViewport(WINDOW);
    await french.evaluateOnNewDocument(() => {
      Object.defineProperty(navigator, 'languages', {get: () => ['fr-FR', 'fr']});
    });
    const frenchIntro = [];
    for (let run = 0; run < 5; run++) {
      await french.goto(frenchServer.url, {waitUntil: 'domcontentloaded'});
      frenchIntro.push(await timeUntil(french, 0, introShown));
    }
    figures['French browser: first complete intro after navigation, ms (first visit, 4 reloads)'] =
      frenchIntro.map(Math.round).join(' ');
  } finally {
    await frenchServer.close();
  }

  await look(page, OPEN_PAGE, PAGE_W, PAGE_H, BLANK);
  await page.goto(server.url, {waitUntil: 'domcontentloaded'});
  await timeUntil(page, 0, introShown);
  const started = await look(page, () => performance.now());
  await page.mouse.click(390, 440);
  figures['coloring screen after the click on OK, ms'] = Math.round(await timeUntil(page, started, coloringShown));
  await settle(page, 'the coloring screen');

  // From the middle of the page, the last pixel reached is the top left corner.
  const corner = await pixel(page, 70, 70);
  const clicked = await look(page, () => performance.now());
  await page.mouse.click(70 + PAGE_W / 2, 70 + PAGE_H / 2);
  figures['whole-page fill to its last pixel, ms'] = Math.round(await timeUntil(page, clicked, changed, 70, 70, corner));

  // A site of its own (nothing stored, nothing cached) with the processor slowed.
  const slowServer = await serve(web);
  try {
    const slow = await (await browser.createBrowserContext()).newPage();
    await slow.setViewport(WINDOW);
    const devtools = await slow.createCDPSession();  // the slowdown lasts as long as it
    await devtools.send('Emulation.setCPUThrottlingRate', {rate: THROTTLE});
    const slowIntro = [];
    for (let run = 0; run < 3; run++) {
      await slow.goto(slowServer.url, {waitUntil: 'domcontentloaded'});
      slowIntro.push(await timeUntil(slow, 0, introShown));
    }
    figures[`CPU ${THROTTLE}x slower: first complete intro after navigation, ms (first visit, 2 reloads)`] = slowIntro.map(Math.round).join(' ');
    const slowStarted = await look(slow, () => performance.now());
    await slow.mouse.click(390, 440);
    figures[`CPU ${THROTTLE}x slower: coloring screen after the click on OK, ms`] = Math.round(await timeUntil(slow, slowStarted, coloringShown));
  } finally {
    await slowServer.close();
  }
} finally {
  await browser.close();
  await server.close();
}

// The first visit in each engine: from the navigation until the intro is complete, found at the
// latest by a look every 2 ms once the page has loaded.
const INTRO_MS = () => new Promise((resolve) => {
  const poll = () => {
    const c = document.getElementById('screen');
    const d = c && c.getContext('2d').getImageData(390, 440, 1, 1).data;
    if (c && c.dataset.cursor === 'arrow' && (d[0] | d[1] | d[2]) !== 0) resolve(performance.now());
    else setTimeout(poll, 2);
  };
  poll();
});
for (const name of ENGINE_NAMES) {
  const what = `${name}: first complete intro after navigation, ms (first visit, reload)`;
  const missing = engineMissing(name);
  if (missing) {
    figures[what] = `not measured: ${missing}`;
    continue;
  }
  const engine = await startEngine(name), site = await serve(web);
  try {
    const tab = await (await engine.context()).tab();
    await tab.resize(800, 600);
    await tab.goto(site.url);
    const first = await tab.run(INTRO_MS);
    await tab.reload();
    figures[what] = `${Math.round(first)} ${Math.round(await tab.run(INTRO_MS))}`;
  } finally {
    await engine.close();
    await site.close();
  }
}

const gz = (name) => gzipSync(readFileSync(join(web, name)), {level: 9}).length;
figures['tintamo.wasm + tintamo.js gzipped, bytes'] = gz('tintamo.wasm') + gz('tintamo.js');
figures['each language file (lang/), bytes'] = readdirSync(join(web, 'lang')).sort()
  .map((name) => `${name} ${readFileSync(join(web, 'lang', name)).length}`).join(', ');
figures['whole folder, bytes'] = readdirSync(web, {recursive: true}).reduce((n, f) => {
  try {
    return n + readFileSync(join(web, f)).length;
  } catch {
    return n;
  }
}, 0);
for (const [what, value] of Object.entries(figures)) {
  const [budget, met] = budgets[what] || [];
  console.log(`${what}: ${value}` + (budget ? `  (budget ${budget}${met ? (met(value) ? ': met' : ': MISSED') : ''})` : ''));
}
