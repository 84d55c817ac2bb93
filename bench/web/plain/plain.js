// The game's start scene drawn the plain way, a baseline for the page's start-up
// (bench/web/bench.mjs): the same faces, texts, pictures, button and pie on a canvas,
// with drawImage and fillText and nothing else. The faces and the pictures are
// fetched as files; once all have loaded and decoded, one animation frame draws the scene at the
// largest scale that fits the viewport, as the game's stage does.
'use strict';

const DESIGN = {width: 1000, height: 720};
const KAI = '"DFKai-SB", "Pelorin Kai", sans-serif';
const NAVY = '#000080';
const SKYBLUE = '#87ceeb';

const faces = [
  new FontFace('Pelorin Kai', 'url(fonts/PelorinKai.woff2)'),
  new FontFace('Pelorin Sans', 'url(fonts/PelorinSans.woff2)'),
];
for (const face of faces) document.fonts.add(face);

// Each picture with its larger rendering and the box it is fitted into, in DP.
const pictures = [
  {names: ['LeftHandUp', 'LeftHandUp@2x'], box: {x: 50, y: 100, w: 250, h: 300}},
  {names: ['RightHandUp', 'RightHandUp@2x'], box: {x: 700, y: 100, w: 250, h: 300}},
  {names: ['Logo', 'Logo@2x'], box: {x: 2, y: 640, w: 71, h: 80}},
];

const canvas = document.getElementById('stage');
const dpr = window.devicePixelRatio || 1;
const k = Math.min(document.documentElement.clientWidth * dpr / DESIGN.width,
                   document.documentElement.clientHeight * dpr / DESIGN.height);
canvas.width = Math.floor(DESIGN.width * k + 1e-6);
canvas.height = Math.floor(DESIGN.height * k + 1e-6);
canvas.style.width = canvas.width / dpr + 'px';
canvas.style.height = canvas.height / dpr + 'px';

// Decoded off the main thread, ready to draw.
const loaded = (src) => fetch('pictures/' + src + '.png')
    .then((response) => response.blob())
    .then((blob) => createImageBitmap(blob));

// As large as fits in the box, centred; the smallest rendering that covers as many
// device pixels, so that it is only ever shrunk.
function place(renderings, box) {
  const first = renderings[0];
  const s = Math.min(box.w / first.width, box.h / first.height);
  const w = first.width * s, h = first.height * s;
  const image = renderings.find((r) => r.width >= Math.ceil(w * k)) ||
      renderings[renderings.length - 1];
  return {image, x: box.x + (box.w - w) / 2, y: box.y + (box.h - h) / 2, w, h};
}

function centred(ctx, text, box) {
  const m = ctx.measureText(text);
  const ascent = m.fontBoundingBoxAscent, descent = m.fontBoundingBoxDescent;
  ctx.fillText(text, box.x + (box.w - m.width) / 2, box.y + (box.h - ascent - descent) / 2 + ascent);
}

function draw(placed) {
  const ctx = canvas.getContext('2d', {alpha: false});
  ctx.setTransform(k, 0, 0, k, 0, 0);
  ctx.fillStyle = '#ffffff';
  ctx.fillRect(0, 0, DESIGN.width, DESIGN.height);
  ctx.strokeStyle = '#000000';
  ctx.lineWidth = 1;
  ctx.strokeRect(0.5, 0.5, DESIGN.width - 1, DESIGN.height - 1);
  ctx.imageSmoothingQuality = 'high';
  for (const p of placed) ctx.drawImage(p.image, p.x, p.y, p.w, p.h);

  ctx.fillStyle = '#ffff00';
  ctx.strokeStyle = SKYBLUE;
  ctx.beginPath();
  ctx.moveTo(862.5, 612.5);
  ctx.arc(862.5, 612.5, 62.5, -Math.PI / 2, 0);
  ctx.closePath();
  ctx.fill();
  ctx.stroke();

  ctx.fillStyle = '#e1e1e1';
  ctx.fillRect(310, 550, 385, 129);
  ctx.strokeStyle = '#adadad';
  ctx.strokeRect(310.5, 550.5, 384, 128);

  ctx.font = '48px ' + KAI;
  ctx.fillStyle = NAVY;
  centred(ctx, 'Sovrati', {x: 0, y: 0, w: 1001, h: 58});
  centred(ctx, '左手', {x: 48, y: 408, w: 250, h: 58});
  centred(ctx, '右手', {x: 704, y: 408, w: 250, h: 58});
  ctx.fillStyle = '#000000';
  centred(ctx, '開始遊戲', {x: 310, y: 560, w: 385, h: 54});
  centred(ctx, '按要求舉手', {x: 310, y: 614, w: 385, h: 54});
  ctx.font = '24px ' + KAI;
  ctx.fillStyle = SKYBLUE;
  centred(ctx, '計時區', {x: 792, y: 677, w: 125, h: 29});
}

Promise.all([
  Promise.all(faces.map((face) => face.load())),
  Promise.all(pictures.map((p) => Promise.all(p.names.map(loaded)))),
]).then(([, renderings]) => {
  const placed = pictures.map((p, i) => place(renderings[i], p.box));
  requestAnimationFrame(() => draw(placed));
});
