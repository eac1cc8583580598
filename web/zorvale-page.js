// Starts the game in the page: loads the save folder from IndexedDB before the program runs, flushes it
// after each committed save, unlocks audio on the first touch, keeps the page still under a finger, and
// reports frame times for the browser test.
"use strict";

(function () {
  var SAVE_DIR = "/saves";
  var canvas = document.getElementById("canvas");
  var status = document.getElementById("status");

  function showNotice(text) {
    document.getElementById("notice-text").textContent = text;
    document.getElementById("notice").style.display = "block";
  }
  document.getElementById("notice-close").addEventListener("click", function () {
    document.getElementById("notice").style.display = "none";
  });

  // A phone's browser must not scroll, zoom or open menus over the game.
  function block(e) { e.preventDefault(); }
  document.addEventListener("contextmenu", block);
  document.addEventListener("dblclick", block);
  document.addEventListener("gesturestart", block);
  document.addEventListener("touchmove", block, { passive: false });
  document.addEventListener("touchstart", function (e) { if (e.touches.length > 1) e.preventDefault(); }, { passive: false });

  // Browsers keep audio suspended until the player touches the page; every touch retries until it runs.
  function unlockAudio() {
    var sdl = Module.SDL2;
    var ctx = sdl && sdl.audioContext;
    if (ctx && ctx.state !== "running") ctx.resume();
  }
  ["pointerdown", "touchend", "mousedown", "keydown"].forEach(function (type) {
    document.addEventListener(type, unlockAudio, true);
  });

  var storage = { persistent: false, message: "the save folder is not loaded yet" };
  var flushing = false, again = false, waiters = [];

  function flushed() {
    if (flushing || again) return;
    var w = waiters; waiters = [];
    w.forEach(function (resolve) { resolve(storage); });
  }

  // Overlapping requests become one more pass after the running one: the folder on IndexedDB always ends
  // with the newest commit.
  function flush() {
    if (!storage.persistent) return;
    if (flushing) { again = true; return; }
    flushing = true;
    FS.syncfs(false, function (err) {
      flushing = false;
      if (err) {
        storage.lastError = String(err && (err.message || err.name || err));
        console.error("zorvale: saves could not be written to the browser's storage:", storage.lastError);
        showNotice("Your progress could not be stored by this browser (storage full or blocked). " +
                   "You can play on; free some space or leave private mode to keep it.");
      }
      if (again) { again = false; flush(); } else flushed();
    });
  }

  function mountSaves() {
    FS.mkdir(SAVE_DIR);
    addRunDependency("zorvale-saves");
    var done = false;
    function finish(persistent, message) {
      if (done) return;
      done = true;
      storage.persistent = persistent;
      storage.message = message;
      if (!persistent) {
        console.warn("zorvale: " + message);
        showNotice("This browser does not let Zorvale keep your progress (" + message + "). " +
                   "You can play, but nothing is kept when the tab closes.");
      }
      removeRunDependency("zorvale-saves");
    }
    try {
      if (!window.indexedDB) throw new Error("no IndexedDB");
      FS.mount(IDBFS, {}, SAVE_DIR);
    } catch (e) {
      finish(false, "storage is not available: " + (e && e.message || e));
      return;
    }
    FS.syncfs(true, function (err) {
      if (!err) { finish(true, ""); return; }
      // The folder stays in memory: the game runs, and its saves last as long as the tab.
      try { FS.unmount(SAVE_DIR); FS.mkdir(SAVE_DIR); } catch (e) { /* already plain memory */ }
      finish(false, "storage was refused: " + (err && (err.message || err.name) || err));
    });
  }

  // times: when each of the last frames ended; busy: milliseconds spent inside each of them.
  var frames = { count: 0, first: 0, times: [], busy: [], started: 0 };

  window.Module = {
    canvas: canvas,
    arguments: ["--save-dir", SAVE_DIR],
    preRun: [mountSaves],
    zorvaleStorage: storage,
    zorvaleFlush: flush,
    // Resolves once every requested flush has reached IndexedDB.
    zorvaleFlushed: function () {
      return new Promise(function (resolve) { waiters.push(resolve); flushed(); });
    },
    zorvaleFrames: frames,
    preMainLoop: function () { frames.started = performance.now(); },
    postMainLoop: function () {
      var now = performance.now();
      if (frames.count === 0) { frames.first = now; status.style.display = "none"; }
      frames.count++;
      frames.times.push(now);
      frames.busy.push(now - frames.started);
      if (frames.times.length > 600) { frames.times.splice(0, 300); frames.busy.splice(0, 300); }
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) {
      if (frames.count === 0) status.textContent = text ? text.replace(/\(.*\)/, "") : "Starting…";
    },
    onAbort: function (what) {
      status.style.display = "block";
      status.textContent = "Zorvale stopped: " + what;
    }
  };

  // A tab being hidden may be closed next: write what is pending.
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") flush();
  });
})();
