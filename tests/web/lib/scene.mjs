// The game's window as a person sees it: where its objects stand (in DP, as the
// window's design places them) and what their pixels look like.
import {readFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

import {decodePng, pixel} from './png.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
const picture = (name) => decodePng(readFileSync(join(root, 'Brizzam_Image', name + '.png')));

export const CAPTION = 'Kelvara　Sovrati';
export const PAGE_GREY = [0x70, 0x70, 0x70];
export const WHITE = [255, 255, 255];
export const YELLOW = [255, 255, 0];

export const pictures = {
  left: {image: picture('LeftHandUp'), box: {x: 50, y: 100, w: 250, h: 300}},
  right: {image: picture('RightHandUp'), box: {x: 700, y: 100, w: 250, h: 300}},
  logo: {image: picture('Logo'), box: {x: 2, y: 640, w: 71, h: 80}},
};
export const boxes = {
  heading: {x: 0, y: 0, w: 1000, h: 58},
  leftLabel: {x: 48, y: 408, w: 250, h: 58},
  rightLabel: {x: 704, y: 408, w: 250, h: 58},
  // Both cue labels walk along this band towards the middle.
  cueBand: {x: 0, y: 408, w: 1000, h: 58},
  button: {x: 310, y: 550, w: 385, h: 129},
  pie: {x: 800, y: 550, w: 125, h: 125},
  timer: {x: 792, y: 677, w: 125, h: 29},
  timeUp: {x: 752, y: 591, w: 225, h: 56},
};
// The cue labels' step towards the middle on a stage 1000 DP wide: an eighth of the
// way from the pictures' places to the middle.
export const CUE_STEP = Math.abs(50 - (1000 - 250) / 2) / 8;

// Where the cue labels and their pictures stand, worked out from the game's rules as a
// person would: `mid`, where a picture-wide object stands in the middle of a window
// `outerWidth` wide; at each activation (the first one as the window opens) each side
// steps an eighth of its picture's distance to it; a cue moves its label a step towards
// it, never past it, and its picture under it.
export class Cues {
  constructor(outerWidth = 1000) {
    this.mid = (outerWidth - pictures.left.box.w) / 2;
    this.label = {left: boxes.leftLabel.x, right: boxes.rightLabel.x};
    this.picture = {left: pictures.left.box.x, right: pictures.right.box.x};
    this.activate();
  }

  activate() {
    this.step = {left: Math.abs(this.picture.left - this.mid) / 8,
                 right: Math.abs(this.mid - this.picture.right) / 8};
  }

  // A cue on `side`: where its label stands now.
  cue(side) {
    const x = this.label[side];
    this.label[side] = side === 'left' ? Math.min(x + this.step.left, this.mid) :
                                         Math.max(x - this.step.right, this.mid);
    this.picture[side] = this.label[side];
    return this.label[side];
  }
}

// Where a picture of the box's size is drawn: as large as fits, centred.
export function fit(image, box) {
  const s = Math.min(box.w / image.width, box.h / image.height);
  const w = image.width * s, h = image.height * s;
  return {x: box.x + (box.w - w) / 2, y: box.y + (box.h - h) / 2, w, h, s};
}

export const is = {
  navy: ([r, g, b]) => b > 90 && r < 90 && g < 90 && b - r > 60,
  red: ([r, g, b]) => r > 200 && g < 70 && b < 70,
  yellow: ([r, g, b]) => r > 230 && g > 230 && b < 60,
  skyblue: ([r, g, b]) => Math.abs(r - 135) < 30 && Math.abs(g - 206) < 30 && Math.abs(b - 235) < 30,
  dark: ([r, g, b]) => r < 60 && g < 60 && b < 60,
  white: ([r, g, b]) => r > 245 && g > 245 && b > 245,
};

export function near(c, want, tolerance = 24) {
  return want.every((v, i) => Math.abs(c[i] - v) <= tolerance);
}

// The device pixels of a box in DP, in a shot (see browser.mjs).
export function* pixelsIn(shot, box) {
  const [x0, y0] = shot.at(box.x, box.y);
  const [x1, y1] = shot.at(box.x + box.w, box.y + box.h);
  for (let y = Math.max(0, Math.ceil(y0)); y < Math.min(shot.image.height, Math.floor(y1)); ++y) {
    for (let x = Math.max(0, Math.ceil(x0)); x < Math.min(shot.image.width, Math.floor(x1)); ++x) {
      yield {x, y, c: pixel(shot.image, x, y)};
    }
  }
}

export function count(shot, box, test) {
  let n = 0;
  for (const p of pixelsIn(shot, box)) if (test(p.c)) ++n;
  return n;
}

// The pixel at a stage point in DP.
export function at(shot, x, y) {
  const [px, py] = shot.at(x, y);
  return pixel(shot.image, px, py);
}

// The extent across of the pixels that pass `test` in a box, in DP; null if none.
export function extent(shot, box, test) {
  let min = Infinity, max = -Infinity;
  for (const p of pixelsIn(shot, box)) {
    if (!test(p.c)) continue;
    min = Math.min(min, p.x);
    max = Math.max(max, p.x + 1);
  }
  if (min > max) return null;
  const left = shot.stage.left * shot.stage.dpr;
  return {left: (min - left) / shot.kx, right: (max - left) / shot.kx};
}

// Compares a picture as drawn with its PNG: at points across it where the PNG is one
// colour for a few device pixels around, the screen must show that colour (where the
// PNG is transparent, what lies behind). Returns the mismatches and how many opaque
// points were compared.
export function comparePicture(shot, image, box, behind = WHITE) {
  const f = fit(image, box);
  const perDevice = 1 / (f.s * shot.kx);  // source pixels per device pixel
  const r = Math.max(2, Math.ceil(3 * perDevice));
  const uniform = (sx, sy) => {
    const c0 = pixel(image, sx, sy);
    for (let y = sy - r; y <= sy + r; ++y) {
      for (let x = sx - r; x <= sx + r; ++x) {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) return null;
        const c = pixel(image, x, y);
        if ((c[3] === 0) !== (c0[3] === 0)) return null;
        if (c0[3] !== 0 && !near(c, c0, 6)) return null;
      }
    }
    return c0;
  };
  const misses = [];
  let opaque = 0, compared = 0;
  const steps = 24;
  for (let j = 1; j < steps; ++j) {
    for (let i = 1; i < steps; ++i) {
      const sx = Math.floor(image.width * i / steps), sy = Math.floor(image.height * j / steps);
      const c0 = uniform(sx, sy);
      if (!c0) continue;
      const want = c0[3] === 0 ? behind : c0.slice(0, 3);
      const got = at(shot, f.x + (sx + 0.5) * f.s, f.y + (sy + 0.5) * f.s);
      ++compared;
      if (c0[3] !== 0) ++opaque;
      if (!near(got, want)) misses.push({sx, sy, want, got});
    }
  }
  return {misses, opaque, compared};
}

// Where the ink that passes `weight` (0 to 1 a pixel) is centred across a box, in DP:
// the same text moved by a fraction of a pixel moves this by that fraction. Null if
// there is too little ink.
export function inkCentre(shot, box, weight) {
  let sum = 0, total = 0;
  for (const p of pixelsIn(shot, box)) {
    const w = weight(p.c);
    sum += w * (p.x + 0.5);
    total += w;
  }
  if (total < 50) return null;
  const left = shot.stage.left * shot.stage.dpr;
  return (sum / total - left) / shot.kx;
}

// How much navy ink a pixel holds: navy text anti-aliased over white runs from white
// to (0, 0, 128) along (t, t, 128 + t / 2).
export function navyInk([r, g, b]) {
  if (Math.abs(r - g) > 12 || Math.abs(b - (128 + r / 2)) > 12) return 0;
  return (255 - r) / 255;
}
