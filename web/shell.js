// The page around the game: the loading bar, the click that starts it (browsers give sound
// and the pointer only after a gesture), the player's files kept in the browser's storage, and
// a plain word when the browser cannot run it.
'use strict';

(function () {
  const cover = document.getElementById('cover');
  const bar = document.querySelector('#bar > div');
  const message = document.getElementById('message');
  const start = document.getElementById('start');
  const canvas = document.getElementById('canvas');
  // The player's preferences, options and checkpoint live under the home folder.
  const home = '/home/web_user';

  function say(text) { message.textContent = text; }
  function fail(text) {
    say(text);
    document.getElementById('bar').classList.add('hidden');
    start.classList.add('hidden');
    cover.classList.remove('hidden');
  }

  if (!document.createElement('canvas').getContext('webgl2')) {
    fail('This game needs WebGL 2, which this browser does not offer (or has turned off). ' +
         'Try a recent Chrome, Firefox, Edge or Safari, with hardware acceleration on.');
    return;
  }

  // What the page's address may ask of the game: a trace of its events on the console (the
  // browser test reads it) and a scene to start at, by name only. Nothing else from the
  // address reaches the program's command line.
  const args = [];
  const query = new URLSearchParams(location.search);
  if (query.has('trace')) args.push('--trace', '-');
  const scene = query.get('scene');
  if (scene && /^[A-Za-z0-9_]{1,64}$/.test(scene)) args.push('--scene', scene);

  let loaded = 0, total = 0;
  function syncFiles(populate) {
    return new Promise((resolve) => {
      FS.syncfs(populate, (error) => {
        if (error) console.warn('drubos-hotel: the browser storage did not sync: ' + error);
        resolve();
      });
    });
  }

  window.Module = {
    canvas: canvas,
    arguments: args,
    noInitialRun: true,
    preRun: [function () {
      // IndexedDB behind the home folder: read back before the game starts.
      FS.mkdirTree(home);
      FS.mount(IDBFS, {}, home);
      Module.addRunDependency('storage');
      syncFiles(true).then(() => Module.removeRunDependency('storage'));
    }],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: function (text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) {
        loaded = +m[1];
        total = +m[2];
        bar.style.width = (total ? 100 * loaded / total : 0) + '%';
        say('Loading… ' + Math.round(loaded / 1048576 * 10) / 10 + ' of ' +
            Math.round(total / 1048576 * 10) / 10 + ' MB');
      }
    },
    onRuntimeInitialized: function () {
      bar.style.width = '100%';
      say('');
      start.style.display = 'block';
      start.focus();
    },
    onAbort: function (what) { fail('The game stopped: ' + what + '. Reload the page to try again.'); },
    // Called when the program has really ended (not when its main first hands the page its
    // turn).
    onExit: function (status) {
      fail(status === 0 ? 'Thank you for playing. Reload the page to play again.'
                        : 'The game stopped (' + status + '). Reload the page to try again.');
    },
  };

  // The game asks for the pointer when play begins. The browser gives it back on Escape
  // without telling the game: that Escape reaches the game as a key, so it pauses as it would
  // on the desktop. A release the game asked for itself (a menu) is not a key.
  let releasing = false;
  const exitPointerLock = document.exitPointerLock.bind(document);
  document.exitPointerLock = function () {
    // Only a release that happens brings an event; one asked for while free brings none.
    releasing = !!document.pointerLockElement;
    exitPointerLock();
  };
  document.addEventListener('pointerlockchange', function () {
    if (document.pointerLockElement) return;
    if (releasing) { releasing = false; return; }
    for (const type of ['keydown', 'keyup'])
      window.dispatchEvent(new KeyboardEvent(type, { key: 'Escape', code: 'Escape', keyCode: 27,
                                                    which: 27, bubbles: true }));
  });

  start.addEventListener('click', function () {
    cover.classList.add('hidden');
    canvas.focus();
    Module.callMain(args);
  });

  const script = document.createElement('script');
  script.src = 'drubos-hotel.js';
  script.async = true;
  script.onerror = () => fail('The game could not be downloaded. Check the connection and reload.');
  document.body.appendChild(script);
})();
