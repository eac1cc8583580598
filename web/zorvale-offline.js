// Registers the offline worker (sw.js) once the game's own downloads are done, so its copy of the build
// comes from the browser's cache instead of competing with the first start for the network.
"use strict";

(function () {
  if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
  var registered = false;
  function register() {
    if (registered) return;
    registered = true;
    navigator.serviceWorker.register("sw.js").catch(function (e) {
      console.warn("zorvale: offline play is not available:", e && e.message || e);
    });
  }
  function downloaded() {
    var names = performance.getEntriesByType("resource").map(function (r) { return r.name; });
    return [".wasm", ".data"].every(function (ext) {
      return names.some(function (n) { return n.split("?")[0].endsWith(ext); });
    });
  }
  var started = Date.now();
  (function wait() {
    if (downloaded() || Date.now() - started > 30000) register(); else setTimeout(wait, 250);
  })();
})();
