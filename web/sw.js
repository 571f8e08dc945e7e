// The service worker: keeps one release of the game (the page and every file
// it loads) so that a later visit starts at once, without the network, and
// puts a newer release in its place once that one is kept whole.
//
// RELEASE, written above this line when the page is published, names the
// release and gives the SHA-256 of every file to keep ("./" is the page).
// The release's name is a hash of every byte published, this code included:
// any change gives a new sw.js, which the browser installs beside the
// running one, into a cache of its own.
'use strict';

var CACHE_PREFIX = 'brimvale-';
var cacheName = CACHE_PREFIX + RELEASE.version;

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), function (byte) { return (byte < 16 ? '0' : '') + byte.toString(16); })
    .join('');
}

// The bytes of an answer if they are exactly the ones the release names (a
// captive portal's page, a proxy's error or a half-deployed server's newer
// file answer 200 too), else an error naming the file.
function verified(url, response) {
  if (!response.ok) return Promise.reject(new Error(url + ' answered ' + response.status));
  return response.arrayBuffer().then(function (body) {
    return crypto.subtle.digest('SHA-256', body).then(function (digest) {
      if (hex(digest) !== RELEASE.files[url]) throw new Error(url + ' is not the one of this release');
      return body;
    });
  });
}

function fetchVerified(url) {
  // The page is asked for anew; the hashed files may come from the browser's cache.
  return fetch(url, { cache: url === './' ? 'no-cache' : 'default' }).then(function (response) {
    var type = response.headers.get('Content-Type');
    return verified(url, response).then(function (body) {
      return new Response(body, { headers: type ? { 'Content-Type': type } : {} });
    });
  });
}

// Every file is fetched and checked before the first is kept: one that fails
// keeps nothing, and the browser tries again at a later visit. The cache is
// this release's alone (its name holds the hash of every byte), so clearing
// it after a failed write touches no other release.
self.addEventListener('install', function (event) {
  var urls = Object.keys(RELEASE.files);
  event.waitUntil(Promise.all(urls.map(fetchVerified)).then(function (responses) {
    return caches.open(cacheName).then(function (cache) {
      return Promise.all(urls.map(function (url, i) { return cache.put(url, responses[i]); }));
    }).catch(function (error) {
      return caches.delete(cacheName).then(function () { throw error; });
    });
  }).then(function () {
    return self.skipWaiting();
  }));
});

// The new release is whole: the older ones go, and open pages are told (the
// page offers to reload when no turn is running; it never reloads by itself).
self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf(CACHE_PREFIX) === 0 && name !== cacheName;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

function kept(url) {
  return caches.open(cacheName).then(function (cache) { return cache.match(url); });
}

// The kept page at once: the browser looks for a newer sw.js in the
// background at every visit. Without a kept page (it was cleared), the
// network's, checked first: a page cut short or of an unknown release is not
// shown when the kept one can be, and is passed on only when nothing else is.
function page(request) {
  return kept('./').then(function (response) {
    if (response) return response;
    return fetch(request).then(function (fromNetwork) {
      var copy = fromNetwork.clone();
      return verified('./', copy).then(function () { return fromNetwork; }, function () {
        return kept('./').then(function (keptNow) { return keptNow || fromNetwork; });
      });
    });
  }, function () { return fetch(request); });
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
  // A file of this release from its cache; any other (a page of another
  // release still open) from the network, where its hashed name finds it.
  event.respondWith(kept(request).then(function (response) { return response || fetch(request); },
                                       function () { return fetch(request); }));
});
