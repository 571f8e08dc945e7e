// The service worker: keeps one release of the game (the page and every file
// it loads) so that a later visit starts without the network, and replaces
// it whole when a new release is published. RELEASE, written above this line
// when the page is published, names the release and its files; every file
// but the page has its content's hash in its name, so two releases never
// share a name and a page only ever asks for its own release's files.
'use strict';

var cacheName = 'brimvale-' + RELEASE.version;
// How long a visit waits for the page from the network before it takes the
// kept one: a connection that has gone quiet must not hold the game back.
var PAGE_WAIT_MS = 3000;

// A file checked before it is kept: a failed or cut-short answer must never
// become the copy that every later visit gets.
function fetchChecked(url) {
  // The page is asked for anew; the hashed files may come from the browser's cache.
  return fetch(url, { cache: url === './' ? 'no-cache' : 'default' }).then(function (response) {
    if (!response.ok) throw new Error(url + ' answered ' + response.status);
    return response.arrayBuffer().then(function (body) {
      if (url in RELEASE.sizes && body.byteLength !== RELEASE.sizes[url]) throw new Error(url + ' came cut short');
      if (url === './' && new TextDecoder().decode(body).indexOf(RELEASE.version) < 0) {
        throw new Error('the page is already of another release');  // published again meanwhile
      }
      var type = response.headers.get('Content-Type');
      return new Response(body, { headers: type ? { 'Content-Type': type } : {} });
    });
  });
}

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(cacheName).then(function (cache) {
    return Promise.all(RELEASE.files.map(function (url) {
      return fetchChecked(url).then(function (response) { return cache.put(url, response); });
    }));
  }).then(function () {
    return self.skipWaiting();
  }, function (error) {
    // Nothing half kept; the browser tries again at a later visit.
    return caches.delete(cacheName).then(function () { throw error; });
  }));
});

// The new release is complete: the older ones go, and open pages are served from it.
self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('brimvale-') === 0 && name !== cacheName;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

function kept(url) {
  return caches.open(cacheName).then(function (cache) { return cache.match(url); });
}

// The page from the network when it answers in time, so that a new release
// shows at once; else the kept one, whose files are all kept with it.
function page(request) {
  var fromNetwork = fetch(request);
  return new Promise(function (resolve, reject) {
    var keptOrNetwork = function () {
      kept('./').then(function (response) {
        if (response) resolve(response);
        else fromNetwork.then(resolve, reject);
      }, function () { fromNetwork.then(resolve, reject); });
    };
    var timer = setTimeout(keptOrNetwork, PAGE_WAIT_MS);
    fromNetwork.then(function (response) {
      clearTimeout(timer);
      if (response.ok) resolve(response);
      else keptOrNetwork();
    }, function () {
      clearTimeout(timer);
      keptOrNetwork();
    });
  });
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(page(request));
    return;
  }
  // "Play again" after a failed load asks for the files anew: the network's.
  if (request.cache === 'reload' || request.cache === 'no-store') return;
  event.respondWith(kept(request).then(function (response) { return response || fetch(request); }));
});
