// Loads the game: the program (brimvale.js, brimvale.wasm) and its data
// (brimvale.data), whose downloads index.html begins side by side, with one
// progress bar for all of them; checks that each came whole, and runs the
// program's script as soon as it and the data have (the wasm, the largest,
// joins it when it has come and compiled). Any failure to load, a download
// too slow ever to finish among them, ends in the page's message naming the
// file and what went wrong (index.html's brimvaleLoadFailed), never in a
// "Loading…" that stays for ever. Once the game is loaded, a service worker
// keeps it for playing offline (sw.js).
//
// Once a newer release has been kept while this page is open (the service
// worker has put it in place), a small button "A new version is ready"
// offers to reload into it, but only between turns: the page follows what
// the game says each frame is about (data-play on the page's root, set by
// page.js). The page never reloads by itself.
//
// The voice lines are not among those files: the first frame does not need
// them, and they are a third of the bytes. Once the game has shown its first
// frame, they follow one after another, each checked against its SHA-256
// and written into the program's /sounds as it arrives. Until its line has
// come, the game plays a reaction as it does without sound, and shows its
// words for as long as the line lasts (Module.lateVoiceLine tells it the
// length, which the release block carries).
//
// The files' names and sizes come from the "release" block that publishing
// writes into index.html: each name holds its content's hash, so this page
// can only ever get its own release's files.
'use strict';

(function () {
  // Progress is judged over a window: fewer bytes than this, from all the
  // files together, in that long, and the download counts as failed. Not
  // only the last byte's time: a server that sends a byte a second would
  // never trip that, and the page would say "Loading…" for good. A phone on
  // the slowest network ("Slow 3G", 50 kB a second) brings 50 times as much.
  var WINDOW_MS = 20000;
  var WINDOW_BYTES = 20000;
  var FETCH_ANEW = 'brimvale-fetch-anew';
  var page = window.brimvalePage;
  var fail = window.brimvaleLoadFailed;

  if (location.protocol === 'file:') return;  // index.html has said how to serve the page

  var release = JSON.parse(document.getElementById('release').textContent);
  var names = Object.keys(release.files);
  var total = 0, received = {};
  names.forEach(function (name) { total += release.files[name].size; received[name] = 0; });

  // The downloads are begun by index.html. After a failed load, "Play again"
  // has them fetched from the server again, past the browser's cache and the
  // service worker's (index.html's brimvaleLoadFailed notes it).
  var downloads = null;
  var done = false;
  var windowTimer = 0, windowStart = 0;
  function arrived() {
    var sum = 0;
    names.forEach(function (name) { sum += Math.min(received[name], release.files[name].size); });
    return sum;
  }
  function watchProgress() {
    windowTimer = setTimeout(function () {
      if (done) return;
      var sum = arrived(), came = sum - windowStart;
      windowStart = sum;
      if (came >= WINDOW_BYTES) {
        watchProgress();
        return;
      }
      var waiting = names.filter(function (name) { return received[name] < release.files[name].size; });
      fail(waiting.join(', ') + (came === 0 ? ' stopped arriving: nothing came for ' + WINDOW_MS / 1000 + ' seconds.' :
                                 ' came too slowly to finish: ' + came + ' bytes in ' + WINDOW_MS / 1000 + ' seconds.'),
           'The network may have gone, or the server stopped answering.');
    }, WINDOW_MS);
  }
  function progress() {
    page.progress(arrived() / total);
  }

  // One file, counted as it arrives (after the server's compression is
  // undone, so the counts add up to the sizes the release names) and handed
  // on as a stream: `consume` reads it while it arrives.
  function download(name, consume) {
    var file = release.files[name];
    var problem = null;
    return downloads.responses[name].then(function (response) {
      if (!response.ok) {
        problem = 'the server answered ' + response.status + (response.statusText ? ' ' + response.statusText : '');
        throw new Error(problem);
      }
      var reader = response.body.getReader();
      return consume(new Response(new ReadableStream({
        pull: function (controller) {
          return reader.read().then(function (step) {
            if (!step.done) {
              received[name] += step.value.length;
              progress();
              controller.enqueue(step.value);
            } else if (received[name] !== file.size) {
              problem = 'it came cut short: ' + received[name] + ' bytes of ' + file.size;
              controller.error(new Error(problem));
            } else {
              controller.close();
            }
          });
        },
        cancel: function (reason) { return reader.cancel(reason); },
      }), { headers: { 'Content-Type': 'application/wasm' } }));  // whatever type the server gave the program
    }).catch(function (error) {
      var reason = problem || (error instanceof TypeError ? 'the network failed (' + error.message + ')' :
                               'it cannot be used here (' + error + ')');
      fail(name + ' (' + file.url + ') could not be downloaded: ' + reason + '.',
           navigator.onLine === false ? 'This device is offline.' : '');
      throw error;
    });
  }

  // The offer of a newer release. A page that had no worker yet (the first
  // visit) also sees the controller change, to its own release: no offer.
  var newerKept = false;
  function offerNewer() {
    var running = document.documentElement.dataset.play === 'running';
    document.getElementById('new-version').hidden = !newerKept || running;
  }
  new MutationObserver(offerNewer).observe(document.documentElement, { attributeFilter: ['data-play'] });
  if ('serviceWorker' in navigator && navigator.serviceWorker.controller) {
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      newerKept = true;
      offerNewer();
    });
  }

  // The voice lines, after the first frame (page.js notes each frame's
  // moment in data-play). A line that cannot be fetched stays silent, its
  // words shown, and is asked for again a little later.
  var voice = release.voice || {};
  var voiceBegun = false;
  var RETRY_MS = 10000;
  Module.lateVoiceLine = function (path) {
    var line = voice[path.replace(/^\.?\//, '')];
    return line && !line.arrived ? line.ms : -1;
  };
  function whenIdle(work) {
    if (window.requestIdleCallback) window.requestIdleCallback(work, { timeout: 1000 });
    else setTimeout(work, 100);
  }
  function fetchVoiceLine(path) {
    var line = voice[path];
    return fetch(line.url, { integrity: line.integrity }).then(function (response) {
      if (!response.ok) throw new Error('the server answered ' + response.status);
      return response.arrayBuffer();
    }).then(function (bytes) {
      try { FS.mkdir('/sounds'); } catch (e) { /* there already */ }
      // Whole or not at all: the game reads the file only between two of these calls.
      FS.writeFile('/' + path, new Uint8Array(bytes));
      line.arrived = true;
    });
  }
  function fetchVoiceLines(paths) {
    var failed = [];
    return paths.reduce(function (previous, path) {
      return previous.then(function () {
        return fetchVoiceLine(path).catch(function (error) {
          console.warn('The voice line ' + path + ' (' + voice[path].url + ') has not come: ' + error);
          failed.push(path);
        });
      });
    }, Promise.resolve()).then(function () {
      if (failed.length) setTimeout(function () { fetchVoiceLines(failed); }, RETRY_MS);
    });
  }
  new MutationObserver(function () {
    if (voiceBegun || !document.documentElement.dataset.play || typeof FS === 'undefined') return;
    voiceBegun = true;
    // Not in the first frames' way: when the browser is next idle between two.
    whenIdle(function () { fetchVoiceLines(Object.keys(voice)); });
  }).observe(document.documentElement, { attributeFilter: ['data-play'] });

  watchProgress();
  window.brimvaleDownloads.then(function (begun) {
    downloads = begun;
    try { sessionStorage.removeItem(FETCH_ANEW); } catch (e) { /* storage refused: nothing to remove */ }
    // The program compiles while it arrives. brimvale.js and the data, the
    // smaller files, come first: the program's script runs as soon as they
    // have, while the wasm still arrives or compiles, and the program starts
    // once that has come too.
    var wasm = download('brimvale.wasm', function (response) {
      if (WebAssembly.compileStreaming) return WebAssembly.compileStreaming(response);
      return response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
    });
    var scriptAndData = Promise.all([
      download('brimvale.data', function (response) { return response.arrayBuffer(); }),
      download('brimvale.js', function (response) { return response.text(); }),
    ]);
    Promise.all([wasm, scriptAndData]).then(function () {
      done = true;
      clearTimeout(windowTimer);
    }, function () { /* already said */ });
    scriptAndData.then(function (loaded) { run(loaded[0], loaded[1], wasm); }, function () { /* already said */ });
  });

  function run(dataBuffer, source, wasm) {
    Module.getPreloadedPackage = function () { return dataBuffer; };
    Module.instantiateWasm = function (imports, receive) {
      wasm.then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) {
          receive(instance, module);
        }, function (error) {
          fail('brimvale.wasm does not fit this brimvale.js.', String(error));
        });
      }, function () { /* already said */ });
      return {};
    };
    // The program runs as a script of its own, from the bytes that came: the
    // browser reads and compiles a script given by address while the page
    // goes on (text put into a script element would be compiled in one long
    // stretch), and an error while it is read (a damaged file) comes back as
    // the window's error event for that address.
    var address = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    var broken = false;
    var damaged = function (event) {
      if (event.filename !== address) return;
      broken = true;
      window.removeEventListener('error', damaged);
      fail('brimvale.js (' + release.files['brimvale.js'].url + ') is damaged: it does not run.',
           String(event.error || event.message));
    };
    window.addEventListener('error', damaged);
    var script = document.createElement('script');
    var ran = new Promise(function (resolve) {
      script.onload = function () {
        window.removeEventListener('error', damaged);
        URL.revokeObjectURL(address);
        if (!broken) resolve();
      };
    });
    // Loaded: the program's script has run and the wasm has come.
    Promise.all([ran, wasm]).then(function () {
      page.loaded();
      if ('serviceWorker' in navigator) {
        navigator.serviceWorker.register('sw.js').catch(function (error) {
          console.warn('The game cannot be kept for playing offline: ' + error);
        });
      }
    }, function () { /* already said */ });
    script.src = address;
    document.body.appendChild(script);
  }
})();
