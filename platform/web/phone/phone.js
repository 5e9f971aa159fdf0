// What the page does to behave as a phone game: the offline worker and a build's take-over, the
// persistent-storage request, the canvas fitted to the portrait frame inside the safe area at a
// capped pixel density, no scrolling, zooming or context menu, the page's hide and show as the
// game's pause, sound unlocked by the first touch, vibration and sharing a saved file. The game
// itself (input, drawing, the pause it takes) lives in the build's own script.
(function () {
  'use strict';
  const CONFIG = @CONFIG@;
  const phone = {
    buildId: '@BUILD_ID@',
    persisted: null,
    pauseHandlers: [],
  };
  window.ketterfallPhone = phone;

  // --- The offline worker ----------------------------------------------------------------------
  // Resolves when the game's files may load: at once on a first visit, or after a waiting newer
  // build has taken over (the page then reloads as that build and this promise never settles).
  phone.ready = (async () => {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    let reg;
    try {
      reg = await navigator.serviceWorker.register('sw.js');
    } catch (e) {
      console.warn('ketterfall: offline worker not registered: ' + e.message);
      return;
    }
    if (reg.waiting && navigator.serviceWorker.controller) {
      const changed = new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve));
      // The waiting worker may be stopped and started again on the way: ask until it answers,
      // then give up and play the build this page has, whole.
      for (let tries = 0; tries < 3 && reg.waiting; ++tries) {
        reg.waiting.postMessage('take-over');
        const timeout = new Promise((resolve) => setTimeout(() => resolve(false), 1000));
        if ((await Promise.race([changed.then(() => true), timeout])) !== false) {
          location.reload();
          await new Promise(() => {});
        }
      }
      if (reg.active && navigator.serviceWorker.controller !== reg.active) {
        location.reload();
        await new Promise(() => {});
      }
    }
  })();

  phone.workerBuildId = () => new Promise((resolve) => {
    const worker = navigator.serviceWorker && navigator.serviceWorker.controller;
    if (!worker) return resolve(null);
    navigator.serviceWorker.addEventListener('message', (e) => resolve(e.data.buildId), {once: true});
    worker.postMessage('build-id');
  });

  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().then((granted) => { phone.persisted = granted; }, () => { phone.persisted = false; });
  }

  // --- The screen --------------------------------------------------------------------------------
  // The safe area as the browser sees it, read off an element padded by the insets.
  function safeInsets() {
    const probe = document.getElementById('kf-safe-probe');
    const s = getComputedStyle(probe);
    return {top: parseFloat(s.paddingTop) || 0, right: parseFloat(s.paddingRight) || 0,
            bottom: parseFloat(s.paddingBottom) || 0, left: parseFloat(s.paddingLeft) || 0};
  }

  // The largest portrait frame inside the safe area, centred there; the drawing buffer at the
  // device's pixel ratio but never wider than the cap.
  phone.frame = function () {
    const inset = safeInsets();
    const w = Math.max(1, window.innerWidth - inset.left - inset.right);
    const h = Math.max(1, window.innerHeight - inset.top - inset.bottom);
    const [aw, ah] = CONFIG.frameAspect;
    const cssW = Math.min(w, h * aw / ah), cssH = cssW * ah / aw;
    const ratio = Math.min(window.devicePixelRatio || 1, CONFIG.maxBufferWidth / cssW);
    return {left: inset.left + (w - cssW) / 2, top: inset.top + (h - cssH) / 2, width: cssW, height: cssH,
            bufferWidth: Math.round(cssW * ratio), bufferHeight: Math.round(cssH * ratio), inset};
  };

  phone.fit = function (canvas) {
    const f = phone.frame();
    Object.assign(canvas.style, {position: 'absolute', left: f.left + 'px', top: f.top + 'px',
                                 width: f.width + 'px', height: f.height + 'px'});
    if (canvas.width !== f.bufferWidth || canvas.height !== f.bufferHeight) {
      canvas.width = f.bufferWidth;
      canvas.height = f.bufferHeight;
    }
    return f;
  };

  function guard(canvas) {
    // Nothing on the page scrolls, zooms, selects or opens a menu; the CSS says the same for
    // browsers that honour it, these catch the ones that do not.
    const stop = (e) => e.preventDefault();
    document.addEventListener('contextmenu', stop);
    document.addEventListener('gesturestart', stop);
    document.addEventListener('dblclick', stop);
    document.addEventListener('touchmove', stop, {passive: false});
    canvas.addEventListener('touchstart', stop, {passive: false});
    canvas.addEventListener('selectstart', stop);
    // A context lost on a phone (the page put away, the GPU reclaimed) comes back only if the
    // page says it will rebuild: the game pauses on the loss and rebuilds on the restore.
    canvas.addEventListener('webglcontextlost', (e) => { e.preventDefault(); contextLost = true; setPaused(true); });
    canvas.addEventListener('webglcontextrestored', () => {
      contextLost = false;
      setPaused(document.visibilityState === 'hidden');
    });
  }

  // Only the first finger down is the player's: the others are ignored until it lifts.
  phone.firstPointer = function (canvas, handlers) {
    let id = null;
    const own = (e) => e.pointerId === id;
    canvas.addEventListener('pointerdown', (e) => {
      if (id !== null) return;
      id = e.pointerId;
      canvas.setPointerCapture(id);
      handlers.down(e);
    });
    canvas.addEventListener('pointermove', (e) => { if (own(e) && handlers.move) handlers.move(e); });
    const end = (e) => { if (!own(e)) return; id = null; handlers.up(e); };
    canvas.addEventListener('pointerup', end);
    canvas.addEventListener('pointercancel', end);
  };

  // --- Life cycle ------------------------------------------------------------------------------
  // handler(true) when the page is hidden (or put away), handler(false) when it is shown again.
  phone.subscribePause = function (handler) {
    phone.pauseHandlers.push(handler);
    return () => { phone.pauseHandlers = phone.pauseHandlers.filter((h) => h !== handler); };
  };
  let paused = false, contextLost = false;
  function setPaused(p) {
    p = p || contextLost;
    if (p === paused) return;
    paused = p;
    for (const h of phone.pauseHandlers.slice()) h(p);
  }
  document.addEventListener('visibilitychange', () => setPaused(document.visibilityState === 'hidden'));
  window.addEventListener('pagehide', () => setPaused(true));
  window.addEventListener('pageshow', () => setPaused(document.visibilityState === 'hidden'));

  // Browsers start sound only from a touch: every audio context the game made resumes on the first.
  // SDL's browser audio keeps its context at Module.SDL2.audioContext; others are handed in.
  phone.audioContexts = [];
  phone.adoptAudio = (ctx) => { if (!phone.audioContexts.includes(ctx)) phone.audioContexts.push(ctx); };
  function audioContexts() {
    const sdl = window.Module && window.Module.SDL2 && window.Module.SDL2.audioContext;
    return sdl && !phone.audioContexts.includes(sdl) ? phone.audioContexts.concat([sdl]) : phone.audioContexts;
  }
  function unlockAudio() {
    if (paused) return;
    for (const ctx of audioContexts()) if (ctx.state === 'suspended') ctx.resume();
  }
  phone.subscribePause((p) => {
    if (!p) return unlockAudio();
    for (const ctx of audioContexts()) if (ctx.state === 'running') ctx.suspend();
  });

  phone.vibrate = (ms) => typeof navigator.vibrate === 'function' && navigator.vibrate(ms);

  // --- Sharing ---------------------------------------------------------------------------------
  // The share sheet with the file where the browser has one, a download otherwise. Answers which.
  phone.saveFile = async function (blob, name) {
    const file = new File([blob], name, {type: blob.type});
    if (navigator.canShare && navigator.canShare({files: [file]})) {
      try {
        await navigator.share({files: [file]});
        return 'shared';
      } catch (e) {
        if (e.name === 'AbortError') return 'cancelled';
      }
    }
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    return 'downloaded';
  };

  // --- Start -----------------------------------------------------------------------------------
  function start() {
    const canvas = document.getElementById('canvas');
    if (!canvas) return;
    guard(canvas);
    phone.fit(canvas);
    window.addEventListener('resize', () => phone.fit(canvas));
    if (window.visualViewport) window.visualViewport.addEventListener('resize', () => phone.fit(canvas));
    document.addEventListener('pointerdown', unlockAudio, true);
    document.addEventListener('touchend', unlockAudio, true);
  }
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
})();
