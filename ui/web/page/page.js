// Starts the game on this page: the offline cache, the faces the page brings, then the
// program (prj_Pelorin.js), which takes over the stage.
'use strict';

// What the page tells about itself: `shown` resolves once the first whole scene,
// pictures included, is on the stage.
window.pelorin = {shown: null};

// Files come from the cache after the first visit, so the game opens with no network.
if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('sw.js').catch((e) => console.warn('no offline cache:', e));
}

// `?seed=DIGITS` in the address replays a run: the program reads its random draw's
// seed from its environment as it starts. Anything but digits is no seed at all.
const seed = new URLSearchParams(location.search).get('seed');

var Module = {
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  preRun: [() => {
    if (seed !== null && /^[0-9]+$/.test(seed)) ENV.PELORIN_SEED = seed;
  }],
};

// The program loads while the page's faces do; it starts once they have loaded
// (library_pelorin.js). They are asked for now, before the program's script runs.
for (const face of document.fonts) face.load().catch(() => {});
const script = document.createElement('script');
script.src = 'prj_Pelorin.js';
document.body.appendChild(script);
