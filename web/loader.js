// Loads the game: the program (brimvale.js, brimvale.wasm) and its data
// (brimvale.data), whose downloads index.html begins side by side, with one
// progress bar for all of them; checks that each came whole, and then runs
// the program. Any failure to load ends
// in the page's message naming the file and what went wrong, never in a
// "Loading…" that stays for ever. Once the game is loaded, a service worker
// keeps it for playing offline (sw.js).
//
// The files' names and sizes come from the "release" block that publishing
// writes into index.html: each name holds its content's hash, so this page
// can only ever get its own release's files.
'use strict';

(function () {
  // No byte for this long, from any file, and the download counts as failed.
  var STALL_MS = 30000;
  var FETCH_ANEW = 'brimvale-fetch-anew';
  var page = window.brimvalePage;

  if (location.protocol === 'file:') {
    page.loadFailed('This page must be opened from a web server: browsers do not let a page read its files ' +
                    'from the disk. In the game\'s folder, ./scripts/web serves it at http://127.0.0.1:8000/; ' +
                    'or put the folder on any web server and open its http address.');
    return;
  }

  var release = JSON.parse(document.getElementById('release').textContent);
  var names = Object.keys(release.files);
  var total = 0, received = {};
  names.forEach(function (name) { total += release.files[name].size; received[name] = 0; });

  // The downloads are begun by index.html. After a failed load, "Play again"
  // has them fetched from the server again, past the browser's cache and the
  // service worker's.
  var downloads = null;
  var failed = false;
  var stallTimer = 0;
  function fail(text, detail) {
    if (failed) return;
    failed = true;
    clearTimeout(stallTimer);
    if (downloads && downloads.aborter) downloads.aborter.abort();
    try { sessionStorage.setItem(FETCH_ANEW, '1'); } catch (e) { /* "Play again" reloads as usual */ }
    page.loadFailed(text, detail);
  }
  function watchStall() {
    clearTimeout(stallTimer);
    stallTimer = setTimeout(function () {
      var waiting = names.filter(function (name) { return received[name] < release.files[name].size; });
      fail(waiting.join(', ') + ' stopped arriving: nothing came for ' + STALL_MS / 1000 + ' seconds.',
           'The network may have gone, or the server stopped answering.');
    }, STALL_MS);
  }
  function progress() {
    var sum = 0;
    names.forEach(function (name) { sum += Math.min(received[name], release.files[name].size); });
    page.progress(sum / total);
    watchStall();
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
      if (failed) throw error;
      var reason = problem || (error instanceof TypeError ? 'the network failed (' + error.message + ')' :
                               'it cannot be used here (' + error + ')');
      fail(name + ' (' + file.url + ') could not be downloaded: ' + reason + '.',
           navigator.onLine === false ? 'This device is offline.' : '');
      throw error;
    });
  }

  watchStall();
  window.brimvaleDownloads.then(function (begun) {
    downloads = begun;
    try { sessionStorage.removeItem(FETCH_ANEW); } catch (e) { /* storage refused: nothing to remove */ }
    // The program compiles while it arrives, and while the data still do.
    return Promise.all([
      download('brimvale.wasm', function (response) {
        if (WebAssembly.compileStreaming) return WebAssembly.compileStreaming(response);
        return response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
      }),
      download('brimvale.data', function (response) { return response.arrayBuffer(); }),
      download('brimvale.js', function (response) { return response.text(); }),
    ]);
  }).then(function (loaded) {
    clearTimeout(stallTimer);
    var module = loaded[0], dataBuffer = loaded[1], source = loaded[2];
    Module.getPreloadedPackage = function () { return dataBuffer; };
    Module.instantiateWasm = function (imports, receive) {
      WebAssembly.instantiate(module, imports).then(function (instance) {
        receive(instance, module);
      }, function (error) {
        fail('brimvale.wasm does not fit this brimvale.js.', String(error));
      });
      return {};
    };
    // The program runs as the page's own script; an error while it is read
    // (a damaged file) comes back as the window's error event, at once.
    var thrown = null;
    var catcher = function (event) { thrown = event.error || event.message; };
    window.addEventListener('error', catcher);
    var script = document.createElement('script');
    script.textContent = source;
    document.body.appendChild(script);
    window.removeEventListener('error', catcher);
    if (thrown !== null) {
      fail('brimvale.js (' + release.files['brimvale.js'].url + ') is damaged: it does not run.',
           String(thrown));
      return;
    }
    page.loaded();
    if ('serviceWorker' in navigator) {
      navigator.serviceWorker.register('sw.js').catch(function (error) {
        console.warn('The game cannot be kept for playing offline: ' + error);
      });
    }
  }, function () { /* already said */ });
})();
