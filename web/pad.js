// The frame's place on the page, and the keys of a touch screen. The frame
// takes the largest size at which all of it is visible, in whole device
// pixels. On a phone or a tablet an on-screen pad sits under the frame
// (portrait) or beside it (landscape), never over the pen; a computer with a
// mouse and a keyboard gets it too once the player touches its screen.
//
// The pad's keys, and the phone's own keyboard behind its Keyboard key, reach
// the game as the key events a keyboard sends, dispatched on the window where
// SDL listens for them: a key-down with the key's code, a key-press with the
// character it types, a key-up. The game cannot tell them from a keyboard's.
'use strict';

(function () {
  var frameWidth = 1000, frameHeight = 992;
  var root = document.documentElement;
  var canvas = document.getElementById('canvas');
  var panel = document.getElementById('panel');
  var pad = document.getElementById('pad');
  var field = document.getElementById('typed');
  var fullScreenKey = document.getElementById('full-screen');
  var subtitles = document.getElementById('subtitles');
  var again = document.getElementById('again');

  // The pad's grid: 4 by 5 keys, or one row (the text field and Done) while
  // the phone's keyboard is up. A key is never smaller than 48 CSS pixels a
  // side, the least a finger hits reliably, nor larger than is comfortable.
  var columns = 4, keyRows = 5;
  var smallestKey = 48, widestKey = 110, tallestKey = 76, gap = 6, border = 8;
  function padExtent(count, key) { return count * key + (count - 1) * gap + 2 * border; }

  // The part of the page the player sees: the visual viewport leaves out the
  // browser's bars and the phone's keyboard.
  function visibleArea() {
    var view = window.visualViewport;
    if (view) return { left: view.offsetLeft, top: view.offsetTop, width: view.width, height: view.height };
    return { left: 0, top: 0, width: window.innerWidth, height: window.innerHeight };
  }

  function place(element, left, top, width, height) {
    element.style.left = left + 'px';
    element.style.top = top + 'px';
    element.style.width = width + 'px';
    element.style.height = height + 'px';
  }

  // The frame at the largest size that fits, placed and sized in whole device
  // pixels so that no frame pixel is smeared across two; the rest of the
  // screen is a black border. With the pad, the frame goes where it can be
  // larger, above the pad or to its left, and the two are centred together.
  function fit() {
    var area = visibleArea();
    var ratio = window.devicePixelRatio || 1;
    var device = function (css) { return Math.floor(css * ratio) / ratio; };
    var scaleFor = function (width, height) { return Math.max(0, Math.min(width / frameWidth, height / frameHeight)); };
    var withPad = root.classList.contains('touch');
    var rows = root.classList.contains('typing') ? 1 : keyRows;
    var under = scaleFor(area.width, area.height - (withPad ? padExtent(rows, smallestKey) : 0));
    var beside = withPad ? scaleFor(area.width - padExtent(columns, smallestKey), area.height) : 0;
    var scale = Math.max(under, beside);
    var width = Math.max(1, Math.floor(frameWidth * scale * ratio)) / ratio;
    var height = Math.max(1, Math.floor(frameHeight * scale * ratio)) / ratio;
    // The pad takes what the frame leaves, up to its largest size.
    var padWidth = 0, padHeight = 0;
    if (withPad && beside > under) {
      padWidth = device(Math.min(area.width - width, padExtent(columns, widestKey)));
      padHeight = device(Math.min(area.height, padExtent(rows, tallestKey)));
      var left = device(area.left + (area.width - width - padWidth) / 2);
      place(canvas, left, device(area.top + (area.height - height) / 2), width, height);
      place(pad, left + width, device(area.top + (area.height - padHeight) / 2), padWidth, padHeight);
    } else {
      if (withPad) {
        padWidth = device(Math.min(area.width, padExtent(columns, widestKey)));
        padHeight = device(Math.min(area.height - height, padExtent(rows, tallestKey)));
      }
      var top = device(area.top + (area.height - height - padHeight) / 2);
      place(canvas, device(area.left + (area.width - width) / 2), top, width, height);
      if (withPad) place(pad, device(area.left + (area.width - padWidth) / 2), top + height, padWidth, padHeight);
    }
    aroundFrame(canvas.getBoundingClientRect(), scale, area);
    if (withPad) fitLabels();
  }

  // The page's message is centred over the frame, loading or not, no wider
  // than the frame unless the frame is very small, and kept inside the
  // visible area (a long message may be taller than the frame);
  // the subtitles sit over the frame's lower band, their foot where the
  // game's question begins (100 frame pixels above its bottom edge), at least
  // 16 CSS pixels high and larger on a larger frame.
  function aroundFrame(frame, scale, area) {
    panel.style.maxWidth = Math.max(frame.width, Math.min(area.width, 300)) + 'px';
    var within = function (centre, extent, start, room) {
      return Math.max(start + extent / 2, Math.min(centre, start + room - extent / 2));
    };
    panel.style.left = within(frame.left + frame.width / 2, panel.offsetWidth, area.left, area.width) + 'px';
    panel.style.top = within(frame.top + frame.height / 2, panel.offsetHeight, area.top, area.height) + 'px';
    subtitles.style.left = (frame.left + frame.width / 2) + 'px';
    var questionTop = frame.top + frame.height * (frameHeight - 100) / frameHeight;
    subtitles.style.bottom = (window.innerHeight - questionTop) + 'px';
    subtitles.style.maxWidth = Math.max(0, frame.width - 8) + 'px';
    subtitles.style.fontSize = Math.max(16, Math.round(24 * scale)) + 'px';
  }

  // Every key's label inside its key: a label too wide or too tall for its
  // key (a small phone turned) is set smaller until it fits, its words
  // wrapped if need be. Every key is measured in one go (one layout for all)
  // and only one that overflows is measured again while it shrinks.
  function fitLabels() {
    var shown = Array.prototype.filter.call(pad.querySelectorAll('#keys button'), function (key) {
      key.style.fontSize = '';
      return !key.hidden;
    });
    var overflows = function (key) {
      var label = document.createRange();
      label.selectNodeContents(key);
      var room = key.getBoundingClientRect(), ink = label.getBoundingClientRect();
      return ink.width > room.width - 8 || ink.height > room.height - 8;
    };
    shown.filter(overflows).forEach(function (key) {
      var size = parseFloat(getComputedStyle(key).fontSize);
      while (size > 10) {
        size -= 1;
        key.style.fontSize = size + 'px';
        if (!overflows(key)) break;
      }
    });
  }

  // The key events of one key, as a keyboard sends them. `code` names the
  // key's place on the keyboard (SDL goes by it), `keyCode` its legacy number
  // (SDL's key name comes from it); the key-press carries the character.
  var keys = {
    Backspace: { code: 'Backspace', keyCode: 8 },
    Enter: { code: 'Enter', keyCode: 13 },
    F1: { code: 'F1', keyCode: 112 },
    F11: { code: 'F11', keyCode: 122 },
    y: { code: 'KeyY', keyCode: 89, text: 'y' },
    n: { code: 'KeyN', keyCode: 78, text: 'n' },
  };
  for (var digit = 0; digit <= 9; ++digit) {
    keys[digit] = { code: 'Digit' + digit, keyCode: 48 + digit, text: String(digit) };
  }

  // Legacy fields are set on the event itself: not every browser takes them
  // from the event's options.
  function dispatch(type, key, fields) {
    var event = new KeyboardEvent(type, { key: key, code: fields.code || '', repeat: Boolean(fields.repeat),
                                          bubbles: true, cancelable: true });
    Object.defineProperties(event, {
      keyCode: { value: fields.keyCode || 0 },
      which: { value: fields.keyCode || fields.charCode || 0 },
      charCode: { value: fields.charCode || 0 },
    });
    window.dispatchEvent(event);
  }
  function keyDown(name, repeat) {
    var key = keys[name];
    dispatch('keydown', name, { code: key.code, keyCode: key.keyCode, repeat: repeat });
    if (key.text) dispatch('keypress', key.text, { code: key.code, charCode: key.text.codePointAt(0), repeat: repeat });
  }
  function keyUp(name) {
    dispatch('keyup', name, { code: keys[name].code, keyCode: keys[name].keyCode });
  }
  function tap(name) {
    keyDown(name, false);
    keyUp(name);
  }
  // Text from an input method comes as characters alone, without keys.
  function typeText(text) {
    Array.from(text).forEach(function (character) {
      dispatch('keypress', character, { charCode: character.codePointAt(0) });
    });
  }

  // The pad types only into a running game; before it, a tap's click starts
  // the game (page.js), and after it the page's message is up.
  function playing() { return panel.hidden; }

  // A key types the moment it is touched, once; Delete held down repeats as
  // a held Backspace does (the game itself takes a held key once). Full
  // screen and Subtitles act on the tap's release, which browsers count as
  // the player's gesture: full screen is refused without one.
  var held = {};  // pointer id -> { button, name, repeat timer }
  function release(pointerId) {
    var hold = held[pointerId];
    if (!hold) return;
    delete held[pointerId];
    clearTimeout(hold.timer);
    clearInterval(hold.timer);
    hold.button.classList.remove('pressed');
    if (hold.name) keyUp(hold.name);
  }
  pad.addEventListener('pointerdown', function (event) {
    var button = event.target.closest('button');
    if (!button) return;
    event.preventDefault();  // the focus stays where it is (a tap must not take it from the text field)
    release(event.pointerId);
    button.classList.add('pressed');
    var hold = held[event.pointerId] = { button: button, name: null, timer: 0 };
    if (button.setPointerCapture) button.setPointerCapture(event.pointerId);
    var name = button.dataset.key;
    if (!name || button.dataset.on === 'click' || !playing()) return;
    button.dataset.pressedByPointer = 'yes';
    hold.name = name;
    keyDown(name, false);
    if (name === 'Backspace') {
      hold.timer = setTimeout(function () {
        hold.timer = setInterval(function () { keyDown(name, true); }, 50);
      }, 500);
    }
  });
  ['pointerup', 'pointercancel', 'lostpointercapture'].forEach(function (type) {
    pad.addEventListener(type, function (event) { release(event.pointerId); });
  });
  pad.addEventListener('contextmenu', function (event) { event.preventDefault(); });
  pad.addEventListener('click', function (event) {
    var button = event.target.closest('button[data-key]');
    if (!button) return;
    if (!playing()) {
      // Over the page's message, Enter plays again, as its button does.
      if (button.dataset.key === 'Enter' && !again.hidden) again.click();
      return;
    }
    // A key already typed by its touch is not typed again by the click that
    // follows; a click alone (a screen reader, a keyboard) types it.
    if (button.dataset.pressedByPointer) {
      delete button.dataset.pressedByPointer;
      return;
    }
    tap(button.dataset.key);
  });

  // The phone's own keyboard, for what the pad lacks: letters, the digits of
  // other scripts. It types into a real text field, which keeps one space
  // before its caret, so that the keyboard's Delete always has something to
  // delete and reports it. Whatever the field gains is typed to the game, and
  // whatever it loses is deleted there with Backspace; while an input method
  // composes a word, the game follows the composition as it changes. Keys
  // that type no text (Enter, Backspace, the arrows) go on to the game as
  // they are, and the field keeps its text.
  var resting = ' ';
  var sent = resting;  // the field's text as the game has it
  var composing = false;
  function rest() {
    field.value = sent = resting;
    field.setSelectionRange(resting.length, resting.length);
  }
  function follow() {
    var before = Array.from(sent), after = Array.from(field.value);
    var same = 0;
    while (same < before.length && same < after.length && before[same] === after[same]) ++same;
    for (var i = same; i < before.length; ++i) tap('Backspace');
    typeText(after.slice(same).join(''));
    sent = field.value;
    if (!composing) rest();
  }
  field.addEventListener('compositionstart', function () { composing = true; });
  field.addEventListener('compositionend', function () {
    composing = false;
    follow();
  });
  field.addEventListener('input', follow);
  field.addEventListener('keydown', function (event) {
    // An input method's keys (Android reports them as 229) and keys that type
    // a character reach the game through the field's text instead.
    var types = event.key && Array.from(event.key).length === 1 && !event.ctrlKey && !event.metaKey;
    if (event.isComposing || event.keyCode === 229 || types) {
      event.stopPropagation();
      return;
    }
    if (event.key !== 'Tab') event.preventDefault();
  });
  field.addEventListener('keypress', function (event) { event.stopPropagation(); });

  // The phone may put its keyboard away itself (a back gesture, a tap
  // elsewhere) without the field losing its focus: once the visible area has
  // shrunk for the keyboard and grows back, typing is over and the pad returns.
  var typingView = null;  // the visible height as typing began, and whether the keyboard took from it since
  function startTyping() {
    root.classList.add('typing');
    fit();
    rest();
    field.focus();
    typingView = { height: visibleArea().height, shrunk: false };
  }
  function keyboardPutAway() {
    if (!typingView) return;
    var height = visibleArea().height;
    if (height < typingView.height - 100) typingView.shrunk = true;
    else if (typingView.shrunk && height >= typingView.height - 50) field.blur();
  }
  function stopTyping() {
    typingView = null;
    root.classList.remove('typing');
    fit();
  }
  document.getElementById('raise-keyboard').addEventListener('click', function () {
    if (playing()) startTyping();
  });
  document.getElementById('typing-done').addEventListener('click', function () { field.blur(); });
  field.addEventListener('blur', stopTyping);
  // A touch elsewhere (the frame, the border) while typing ends the typing,
  // as it would on any page; the game's canvas keeps such a touch from
  // taking the focus itself.
  window.addEventListener('pointerdown', function (event) {
    if (root.classList.contains('typing') && !event.target.closest('#typing')) field.blur();
  }, true);

  // The pad is shown on a touch screen: at once where touch is the main
  // pointer, otherwise from the player's first touch on.
  function showPad() {
    if (root.classList.contains('touch')) return;
    root.classList.add('touch');
    fit();
  }
  // Where touch is the main pointer the pad is there from the start, placed
  // with the frame by the fit() at the end.
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) root.classList.add('touch');
  window.addEventListener('pointerdown', function (event) {
    if (event.pointerType === 'touch') showPad();
  }, true);
  window.addEventListener('touchstart', showPad, { capture: true, passive: true });
  if (!document.fullscreenEnabled) {
    fullScreenKey.hidden = true;
    root.classList.add('no-full-screen');
  }
  // A pinch on Safari, which does not honour touch-action there.
  document.addEventListener('gesturestart', function (event) { event.preventDefault(); });

  // The pad's keys in the game's own font, from the game's data once the
  // game has shown its first frame (page.js notes each frame's moment in
  // data-play); until then the page's font.
  var fontTaken = false;
  new MutationObserver(function () {
    if (fontTaken || !root.dataset.play || typeof FS === 'undefined') return;
    fontTaken = true;
    if (!window.FontFace || !document.fonts) return;
    try {
      new FontFace('Brimvale', FS.readFile('/assets/Minecraft.ttf')).load()
        .then(function (font) {
          document.fonts.add(font);
          fit();  // the labels' widths in the new font
        }, function () {});
    } catch (e) {
      // The page's font stays.
    }
  }).observe(root, { attributeFilter: ['data-play'] });

  window.addEventListener('resize', fit);
  // The message changes its size with its text, and shows from hidden.
  if (window.ResizeObserver) new ResizeObserver(function () { fit(); }).observe(panel);
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', fit);
    window.visualViewport.addEventListener('resize', keyboardPutAway);
    window.visualViewport.addEventListener('scroll', fit);
  }
  // A page moved to a screen of another pixel density, or zoomed.
  if (window.matchMedia) {
    var watchDensity = function () {
      window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)')
        .addEventListener('change', function () { fit(); watchDensity(); }, { once: true });
    };
    watchDensity();
  }
  fit();
  root.classList.add('placed');
})();
