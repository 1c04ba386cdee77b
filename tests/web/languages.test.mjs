// A browser set to French: the program's screen shows the French pictures and the page around
// it, its menu, speaks French; a browser in a language the program lacks gets English.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {useBrowser, openProgram, look, pixel, startColoring} from './browser.mjs';

const shared = useBrowser();
const QUIT = {x: 12, y: 12, w: 96, h: 45};  // the Quit button on the coloring screen

// A tab whose browser answers with these languages.
async function tabIn(languages) {
  const context = await shared.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 800, height: 600});
  await page.evaluateOnNewDocument((list) => {
    Object.defineProperty(navigator, 'languages', {get: () => list});
    Object.defineProperty(navigator, 'language', {get: () => list[0]});
  }, languages);
  return page;
}

const menuWords = (page) => look(page, () => ({
  lang: document.documentElement.lang,
  download: document.getElementById('download-pictures').textContent,
  settings: document.getElementById('open-settings').textContent,
  effects: document.querySelector('[data-words="settings-effects"]').textContent,
}));

// The Quit button's pixels once the coloring screen takes input.
async function quitButton(page) {
  await startColoring(page);
  const shown = [];
  for (let y = QUIT.y + 10; y < QUIT.y + 35; y += 3)
    for (let x = QUIT.x + 10; x < QUIT.x + 86; x += 3) shown.push(await pixel(page, x, y));
  return shown.join();
}

test('a French browser gets the French screen and menu; an unknown language gets English', async () => {
  const results = {};
  for (const [name, languages] of [['en', ['en-US', 'en']], ['fr', ['fr-FR', 'fr']], ['sv', ['sv-SE', 'sv']]]) {
    const page = await tabIn(languages);
    await openProgram(page, shared.server.url);
    results[name] = {words: await menuWords(page), quit: await quitButton(page),
                     env: await look(page, () => ENV.LANGUAGE)};
    await page.close();
  }
  assert.deepEqual(results.fr.words, {lang: 'fr', download: 'Télécharger mes dessins', settings: 'Réglages',
                                      effects: 'Bruitages'});
  assert.deepEqual(results.sv.words, {lang: 'en', download: 'Download my pictures', settings: 'Settings',
                                      effects: 'Sound effects'});
  assert.equal(results.fr.env, 'fr_FR:fr');
  assert.ok(results.en.quit && results.fr.quit, 'no coloring screen');
  assert.notEqual(results.fr.quit, results.en.quit, 'the French screen shows the English Quit button');
  assert.equal(results.sv.quit, results.en.quit, 'Swedish is not shown in English');
});
