// The offline worker: keeps one whole build of the site in a cache of its own, so a later visit starts
// without a network, and a page only ever loads the files of its own build. tools/web-pack fills in the
// build's id and its files (every name but the page's carries its content's hash).
"use strict";

const BUILD = "/*BUILD*/";
const FILES = ["/*FILES*/"];
const PREFIX = "zorvale-";
const CACHE = PREFIX + BUILD;
// A slow network must not keep a player who has the game from playing it.
const PAGE_TIMEOUT_MS = 4000;

const scope = new URL(self.registration.scope);
const PAGE = new URL("index.html", scope).href;

// The whole build or nothing: a cache missing one file is never taken into use.
self.addEventListener("install", function (event) {
  event.waitUntil((async function () {
    const cache = await caches.open(CACHE);
    await cache.addAll(FILES.map(function (name) {
      // Hashed names never change content, so the browser's own copy may serve them; the page must be fresh.
      return new Request(new URL(name, scope).href, { cache: /\.[0-9a-f]{12}\./.test(name) ? "default" : "no-cache" });
    }));
    await self.skipWaiting();
  })());
});

// The build before this one stays until the next update: a page of it that is still loading finds its
// files there. Older builds go. The order of builds is kept in a cache of its own.
const ORDER = PREFIX + "order";
self.addEventListener("activate", function (event) {
  event.waitUntil((async function () {
    const orderCache = await caches.open(ORDER);
    const stored = await orderCache.match("builds");
    const before = stored ? await stored.json().catch(function () { return []; }) : [];
    const order = before.filter(function (b) { return b !== BUILD; }).slice(-1).concat([BUILD]);
    const keep = new Set([ORDER].concat(order.map(function (b) { return PREFIX + b; })));
    const names = await caches.keys();
    await Promise.all(names.filter(function (n) { return n.startsWith(PREFIX) && !keep.has(n); })
      .map(function (n) { return caches.delete(n); }));
    await orderCache.put("builds", new Response(JSON.stringify(order)));
    await self.clients.claim();
  })());
});

async function fromCaches(request) {
  const own = await (await caches.open(CACHE)).match(request, { ignoreSearch: true });
  return own || caches.match(request, { ignoreSearch: true });
}

// The page: the network's when it answers in time (a new build is seen on the very next visit), else this
// build's own copy, which names only this build's files.
async function page(request) {
  try {
    const response = await Promise.race([
      fetch(request),
      new Promise(function (resolve, reject) { setTimeout(function () { reject(new Error("timeout")); }, PAGE_TIMEOUT_MS); })
    ]);
    if (response.ok) return response;
    throw new Error("HTTP " + response.status);
  } catch (e) {
    const cached = await (await caches.open(CACHE)).match(PAGE);
    if (cached) return cached;
    throw e;
  }
}

self.addEventListener("fetch", function (event) {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin) return;
  if (request.mode === "navigate" && (url.pathname === scope.pathname || url.href.split("?")[0] === PAGE)) {
    event.respondWith(page(request));
    return;
  }
  // A hashed name is the same bytes in every cache that holds it; anything else goes to the network.
  event.respondWith(fromCaches(request).then(function (cached) { return cached || fetch(request); }));
});
