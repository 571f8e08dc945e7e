// The page around the game: it waits for the player's first click, tap or
// key (browsers allow sound only after one), then starts the game, and shows
// a message with a way to play again when the game ends or cannot go on, or
// once a won game's line has ended (a phone has no Escape to quit with).
// What a desktop player reads in a terminal (the warnings, the reason a data
// file could not be used) shows here in the page and on the browser's console.
// The game hands the page the words of its voice lines, which the page shows
// large enough to read on a phone, and what the frame is about
// (src/platform/page_web.cpp); the page keeps the countdown's clock, which
// stands still while the page is hidden.
'use strict';

var brimvalePage = (function () {
  var canvas = document.getElementById('canvas');
  var panel = document.getElementById('panel');
  var heading = document.getElementById('heading');
  var message = document.getElementById('message');
  var detail = document.getElementById('detail');
  var action = document.getElementById('action');
  var status = document.getElementById('status');
  var again = document.getElementById('again');
  var progressBar = document.getElementById('progress');
  var subtitles = document.getElementById('subtitles');

  var output = [];           // the program's latest lines, for the message when it fails
  var playerStarted = false; // the first click or key has come
  var soundDecided = false;  // ... and the sound device is settled
  var runtimeWaiting = false;
  var ended = false;
  // Full screen as the page's own events last reported it. The browser drops
  // document.fullscreenElement a little before its fullscreenchange event
  // arrives, and on a busy machine that gap can be long.
  var inFullScreen = false;
  var fullScreenLeftAt = -Infinity;

  // The countdown's clock: the milliseconds the page has been shown. While
  // the page is hidden (the player looks at another app) the browser stops
  // its frames; the clock stops too, and the turn goes on with the time it
  // had left.
  var hiddenSince = document.hidden ? Date.now() : null;
  var hiddenFor = 0;
  document.addEventListener('visibilitychange', function () {
    if (document.hidden && hiddenSince === null) {
      hiddenSince = Date.now();
    } else if (!document.hidden && hiddenSince !== null) {
      hiddenFor += Date.now() - hiddenSince;
      hiddenSince = null;
    }
  });
  function playClock() {
    return (hiddenSince === null ? Date.now() : hiddenSince) - hiddenFor;
  }

  function note(line) {
    output.push(line);
    if (output.length > 20) output.shift();
  }

  function show(title, text, more) {
    heading.textContent = title;
    message.textContent = text;
    detail.textContent = more || '';
    action.textContent = '';
    status.textContent = '';
    again.hidden = false;
    panel.hidden = false;
    subtitles.textContent = '';
    again.focus();
  }

  // What exit means in a page: the game has shut down, and the page says so.
  function finish(code) {
    if (ended) return;
    ended = true;
    document.documentElement.dataset.play = 'ended';  // no turn runs any more
    if (code === 0) {
      show('Thanks for playing', 'The goats are still counting on you.');
    } else {
      show('The game stopped', 'Brimvale cannot go on (exit status ' + code + '):', output.join('\n'));
    }
  }

  // What the game's frame is about, and the words it would show under the pen.
  // The words go into a live region, which screen readers read out; once a
  // won game's line has ended, the page offers a new game.
  var wonShown = false;
  function showAroundFrame(words, moment, linePlaying) {
    if (subtitles.textContent !== words) subtitles.textContent = words;
    if (document.documentElement.dataset.play !== moment) document.documentElement.dataset.play = moment;
    if (moment === 'won' && !linePlaying && !wonShown && !ended) {
      wonShown = true;
      show('You won', 'The goats give up: you counted them.');
    }
  }

  function failed(what) {
    if (ended) return;
    ended = true;
    document.documentElement.dataset.play = 'ended';
    show('The game stopped', 'Something went wrong inside Brimvale:', output.concat([String(what)]).join('\n'));
  }

  // A sound device that really plays, or none: an audio context the browser
  // keeps suspended would never finish a voice line, and the game waits for
  // some of them. Without one, the game runs as without a sound card.
  function prepareSound() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return Promise.resolve(false);
    var context;
    try {
      context = new Context();
    } catch (e) {
      return Promise.resolve(false);
    }
    var settled = context.state === 'running' ? Promise.resolve() :
      Promise.race([context.resume(), new Promise(function (resolve) { setTimeout(resolve, 1000); })]);
    return settled.then(function () {
      if (context.state === 'running') {
        Module.SDL2 = { audioContext: context };  // SDL's audio takes this context
        return true;
      }
      context.close();
      return false;
    }, function () { return false; });
  }

  function launchWhenReady() {
    if (!soundDecided || !runtimeWaiting) return;
    runtimeWaiting = false;
    // SDL's dummy driver cannot open without threads, so the mixer stays shut.
    if (!Module.SDL2 && typeof ENV !== 'undefined') ENV.SDL_AUDIODRIVER = 'dummy';
    // A phone is often silent, and the page cannot know: on a touch screen
    // the subtitles start on.
    if (document.documentElement.classList.contains('touch')) Module.arguments.push('--subtitles');
    panel.hidden = true;
    canvas.focus();
    Module.removeRunDependency('player');
  }

  // The frame's WebGL context, made while the game's files are still on
  // their way: making one takes a good part of the game's start (170 ms
  // where the browser draws WebGL without a graphics card), and the game's
  // SDL then gets this very context. Its attributes are exactly the ones SDL
  // asks for (the page test compares them): anything else could change how
  // the frame looks. It shows the field's green, as the empty canvas did,
  // until the game's first frame. A page that the service worker serves has
  // the files on this device, and nothing to wait for while a context is
  // made: there the game makes its own, which is sooner (it has not yet
  // resized the canvas with a context on it, which costs the context its
  // frame each time).
  var FRAME_CONTEXT = { alpha: false, depth: true, stencil: false, antialias: false };
  function prepareFrame() {
    var gl = null;
    try {
      gl = canvas.getContext('webgl', FRAME_CONTEXT);
    } catch (e) { /* the game finds out for itself */ }
    if (!gl) return;
    gl.clearColor(0x66 / 255, 0xcc / 255, 0x0a / 255, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    gl.clearColor(0, 0, 0, 0);  // as a new context has it
  }

  function start() {
    if (playerStarted || ended) return;
    playerStarted = true;
    action.textContent = 'Loading…';
    prepareSound().then(function () {
      soundDecided = true;
      launchWhenReady();
    });
    var filesOnDevice = navigator.serviceWorker && navigator.serviceWorker.controller;
    if (!runtimeWaiting && !filesOnDevice) prepareFrame();
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(function () {});
    }
  }

  function onKey(event) {
    if (!playerStarted) {
      // Modifier keys alone start nothing: browsers do not count them as a gesture.
      if (['Shift', 'Control', 'Alt', 'Meta', 'CapsLock', 'Tab'].indexOf(event.key) >= 0) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      start();
      return;
    }
    // In full screen the browser takes Escape to leave it; that Escape must
    // not end the game too. Out of full screen, Escape ends it as on the desktop.
    if (event.key !== 'Escape') return;
    if (document.fullscreenElement) {
      event.stopImmediatePropagation();
      document.exitFullscreen().catch(function () {});
    } else if (inFullScreen || event.timeStamp <= fullScreenLeftAt) {
      // Pressed before the page heard that full screen had ended: the very
      // key the browser left it with, delivered late. A later press ends the game.
      event.stopImmediatePropagation();
    }
  }

  window.Module = {
    canvas: canvas,
    // Filled as the game starts (launchWhenReady); the runtime keeps this array.
    arguments: [],
    // main() waits for the player's first click or key.
    preRun: [function () {
      runtimeWaiting = true;
      Module.addRunDependency('player');
      launchWhenReady();
    }],
    print: function (line) {
      note(line);
      console.log(line);
    },
    printErr: function (line) {
      note(line);
      console.error(line);
    },
    onExit: finish,
    onAbort: failed,
    toggleFullScreen: toggleFullScreen,
    showAroundFrame: showAroundFrame,
    playClock: playClock,
  };

  document.addEventListener('fullscreenchange', function () {
    inFullScreen = Boolean(document.fullscreenElement);
    if (!inFullScreen) fullScreenLeftAt = performance.now();
  });
  // Before SDL's own listeners on the window, which run later (not capturing).
  window.addEventListener('keydown', onKey, true);
  // A click or a tap anywhere: on the message, the frame, the on-screen keys.
  document.addEventListener('click', start);
  again.addEventListener('click', function () { window.location.reload(); });

  // What loader.js tells of the download.
  return {
    progress: function (fraction) {
      if (ended) return;
      progressBar.value = fraction;
      // Written only when the figure changes: a screen reader reads out every change.
      var text = 'Loading… ' + Math.floor(100 * fraction) + '%';
      if (status.textContent !== text) status.textContent = text;
    },
    loaded: function () {
      if (ended) return;
      progressBar.hidden = true;
      status.textContent = '';
    },
    loadFailed: function (text, more) {
      if (ended) return;
      ended = true;
      progressBar.hidden = true;
      show('The game could not be loaded', text, more);
    },
  };
})();
