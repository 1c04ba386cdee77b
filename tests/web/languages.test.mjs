// A browser set to French: the program's screen shows the French pictures and the page around
// it, its menu, speaks French; a browser in a language the program lacks gets English. The French
// pictures come in a file of their own: without it the pictures are English, offline after one
// visit they are French.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {cpSync, mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {useBrowser, serve, openProgram, look, pixel, startColoring, until, WEB_DIR, WINDOW} from './browser.mjs';

const shared = useBrowser();
const QUIT = {x: 12, y: 12, w: 96, h: 45};  // the Quit button on the coloring screen

// A tab whose browser answers with these languages.
async function tabIn(languages) {
  const context = await shared.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(WINDOW);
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

// Every language of the page's table has every English text, with the same places for a name.
test('the words of the page have every English text in every language', async () => {
  const source = readFileSync(new URL('../../w32/drv/web/site/words.js', import.meta.url), 'utf8');
  const words = (0, eval)('(' + source.match(/const WORDS = (\{[\s\S]*?\n  \});/)[1] + ')');
  const names = (text) => text.split('%s').length;
  for (const [code, table] of Object.entries(words)) {
    assert.deepEqual(Object.keys(table).sort(), Object.keys(words.en).sort(), `${code} lacks or adds a text`);
    for (const [key, text] of Object.entries(table))
      assert.equal(names(text), names(words.en[key]), `${code}: ${key} places the name otherwise`);
  }
});

// The import dialog lists the pages by the titles of the strip in the program's language.
test('a Polish browser gets the import dialog in Polish, with the Polish page titles', async () => {
  const page = await tabIn(['pl-PL', 'pl']);
  await openProgram(page, shared.server.url);
  await startColoring(page);
  // The menu sits in the bars beside the picture, which this window has none of.
  await look(page, () => document.getElementById('put-page').click());
  await page.waitForSelector('#import[open]');
  await page.waitForSelector('input[name=page][value="tricycle.tn7"]');
  await look(page, () => document.querySelector('input[name=page][value="tricycle.tn7"]').click());
  const shown = await look(page, () => ({
    titles: [...document.querySelectorAll('#import-pages label')].map((l) => l.textContent.trim()),
    name: document.querySelector('[data-words="import-name"]').textContent,
    placeholder: document.getElementById('import-name').placeholder,
    warning: document.getElementById('import-warning').textContent,
  }));
  await page.close();
  assert.deepEqual(shown, {
    titles: ['Gra komputerowa', 'Domek dla lalek', 'Farma', 'Pluszaki', 'Rowerek trójkołowy', 'Sklep z zabawkami'],
    name: 'Tytuł pod obrazkiem', placeholder: 'tytuł strony',
    warning: 'Kolorowanie strony Rowerek trójkołowy zniknie: ta strona stanie się twoim rysunkiem, jeszcze bez kolorów.',
  });
});

test('without its language file the French screen is English; after one visit it is French offline', async (t) => {
  const english = await tabIn(['en-US']);
  await openProgram(english, shared.server.url);
  const englishQuit = await quitButton(english);
  await english.close();

  const folder = mkdtempSync(join(tmpdir(), 'tintamo-no-lang-'));
  t.after(() => rmSync(folder, {recursive: true, force: true}));
  cpSync(WEB_DIR, folder, {recursive: true});
  rmSync(join(folder, 'lang'), {recursive: true});
  const bare = await serve(folder);
  t.after(() => bare.close());
  const lacking = await tabIn(['fr-FR']);
  await openProgram(lacking, bare.url);
  const lackingWords = await menuWords(lacking);
  assert.equal(await quitButton(lacking), englishQuit, 'without the file the Quit button is not English');
  assert.equal(lackingWords.settings, 'Réglages');
  await lacking.close();

  const server = await serve();
  t.after(() => server.close());
  const french = await tabIn(['fr-FR']);
  await openProgram(french, server.url);
  await until(french, 'the kept release', () => look(french, async () => {
    const release = (await caches.keys()).find((name) => name.startsWith('tintamo-'));
    return !!(await navigator.serviceWorker.ready).active && !!release &&
      !!(await (await caches.open(release)).match('lang/fr.bin'));
  }), 20000);
  await server.close();
  await openProgram(french, server.url);
  assert.notEqual(await quitButton(french), englishQuit, 'offline the Quit button is English');
  await french.close();
});
