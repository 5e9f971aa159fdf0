// The offline worker: keeps every file of one build in a cache named after that build and
// answers the page's own requests from it, so a second visit plays with no network. A new build
// waits until no page of the old one is open, or until a page just loaded asks it to take over
// before the game's files load, so one page never mixes files of two builds. Requests to other origins (remote config, lookups) go to the
// network untouched: offline they fail as any failed request does.
const BUILD_ID = '@BUILD_ID@';
const FILES = @FILES@;
const CACHE = 'ketterfall-' + BUILD_ID;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // 'no-cache' asks the server whether what the HTTP cache holds is still current: the page's
    // first visit just fetched these files, so they cost a revalidation, not a second download,
    // and a stale file of the previous build is never kept under this build's name.
    await cache.addAll(FILES.map((f) => new Request(f, {cache: 'no-cache'})));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('ketterfall-') && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
  if (event.data === 'build-id' && event.source) event.source.postMessage({buildId: BUILD_ID});
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page is asked for with its automation query (?seed=...&script=...): one copy serves all.
    const key = event.request.mode === 'navigate' ? './' : event.request;
    const hit = await cache.match(key, {ignoreSearch: event.request.mode === 'navigate'});
    return hit || fetch(event.request);
  })());
});
