// velorine-page.js — starts the game in the page: mounts the writable folder on IndexedDB and
// loads it, reads the page's options (?script=URL runs a host script on the virtual clock at the
// headless size, as the desktop's headless run does; &seed=N fixes the random seed; &size=WxH the
// canvas pixels; &date=YYYY-MM-DD the calendar day the game sees), then loads the module. The module flushes the folder after each frame that
// wrote to it.
(function () {
  'use strict';
  var WRITABLE = '/persistent/';
  var params = new URLSearchParams(window.location.search);
  var status = document.getElementById('status');
  var canvas = document.getElementById('canvas');
  var dirty = false, flushing = false;
  var opened = performance.now(), firstFrame = null, frameMs = [];

  function show(text) { status.textContent = text; status.style.display = text ? '' : 'none'; }

  function flush() {
    if (!dirty || flushing) return;
    dirty = false;
    flushing = true;
    Module.FS.syncfs(false, function (error) {
      flushing = false;
      if (error) console.error('velorine: the saved files could not be stored', error);
      Module.velorineFlushes = (Module.velorineFlushes || 0) + 1;
      if (dirty) flush();
    });
  }

  function watchWrites(FS) {
    // Every file written, renamed or removed under the writable folder marks it for the next
    // flush. The file system's own calls are wrapped: its change hooks exist only in debug builds.
    var inside = function (path) { return typeof path === 'string' && path.indexOf(WRITABLE) === 0; };
    var wrap = function (name, changes) {
      var original = FS[name];
      FS[name] = function () {
        if (changes.apply(null, arguments)) dirty = true;
        return original.apply(FS, arguments);
      };
    };
    wrap('close', function (stream) { return (stream.flags & 3) !== 0 && inside(stream.path); });
    wrap('rename', function (from, to) { return inside(from) || inside(to); });
    wrap('unlink', inside);
    wrap('rmdir', inside);
    wrap('mkdir', inside);
  }

  var args = ['--assets', '/assets/', '--writable', WRITABLE];
  var scriptUrl = params.get('script');
  if (scriptUrl) args.push('--headless', '--script', '/tmp/script.txt', '--screenshot-dir', '/tmp/shots/');
  if (params.get('seed')) args.push('--seed', params.get('seed'));
  if (params.get('size')) args.push('--size', params.get('size'));
  if (scriptUrl || params.get('size')) canvas.style.aspectRatio = 'auto';

  var Module = window.Module = {
    canvas: canvas,
    arguments: args,
    noInitialRun: true,
    velorineFlushStorage: flush,
    velorineFlushBusy: function () { return dirty || flushing; },
    // Each frame's main-thread time; the first one is the first picture.
    velorineFrame: function (ms) {
      if (firstFrame === null) firstFrame = performance.now() - opened;
      frameMs.push(ms);
    },
    velorineFigures: function () {
      var sorted = frameMs.slice().sort(function (a, b) { return a - b; });
      var at = function (q) { return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] : null; };
      return {firstPictureMs: firstFrame, frames: frameMs.length, medianFrameMs: at(0.5), p95FrameMs: at(0.95),
              crossOriginIsolated: window.crossOriginIsolated === true, threads: Module.velorineThreads};
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.log(text); },
    setStatus: function (text) { if (/Downloading/.test(text)) show(text); },
    onVelorineEnd: function (result) {
      show(result.status === 0 && result.failures === 0 ? '' : 'The run ended with failures');
    },
    preRun: [function () {
      var FS = Module.FS;
      if (params.get('date')) Module.ENV.VELORINE_TEST_DATE = params.get('date');
      FS.mkdir('/persistent');
      FS.mount(Module.IDBFS, {}, '/persistent');
      watchWrites(FS);
      Module.addRunDependency('velorine-storage');
      FS.syncfs(true, function (error) {
        if (error) console.error('velorine: the saved files could not be read', error);
        Module.removeRunDependency('velorine-storage');
      });
      if (scriptUrl) {
        Module.addRunDependency('velorine-script');
        fetch(scriptUrl).then(function (response) {
          if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
          return response.text();
        }).then(function (text) {
          FS.writeFile('/tmp/script.txt', text);
        }).catch(function (error) {
          console.error('velorine: cannot load the script ' + scriptUrl + ': ' + error);
        }).then(function () { Module.removeRunDependency('velorine-script'); });
      }
    }],
    onRuntimeInitialized: function () {
      show('');
      Module.velorineStarted = performance.now();
      Module.callMain(args);
    },
  };

  // Threads need shared memory, which only a cross-origin isolated page has; &threads=0 asks for
  // the build without them. A page served without the threaded build falls back as well.
  var threaded = window.crossOriginIsolated === true && params.get('threads') !== '0';
  function load(name, fallback) {
    var script = document.createElement('script');
    script.src = name;
    if (fallback) script.onerror = function () { load(fallback, null); };
    document.body.appendChild(script);
  }
  Module.velorineThreads = threaded;
  if (threaded) load('velorine-threads.js', 'velorine.js');
  else load('velorine.js', null);
})();
