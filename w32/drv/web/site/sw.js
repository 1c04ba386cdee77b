// The browser program's service worker: every file of the site is kept in a cache, so that the
// program (an app put on the home screen too) opens with no network. Online, the server's files
// come first and refresh the kept ones.
const CACHE = 'tintamo';
const FILES = ['./', 'index.html', 'tintamo.css', 'tintamo.js', 'tintamo.wasm', 'manifest.webmanifest',
  'icon-128.png', 'icon-256.png', 'files/files.json', 'synth/libfluidsynth-2.4.6.js',
  'synth/js-synthesizer.worklet.min.js', 'music-worklet.js', 'synth/TimGM6mb.sf2'];

self.addEventListener('install', (event) => event.waitUntil((async () => {
  const cache = await caches.open(CACHE);
  await cache.addAll(FILES);
  const names = await (await cache.match('files/files.json')).json();
  await cache.addAll(names.map((name) => 'files/' + encodeURIComponent(name)));
  await self.skipWaiting();
})()));

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    try {
      const response = await fetch(event.request);
      if (response.ok) await cache.put(event.request, response.clone());
      return response;
    } catch (offline) {
      const kept = await cache.match(event.request, {ignoreSearch: true});
      if (kept) return kept;
      throw offline;
    }
  })());
});
