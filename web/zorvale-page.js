// Starts the game in the page: downloads the program and its data at once behind a loading screen with
// real progress, keeps one tab on the save, loads the save folder from IndexedDB before the program runs
// and flushes it after each committed save, tells the player plainly when progress will not be kept,
// pauses game and sound while the tab is hidden, and reports frame times for the browser test.
"use strict";

(function () {
  var SAVE_DIR = "/saves";
  var LOCK_NAME = "zorvale-saves";
  var canvas = document.getElementById("canvas");

  // What the page did, for the browser test and for a maintainer at the console.
  var page = { hidden: false, pausedLoop: false, audioBeforeHide: "", flushRequests: 0, notices: [],
               otherTab: false, downloads: { wasm: { received: 0, total: 0 }, data: { received: 0, total: 0 } } };

  // ---- The loading screen -------------------------------------------------------------------------

  var loading = document.getElementById("loading");
  var loadFill = document.getElementById("load-fill");
  var loadShade = document.getElementById("load-shade");
  var loadText = document.getElementById("load-text");
  var BAR_WIDTH = 448;
  var failed = false;

  function showProgress() {
    if (failed) return;
    var d = page.downloads, received = d.wasm.received + d.data.received, total = d.wasm.total + d.data.total;
    // Until both sizes are known the bar stays where it is rather than jumping back later.
    if (!d.wasm.total || !d.data.total) return;
    var fraction = Math.min(1, received / total);
    var percent = Math.floor(fraction * 100);
    loadFill.setAttribute("width", String(BAR_WIDTH * fraction));
    loadShade.setAttribute("width", String(BAR_WIDTH * fraction));
    loading.setAttribute("aria-valuenow", String(percent));
    loadText.textContent = received < total ? "Loading… " + percent + "%" : page.otherTab ? "Waiting…" : "Starting…";
  }

  // The player reads plain words; what went wrong in detail goes to the console.
  function stopLoading(words, detail) {
    console.error("zorvale: " + detail);
    failed = true;
    loading.style.display = "block";
    loadText.textContent = words;
  }

  // ---- Notices about saves --------------------------------------------------------------------------

  var NOTICES = {
    unsaved: { title: "Progress can't be saved",
               text: "This browser window doesn't let Zorvale keep your progress: it will be gone when you " +
                     "reload or close the page. You can play on. To keep your progress, open Zorvale in a " +
                     "normal (not private) window and allow this site to store data." },
    evictable: { title: "Your progress may be cleared",
                 text: "This browser may clear Zorvale's progress to free space, and a private window forgets it " +
                       "when it closes. You can play on. To keep your progress safe, add Zorvale to your home " +
                       "screen and play in a normal window." },
    full: { title: "No room to save",
            text: "Your device has no space left for Zorvale's saves, so your latest progress isn't kept. " +
                  "You can play on; free some space to keep it." },
    failed: { title: "Progress not saved",
              text: "This browser stopped saving Zorvale's progress, so what you do now may be gone when you " +
                    "reload. You can play on." }
  };
  // A notice that stays true from visit to visit is shown on the first one only.
  var REMEMBERED = { evictable: "zorvale.told.evictable" };
  var noticeCover = document.getElementById("notice");
  var told = {}, queued = [];

  function remembered(kind) {
    try { return REMEMBERED[kind] && window.localStorage.getItem(REMEMBERED[kind]) === "1"; } catch (e) { return false; }
  }

  function tell(kind) {
    if (told[kind] || remembered(kind)) return;
    told[kind] = true;
    try { if (REMEMBERED[kind]) window.localStorage.setItem(REMEMBERED[kind], "1"); } catch (e) { /* once a visit */ }
    if (noticeCover.classList.contains("shown")) queued.push(kind); else display(kind);
  }
  function display(kind) {
    page.notices.push(kind);
    document.getElementById("notice-title").textContent = NOTICES[kind].title;
    document.getElementById("notice-text").textContent = NOTICES[kind].text;
    noticeCover.classList.add("shown");
  }
  // One notice at a time: the next comes when the player has closed this one.
  document.getElementById("notice-close").addEventListener("click", function () {
    noticeCover.classList.remove("shown");
    var next = queued.shift();
    if (next) display(next);
  });

  // ---- The page stays still under a finger -------------------------------------------------------------

  function block(e) { if (!e.target.closest || !e.target.closest("button")) e.preventDefault(); }
  document.addEventListener("contextmenu", block);
  document.addEventListener("dblclick", block);
  document.addEventListener("gesturestart", block);
  document.addEventListener("touchmove", function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener("touchstart", function (e) { if (e.touches.length > 1) e.preventDefault(); }, { passive: false });

  // ---- Sound: unlocked by the first touch, silent while the tab is hidden ------------------------------

  function audioContext() {
    var sdl = window.Module && Module.SDL2;
    return sdl && sdl.audioContext;
  }
  // Browsers keep audio suspended until the player touches the page; every touch retries until it runs.
  function unlockAudio() {
    var ctx = audioContext();
    if (ctx && ctx.state !== "running" && !page.hidden) ctx.resume();
  }
  ["pointerdown", "touchend", "mousedown", "keydown"].forEach(function (type) {
    document.addEventListener(type, unlockAudio, true);
  });

  // ---- Saves on IndexedDB ---------------------------------------------------------------------------

  var storage = { persistent: false, persisted: null, message: "the save folder is not loaded yet" };
  var flushing = false, again = false, waiters = [];

  function flushed() {
    if (flushing || again) return;
    var w = waiters; waiters = [];
    w.forEach(function (resolve) { resolve(storage); });
  }

  function isQuotaError(err) {
    var text = String(err && (err.name || err.message) || err);
    return /quota/i.test(text) || (err && err.code === 22);
  }

  // Overlapping requests become one more pass after the running one: the folder on IndexedDB always ends
  // with the newest commit.
  function flush() {
    page.flushRequests++;
    if (!storage.persistent) return;
    if (flushing) { again = true; return; }
    flushing = true;
    FS.syncfs(false, function (err) {
      flushing = false;
      if (err) {
        storage.lastError = String(err && (err.message || err.name || err));
        console.error("zorvale: saves could not be written to the browser's storage:", storage.lastError);
        tell(isQuotaError(err) ? "full" : "failed");
      }
      if (again) { again = false; flush(); } else flushed();
    });
  }

  // Best-effort storage may be evicted under pressure; persistent storage is kept until the player clears it.
  function askToPersist() {
    if (!navigator.storage || !navigator.storage.persist) {
      storage.persisted = false;
      console.warn("zorvale: this page cannot ask for persistent storage (not a secure page, or an old browser)");
      tell("evictable");
      return;
    }
    navigator.storage.persisted().then(function (already) {
      return already || navigator.storage.persist();
    }).then(function (granted) {
      storage.persisted = granted;
      if (!granted) {
        console.warn("zorvale: the browser did not grant persistent storage; saves may be evicted");
        tell("evictable");
      }
      return navigator.storage.estimate ? navigator.storage.estimate() : null;
    }).then(function (estimate) {
      // Less room than a few saves need: the next write would fail.
      if (estimate && estimate.quota && estimate.quota - estimate.usage < 512 * 1024) {
        console.warn("zorvale: storage nearly full: " + estimate.usage + " of " + estimate.quota + " bytes used");
        tell("full");
      }
    }).catch(function (e) {
      storage.persisted = false;
      console.warn("zorvale: asking for persistent storage failed:", e);
      tell("evictable");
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
      if (persistent) {
        askToPersist();
      } else {
        console.warn("zorvale: saves are kept only in this page's memory: " + message);
        tell("unsaved");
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
      // The folder stays in memory: the game runs, and its saves last as long as the page.
      try { FS.unmount(SAVE_DIR); FS.mkdir(SAVE_DIR); } catch (e) { /* already plain memory */ }
      finish(false, "storage was refused: " + (err && (err.message || err.name) || err));
    });
  }

  // ---- One tab on the save ----------------------------------------------------------------------------

  var otherTabCover = document.getElementById("other-tab");
  function otherTabOpen(open) {
    page.otherTab = open;
    otherTabCover.classList.toggle("shown", open);
    showProgress();
  }

  // Resolves once this tab holds the save, which it then keeps until the page goes. A second tab waits,
  // says why, and starts by itself when the first one closes.
  function holdTheSave() {
    return new Promise(function (resolve) {
      if (navigator.locks && navigator.locks.request) {
        var hold = function (lock) {
          if (!lock) return undefined;
          otherTabOpen(false);
          resolve();
          return new Promise(function () {});
        };
        navigator.locks.request(LOCK_NAME, { ifAvailable: true }, function (lock) {
          if (lock) return hold(lock);
          otherTabOpen(true);
          navigator.locks.request(LOCK_NAME, hold);
          return undefined;
        });
        return;
      }
      // Pages that are not secure (plain HTTP on a home network) have no Web Locks: the tabs ask each other.
      if (!window.BroadcastChannel) {
        console.warn("zorvale: this browser cannot tell whether another tab has the game open");
        resolve();
        return;
      }
      var channel = new BroadcastChannel(LOCK_NAME), holding = false, answered = false, timer = 0;
      channel.onmessage = function (e) {
        if (e.data === "who-plays") { if (holding) channel.postMessage("playing"); }
        else if (e.data === "playing" && !holding) { answered = true; otherTabOpen(true); }
        else if (e.data === "closed" && !holding) ask();
      };
      function ask() {
        answered = false;
        clearTimeout(timer);
        channel.postMessage("who-plays");
        timer = setTimeout(function () {
          if (answered) return;
          holding = true;
          otherTabOpen(false);
          resolve();
        }, 300);
      }
      window.addEventListener("pagehide", function () { if (holding) channel.postMessage("closed"); });
      ask();
    });
  }

  // ---- Downloads, started as the page opens --------------------------------------------------------------

  // The response handed on counts the bytes as they pass; the sizes come from the page (the build writes
  // them in), else from the server when it sends the file as it is.
  function download(id, key) {
    var link = document.getElementById(id);
    var url = link.href, declared = parseInt(link.getAttribute("data-bytes"), 10);
    var entry = page.downloads[key];
    return fetch(url, { credentials: "same-origin" }).then(function (response) {
      if (!response.ok) throw new Error(url + ": HTTP " + response.status);
      var length = parseInt(response.headers.get("Content-Length"), 10);
      entry.total = declared > 0 ? declared : (!response.headers.get("Content-Encoding") && length > 0 ? length : 0);
      var type = key === "wasm" ? "application/wasm" : "application/octet-stream";
      if (!response.body || !window.ReadableStream) return response;
      var reader = response.body.getReader();
      var counted = new ReadableStream({
        pull: function (controller) {
          return reader.read().then(function (chunk) {
            if (chunk.done) {
              // A size that was wrong (an older page with a newer file) ends the bar at full.
              entry.total = entry.received;
              showProgress();
              controller.close();
              return;
            }
            entry.received += chunk.value.byteLength;
            showProgress();
            controller.enqueue(chunk.value);
          });
        }
      });
      return new Response(counted, { headers: { "Content-Type": type } });
    });
  }

  // The program compiles while it streams in; the data is read whole (the program mounts it at /assets).
  var program = download("zorvale-wasm", "wasm").then(function (response) {
    if (WebAssembly.compileStreaming) return WebAssembly.compileStreaming(response);
    return response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
  });
  var data = download("zorvale-data", "data").then(function (response) { return response.arrayBuffer(); });
  var preloadedData = null;

  // times: when each of the last frames ended; busy: milliseconds spent inside each of them.
  var frames = { count: 0, first: 0, times: [], busy: [], started: 0 };

  window.Module = {
    canvas: canvas,
    arguments: ["--save-dir", SAVE_DIR],
    preRun: [mountSaves],
    zorvaleStorage: storage,
    zorvalePage: page,
    zorvaleFlush: flush,
    // Resolves once every requested flush has reached IndexedDB.
    zorvaleFlushed: function () {
      return new Promise(function (resolve) { waiters.push(resolve); flushed(); });
    },
    zorvaleFrames: frames,
    instantiateWasm: function (imports, receive) {
      program.then(function (compiled) {
        return WebAssembly.instantiate(compiled, imports).then(function (instance) { receive(instance, compiled); });
      }).catch(function (e) {
        stopLoading("Zorvale couldn't start in this browser. Reload the page to try again.",
                    "the program could not be started: " + (e && e.message || e));
      });
      return {};
    },
    // The data package asks here before it downloads the file itself.
    getPreloadedPackage: function () {
      var bytes = preloadedData;
      preloadedData = null;
      return bytes;
    },
    preMainLoop: function () { frames.started = performance.now(); },
    postMainLoop: function () {
      var now = performance.now();
      if (frames.count === 0) {
        frames.first = now;
        loading.style.display = "none";
        // Started behind another tab: the hidden page stays paused until it is looked at.
        if (document.visibilityState === "hidden") hidden();
      }
      frames.count++;
      frames.times.push(now);
      frames.busy.push(now - frames.started);
      if (frames.times.length > 600) { frames.times.splice(0, 300); frames.busy.splice(0, 300); }
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onAbort: function (what) {
      stopLoading("Zorvale stopped. Reload the page to try again.", "the program stopped: " + what);
    }
  };

  function fetchFailed(e) {
    stopLoading("Zorvale couldn't download. Check your connection, then reload the page.",
                "download failed: " + (e && e.message || e));
  }
  program.catch(fetchFailed);
  data.catch(fetchFailed);

  Promise.all([data, holdTheSave()]).then(function (results) {
    preloadedData = results[0];
    var script = document.createElement("script");
    script.src = document.getElementById("zorvale-js").href;
    script.onerror = function () { fetchFailed(new Error(script.src + " did not load")); };
    document.body.appendChild(script);
  }, function () { /* told above */ });

  // ---- A hidden tab: the game and its sound pause, and what is pending is written ----------------------

  function hidden() {
    flush();
    if (page.hidden) return;
    page.hidden = true;
    var ctx = audioContext();
    page.audioBeforeHide = ctx ? ctx.state : "";
    if (ctx && ctx.state === "running") ctx.suspend();
    if (frames.count > 0 && Module.pauseMainLoop) { Module.pauseMainLoop(); page.pausedLoop = true; }
  }

  function shown() {
    if (!page.hidden) return;
    page.hidden = false;
    var ctx = audioContext();
    if (ctx && page.audioBeforeHide === "running") ctx.resume();
    if (page.pausedLoop) { page.pausedLoop = false; Module.resumeMainLoop(); }
  }

  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") hidden(); else shown();
  });
  // A page being left (or put in the back-forward cache) may never run again: write what is pending.
  window.addEventListener("pagehide", function () { flush(); });
  window.addEventListener("pageshow", function (e) { if (e.persisted && document.visibilityState !== "hidden") shown(); });
})();
