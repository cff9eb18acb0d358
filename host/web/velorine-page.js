// velorine-page.js — starts the game in the page: mounts the writable folder on IndexedDB and
// loads it, reads the page's options (?script=URL runs a host script on the virtual clock at the
// headless size, as the desktop's headless run does; &clock=real in real time instead; &seed=N fixes the random seed; &size=WxH the
// canvas pixels; &date=YYYY-MM-DD the calendar day the game sees), then loads the module. The module flushes the folder after each frame that
// wrote to it.
(function () {
  'use strict';
  var WRITABLE = '/persistent/';
  var params = new URLSearchParams(window.location.search);
  var status = document.getElementById('status');
  var canvas = document.getElementById('canvas');
  var dirty = false, flushing = false;
  // Times are from the start of the page's navigation.
  var firstFrame = null, welcomeShown = null, frameMs = [], frameAt = [];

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
    // What the bridge sends out (a mail, a shared photo, a photo for the album) also becomes a
    // download once the file is whole: closed, or renamed into place when written atomically.
    var sent = function (path) {
      return typeof path === 'string' && /^\/persistent\/(outbox|shared|album)\//.test(path) && !/\.tmp$/.test(path);
    };
    var close = FS.close, rename = FS.rename;
    FS.close = function (stream) {
      var written = (stream.flags & 3) !== 0 ? stream.path : null;
      var result = close.apply(FS, arguments);
      if (sent(written)) offer(FS, written);
      return result;
    };
    FS.rename = function (from, to) {
      var result = rename.apply(FS, arguments);
      if (sent(to)) offer(FS, to);
      return result;
    };
  }

  function offer(FS, path) {
    var name = path.substring(path.lastIndexOf('/') + 1);
    (Module.velorineOffered = Module.velorineOffered || []).push(path);
    if (scriptUrl) return;  // a scripted run only lists them
    var type = /\.eml$/.test(name) ? 'message/rfc822' : /\.jpe?g$/.test(name) ? 'image/jpeg' : 'image/png';
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([FS.readFile(path)], {type: type}));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  }

  var args = ['--assets', '/assets/', '--writable', WRITABLE];
  var scriptUrl = params.get('script');
  // &clock=real plays a script in real time, as a player would (for the frame figures).
  if (scriptUrl) args.push('--script', '/tmp/script.txt', '--screenshot-dir', '/tmp/shots/');
  if (scriptUrl && params.get('clock') !== 'real') args.push('--headless');
  if (scriptUrl && !params.get('size')) args.push('--size', '768x1363');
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
      if (firstFrame === null) firstFrame = performance.now();
      frameMs.push(ms);
      frameAt.push(performance.now());
    },
    // Main-thread time per frame, and over the last `steady` frames the time from one frame to
    // the next (the display's pace when the browser keeps up, more when it does not).
    velorineFigures: function (steady) {
      var quantile = function (values, q) {
        var sorted = values.slice().sort(function (a, b) { return a - b; });
        return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] : null;
      };
      var last = frameAt.slice(-(steady || 300) - 1), gaps = [];
      for (var i = 1; i < last.length; ++i) gaps.push(last[i] - last[i - 1]);
      return {firstPictureMs: firstFrame, welcomeShownMs: welcomeShown, frames: frameMs.length, medianFrameMs: quantile(frameMs, 0.5),
              p95FrameMs: quantile(frameMs, 0.95), steadyFrameGapMs: quantile(gaps, 0.5),
              steadyFrameGapP95Ms: quantile(gaps, 0.95),
              crossOriginIsolated: window.crossOriginIsolated === true, threads: Module.velorineThreads};
    },
    print: function (text) { console.log(text); },
    printErr: function (text) {
      if (welcomeShown === null && /welcome scene shown/.test(text)) welcomeShown = performance.now();
      console.log(text);
    },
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
