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

var Module = {
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
};

// Every face of fonts.css is loaded first: text is measured once, as it will be drawn.
Promise.all([...document.fonts].map((face) => face.load().catch(() => null))).then(() => {
  const script = document.createElement('script');
  script.src = 'prj_Pelorin.js';
  document.body.appendChild(script);
});
