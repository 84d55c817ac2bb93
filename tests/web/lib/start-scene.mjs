// The start scene as a person sees it, wherever the stage stands and at any pixel
// ratio: what the window's design shows before the first round.
import assert from 'node:assert/strict';

import {at, boxes, comparePicture, count, is, near, pictures} from './scene.mjs';

const center = (b) => [b.x + b.w / 2, b.y + b.h / 2];

// Everything the start scene shows, wherever the stage stands and at any pixel ratio.
export function checkStartScene(s, label) {
  const where = (what) => `${label}: ${what}`;
  for (const [key, p] of Object.entries(pictures)) {
    const r = comparePicture(s, p.image, p.box);
    assert.ok(r.opaque >= 10, where(`${key} picture: too few points to compare (${r.opaque})`));
    assert.deepEqual(r.misses.slice(0, 3), [], where(`${key} picture differs from its PNG`));
  }
  // The labels in navy, the heading too, the timer's caption in sky blue.
  for (const key of ['leftLabel', 'rightLabel', 'heading']) {
    assert.ok(count(s, boxes[key], is.navy) > 200 * s.kx * s.kx, where(`${key} not shown in navy`));
  }
  assert.ok(count(s, boxes.timer, is.skyblue) > 20 * s.kx * s.kx, where('計時區 not shown'));
  // The button: its panel, and its text on two lines.
  const b = boxes.button;
  assert.ok(near(at(s, b.x + 6, b.y + 6), [0xe1, 0xe1, 0xe1], 8), where('button panel'));
  // Rows of ink, a line of text being ink with gaps of less than a few DP.
  const inked = (c) => c[0] < 120 && c[1] < 120 && c[2] < 120;
  let bands = 0, blank = Infinity;
  for (let y = b.y + 4; y < b.y + b.h - 4; y += 0.5) {
    if (count(s, {x: b.x + 4, y, w: b.w - 8, h: 0.5 + 1 / s.ky}, inked) > 0) {
      if (blank >= 6) ++bands;
      blank = 0;
    } else {
      blank += 0.5;
    }
  }
  assert.equal(bands, 2, where('button text on two lines'));
  // A quarter pie: yellow from 12 to 3 o'clock, white elsewhere in its circle.
  const [cx, cy] = center(boxes.pie);
  const d = 0.3 * boxes.pie.w;
  assert.ok(is.yellow(at(s, cx + d, cy - d)), where('pie: the quarter up right is yellow'));
  for (const [dx, dy] of [[-d, -d], [-d, d], [d, d]]) {
    assert.ok(is.white(at(s, cx + dx, cy + dy)), where(`pie: (${dx}, ${dy}) is white`));
  }
  // No "Time Up", no selection frame: nothing red anywhere on the stage.
  assert.equal(count(s, {x: 0, y: 0, w: 1000, h: 720}, is.red), 0, where('red on the stage'));
  assert.equal(count(s, {x: 0, y: 0, w: 790, h: 720}, is.yellow), 0, where('yellow off the pie'));
  // The stage's own outline, black, and white just inside it.
  assert.ok(is.dark(at(s, 0.3, 360)) && is.dark(at(s, 999.7, 360)), where('stage outline'));
  assert.ok(is.white(at(s, 3, 360)), where('white inside the outline'));
}

