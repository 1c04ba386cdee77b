// The browser program's service worker: one release of the site, every file of it, is kept in a
// cache of its own, so that the program (an app put on the home screen too) opens with no
// network and never runs the files of two releases. A new release (a new copy of this file, its
// RELEASE stamped by the build) is fetched fresh, revalidated past the browser's HTTP cache, and
// taken only once all of it is in; until then, and when it cannot be had, the last whole release
// is served. It takes over once no page of the old one is open.
const RELEASE = '@RELEASE@';
const PREFIX = 'tintamo-';
const CACHE = PREFIX + RELEASE;
const FILES = ['./', 'index.html', 'tintamo.css', 'tintamo.js', 'tintamo.wasm', 'manifest.webmanifest',
  'icon-128.png', 'icon-256.png', 'files/files.json', 'synth/libfluidsynth-2.4.6.js',
  'synth/js-synthesizer.worklet.min.js', 'music-worklet.js', 'synth/TimGM6mb.sf2',
  ...'@LANGUAGES@'.split(' ').filter((name) => name)];

// Read whole at once: a response left unread holds one of the few connections to the server.
async function fetchFresh(url) {
  const response = await fetch(url, {cache: 'no-cache'});
  if (!response.ok) throw new Error(url + ': ' + response.status);
  return new Response(await response.blob(), {status: response.status, headers: response.headers});
}

// The whole release, or none of it: a file that cannot be had fails the install and the release
// before stays.
async function keepRelease() {
  const fetched = new Map();
  for (const url of FILES) fetched.set(url, await fetchFresh(url));
  const names = await fetched.get('files/files.json').clone().json();
  for (const name of names) {
    const url = 'files/' + encodeURIComponent(name);
    fetched.set(url, await fetchFresh(url));
  }
  await caches.delete(CACHE);
  const cache = await caches.open(CACHE);
  await Promise.all([...fetched].map(([url, response]) => cache.put(url, response)));
}

self.addEventListener('install', (event) => event.waitUntil(keepRelease()));

// The old releases go, the one of a site from before the releases had names too.
self.addEventListener('activate', (event) => event.waitUntil((async () => {
  for (const name of await caches.keys())
    if (name !== CACHE && (name.startsWith(PREFIX) || name === 'tintamo')) await caches.delete(name);
  await self.clients.claim();
})()));

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith((async () => {
    const kept = await (await caches.open(CACHE)).match(event.request, {ignoreSearch: true});
    return kept || fetch(event.request);
  })());
});
