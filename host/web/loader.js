// The page's side of the web host: fetches the asset pack into the program's
// file system (the first part before the game starts, the rest in the
// background), shows the progress, passes the page's query as arguments
// (?lang=zh&seed=3 becomes --lang zh --seed 3) and wakes the sound on the
// first touch or key, as browsers require.
"use strict";

(function () {
  var statusEl = document.getElementById("status");
  var barEl = document.querySelector("#bar > div");
  var loadingEl = document.getElementById("loading");
  var messageEl = document.getElementById("message");
  var started = performance.now();

  var args = [];
  new URLSearchParams(location.search).forEach(function (value, key) {
    args.push("--" + key);
    if (value !== "") args.push(value);
  });

  var assets = {
    firstReady: false, complete: false, failed: [],
    total: 0, loaded: 0, files: 0, filesLoaded: 0,
    firstBytes: 0, firstMs: 0, completeMs: 0
  };

  function showProgress() {
    var pct = assets.total ? Math.floor(100 * assets.loaded / assets.total) : 0;
    barEl.style.width = pct + "%";
    statusEl.textContent = assets.complete ? "Loaded" : "Loading " + pct + "%";
  }

  function put(path, bytes) {
    var slash = path.lastIndexOf("/");
    if (slash > 0) FS.mkdirTree("/assets/" + path.substring(0, slash));
    FS.writeFile("/assets/" + path, new Uint8Array(bytes));
  }

  function fetchFile(entry) {
    return fetch("assets/" + entry.path).then(function (r) {
      if (!r.ok) throw new Error(r.status + " " + r.statusText);
      return r.arrayBuffer();
    }).then(function (bytes) {
      put(entry.path, bytes);
      assets.loaded += entry.size;
      assets.filesLoaded++;
      showProgress();
    }).catch(function (e) {
      // The game logs the missing file and goes on without it.
      assets.failed.push(entry.path);
      console.warn("Assets: " + entry.path + ": " + e.message);
    });
  }

  // Fetches the entries, a few at a time.
  function fetchAll(entries, parallel) {
    var next = 0;
    function worker() {
      if (next >= entries.length) return Promise.resolve();
      return fetchFile(entries[next++]).then(worker);
    }
    var workers = [];
    for (var i = 0; i < parallel; i++) workers.push(worker());
    return Promise.all(workers);
  }

  var Module = {
    canvas: document.getElementById("canvas"),
    arguments: args,
    webAssets: assets,
    print: function (t) { console.log(t); },
    printErr: function (t) { console.log(t); },
    preRun: [function () {
      Module.addRunDependency("first-assets");
      fetch("assets/manifest.json").then(function (r) { return r.json(); }).then(function (manifest) {
        var first = manifest.files.filter(function (f) { return f.first; });
        var rest = manifest.files.filter(function (f) { return !f.first; });
        assets.files = manifest.files.length;
        manifest.files.forEach(function (f) { assets.total += f.size; });
        first.forEach(function (f) { assets.firstBytes += f.size; });
        showProgress();
        return fetchAll(first, 6).then(function () {
          assets.firstReady = true;
          assets.firstMs = performance.now() - started;
          Module.removeRunDependency("first-assets");
          return fetchAll(rest, 6);
        });
      }).catch(function (e) {
        console.warn("Assets: no manifest: " + e.message);
        assets.firstReady = true;
        Module.removeRunDependency("first-assets");
      }).then(function () {
        assets.complete = true;
        assets.completeMs = performance.now() - started;
        showProgress();
        setTimeout(function () { loadingEl.style.display = "none"; }, 600);
      });
    }],
    onFirstFrame: function () {
      Module.firstFrameMs = performance.now() - started;
    },
    onGameEnded: function () {
      messageEl.textContent = "The game has ended. Reload the page to play again.";
      messageEl.style.display = "block";
    }
  };
  window.Module = Module;

  // Browsers start sound only after the player has touched the page.
  function wakeSound() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === "suspended") sdl.audioContext.resume();
  }
  ["pointerdown", "touchstart", "keydown"].forEach(function (type) {
    window.addEventListener(type, wakeSound, true);
  });
  // A reload, a closed tab or another tab in front: the game saves at once
  // (no more animation frames may come).
  function hidden() {
    if (document.visibilityState === "hidden") {
      if (Module._web_page_hidden) Module._web_page_hidden();
    } else if (Module._web_page_shown) {
      Module._web_page_shown();
    }
  }
  window.addEventListener("visibilitychange", hidden);
  window.addEventListener("pagehide", function () { if (Module._web_page_hidden) Module._web_page_hidden(); });

  // Keys reach the game without the canvas having to be clicked first.
  window.addEventListener("load", function () { Module.canvas.focus(); });
})();
