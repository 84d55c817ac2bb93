// A round as a person plays and sees it on the page: presses, what the stage shows
// from frame to frame, and the times it shows them at, against bare timers of the
// page started at the same instant.
import assert from 'node:assert/strict';

import {cssPoint, stage} from './browser.mjs';
import {boxes, comparePicture, count, fit, is, pictures} from './scene.mjs';

// The round's times: the cue a second after the press, the answer 5750 ms after the
// cue in the first round and 250 ms sooner each round after, down to 2500 ms. Events
// are seen at an animation frame after the one that shows them; a busy machine may
// show them later, never earlier, and LATE is what a frame or two, a paint and a busy
// moment may add beyond a bare timer of the page's.
export const CUE_DELAY = 1000;
export const LATE = 500;
export const reveal = (round) => Math.max(2500, 6000 - 250 * round);

export const center = (b) => [b.x + b.w / 2, b.y + b.h / 2];
export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

export async function click(page, x, y) {
  const [cx, cy] = cssPoint(await stage(page), x, y);
  await page.mouse.click(cx, cy);
}

// Two animation frames: whatever the last event changed is on the stage.
export const settle = (page) => page.evaluate(
    () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

// Watches the stage from the page, frame by frame: when each cue label, "Time Up" and
// the full pie come and go, on performance.now(), and when the test pressed Start
// (a click's or a tap's release, Space's release, Enter going down, `rec.press()`) and
// the page came back into view or into focus. At each press, bare timers of the page
// start for each of `delays` and are seen the same way, at the next frame: how late
// this page, on this machine, sees a timer's end. A later press starts them again.
export async function record(page, delays = []) {
  await page.evaluate((band, timeUp, pie, delays) => {
    if (window.rec) window.rec.detach();
    const c = document.getElementById('stage');
    const ctx = c.getContext('2d');
    const rec = window.rec = {sent: [], states: [], controls: delays.map(() => null), returns: [],
                              stop: false};
    let timers = [];
    const remoteOrEnter = ['Enter', 'PageDown', 'PageUp', 'ArrowRight', 'ArrowLeft'];
    const pressed = () => {
      rec.sent.push(performance.now());
      timers.forEach(clearTimeout);
      rec.controls = delays.map(() => null);
      timers = delays.map((d, i) => setTimeout(
          () => requestAnimationFrame(() => { rec.controls[i] = performance.now(); }), d));
    };
    // A press that comes as none of these events, an assistive tool's click: the test
    // notes it itself, just before.
    rec.press = pressed;
    const listeners = [
      [window, 'pointerup', (e) => { if (e.isPrimary && e.button === 0) pressed(); }],
      [window, 'keyup', (e) => { if (e.key === ' ') pressed(); }],
      // Enter, and a presenter remote's "next" and "back", press as they go down.
      [window, 'keydown', (e) => { if (remoteOrEnter.includes(e.key) && !e.repeat) pressed(); }],
      [document, 'visibilitychange', () => {
        if (document.visibilityState === 'visible') rec.returns.push(performance.now());
      }],
      [window, 'focus', () => rec.returns.push(performance.now())],
    ];
    for (const [target, type, f] of listeners) target.addEventListener(type, f, true);
    rec.detach = () => {
      rec.stop = true;
      timers.forEach(clearTimeout);
      for (const [target, type, f] of listeners) target.removeEventListener(type, f, true);
    };
    const box = (b) => {
      const kx = c.width / 1000, ky = c.height / 720;
      return ctx.getImageData(Math.ceil(b.x * kx), Math.ceil(b.y * ky),
                              Math.floor(b.w * kx), Math.floor(b.h * ky));
    };
    // The labels as runs of navy ink along the band: two, the start scene's, one on
    // each side of the middle; or one, a cue, read as a person reads it: "舉右手" has a
    // closed counter in its middle character, 口's, which "舉左手" has not. `misplaced`:
    // a cue clearly on the side it does not name.
    const navy = (d, i) => d[i + 2] > 90 && d[i] < 90 && d[i + 1] < 90 && d[i + 2] - d[i] > 60;
    const labels = () => {
      const cue = box(band);
      const w = cue.width, h = cue.height, d = cue.data;
      const ink = new Array(w).fill(0);
      for (let i = 0; i < d.length; i += 4) if (navy(d, i)) ++ink[(i / 4) % w];
      const gap = 40 * c.width / 1000;
      const runs = [];
      for (let x = 0; x < w;) {
        if (!ink[x]) { ++x; continue; }
        let end = x, blank = 0, total = 0;
        for (let y = x; y < w && blank <= gap; ++y) {
          if (ink[y]) { end = y; blank = 0; total += ink[y]; } else { ++blank; }
        }
        if (total > 50) runs.push([x, end]);
        x = end + 1;
      }
      const sides = {left: false, right: false, misplaced: false};
      if (runs.length !== 1) {
        for (const [x, end] of runs) sides[(x + end) / 2 < w / 2 ? 'left' : 'right'] = true;
        return sides;
      }
      // White that no white path joins to the edge of the run's box, in its middle third.
      const [x0, x1] = [Math.max(0, runs[0][0] - 2), Math.min(w - 1, runs[0][1] + 2)];
      const bw = x1 - x0 + 1;
      const open = new Uint8Array(bw * h);
      const todo = [];
      const white = (x, y) => !navy(d, (y * w + x0 + x) * 4);
      for (let y = 0; y < h; ++y) {
        for (let x = 0; x < bw; ++x) {
          if ((x === 0 || y === 0 || x === bw - 1 || y === h - 1) && white(x, y)) {
            open[y * bw + x] = 1;
            todo.push(y * bw + x);
          }
        }
      }
      while (todo.length) {
        const p = todo.pop();
        const x = p % bw, y = (p - x) / bw;
        for (const [nx, ny] of [[x + 1, y], [x - 1, y], [x, y + 1], [x, y - 1]]) {
          if (nx < 0 || ny < 0 || nx >= bw || ny >= h || open[ny * bw + nx] || !white(nx, ny)) continue;
          open[ny * bw + nx] = 1;
          todo.push(ny * bw + nx);
        }
      }
      const third = (runs[0][1] - runs[0][0] + 1) / 3;
      let enclosed = 0;
      for (let y = 0; y < h; ++y) {
        for (let x = Math.ceil(runs[0][0] + third - x0); x < runs[0][0] + 2 * third - x0; ++x) {
          if (white(x, y) && !open[y * bw + x]) ++enclosed;
        }
      }
      const k = c.width / 1000;
      const says = enclosed >= 40 * k * k ? 'right' : 'left';
      sides[says] = true;
      const centre = (runs[0][0] + runs[0][1]) / 2 / k;
      sides.misplaced = says === 'left' ? centre > 560 : centre < 440;
      return sides;
    };
    // The pie is full when no white is left inside its circle.
    const pieFull = () => {
      const d = box(pie);
      const r = d.width / 2;
      let white = 0, yellow = 0;
      for (let y = 0; y < d.height; ++y) {
        for (let x = 0; x < d.width; ++x) {
          if ((x + 0.5 - r) ** 2 + (y + 0.5 - r) ** 2 > (0.85 * r) ** 2) continue;
          const i = (y * d.width + x) * 4;
          const [R, G, B] = d.data.subarray(i, i + 3);
          if (R > 245 && G > 245 && B > 245) ++white;
          if (R > 230 && G > 230 && B < 60) ++yellow;
        }
      }
      return white === 0 && yellow > 0;
    };
    const tick = () => {
      if (rec.stop) return;
      const now = performance.now();
      const {left, right, misplaced} = labels();
      const up = box(timeUp);
      let red = 0;
      for (let i = 0; i < up.data.length; i += 4) {
        if (up.data[i] > 200 && up.data[i + 1] < 70 && up.data[i + 2] < 70) ++red;
      }
      const state = {left, right, misplaced, timeUp: red > 50, pieFull: pieFull()};
      const last = rec.states[rec.states.length - 1];
      if (!last || Object.keys(state).some((k) => last[k] !== state[k])) {
        rec.states.push({t: now, ...state});
      }
      requestAnimationFrame(tick);
    };
    // Returns once the scene as it stands is recorded.
    return new Promise((resolve) => requestAnimationFrame(() => { tick(); resolve(); }));
  }, boxes.cueBand, boxes.timeUp, boxes.pie, delays);
}

// A round's record: its cue and its answer beside bare timers of the same delays.
export const recordRound = (page, time) => record(page, [CUE_DELAY, CUE_DELAY + time]);

const labelled = (s) => s.left || s.right;

// The presses of Start the page took, as the stage shows them: every one hides the
// labels, the start scene's or a cue, that stood until then. A press while none stands
// shows only in when the next cue and answer come.
export function pressesSeen(states) {
  return states.filter((s, i) => i > 0 && !labelled(s) && labelled(states[i - 1])).map((s) => s.t);
}

// Waits for the recorded round to end, and stops the record.
export async function roundRecorded(page, time) {
  await page.waitForFunction(
      () => {
        const rec = window.rec;
        const press = rec.sent[rec.sent.length - 1];
        return rec.sent.length > 0 && rec.controls.every((t) => t !== null) &&
            rec.states.some((s) => s.timeUp && s.t > press && !s.left !== !s.right);
      },
      {timeout: CUE_DELAY + time + 15000, polling: 100});
  return page.evaluate(() => {
    window.rec.detach();
    const {sent, states, controls, returns} = window.rec;
    return {sent, states, controls, returns};
  });
}

// The round as recorded from the test's last press of Start: the board cleared, then
// one cue a second after the press, which stays, alone, and "Time Up" and the answer
// after the round's time. Neither comes early: both are seen a frame or so after they
// were shown. Nor later than the page's bare timers of the same delays, give or take,
// however busy the machine: the answer's time counts from the press too, the cue
// being due exactly a second after it. `seen`: how many presses the stage shows in the
// whole record. Returns the cued side and the record.
export async function checkRound(page, time, {seen = 1} = {}) {
  const rec = await roundRecorded(page, time);
  const {sent, states} = rec;
  const press = sent[sent.length - 1];
  const dump = () => JSON.stringify(states.map((s) => ({...s, t: +(s.t - press).toFixed(1)})));
  assert.ok(states.length > 0 && labelled(states[0]), `labels on the stage before: ${dump()}`);
  const presses = pressesSeen(states);
  assert.equal(presses.length, seen, `presses of Start seen on the stage: ${dump()}`);
  assert.ok(presses[0] >= sent[0], `a press before the test pressed: ${dump()}`);

  // The board as the press left it: no label, no "Time Up".
  const at = states.filter((s) => s.t <= press).pop();
  const cleared = !labelled(at) && !at.timeUp ?
      at :
      states.find((s) => s.t > press && !labelled(s) && !s.timeUp);
  assert.ok(cleared, `the board cleared at the press: ${dump()}`);
  const after = states.filter((s) => s.t > cleared.t);
  const cue = after.find(labelled);
  assert.ok(cue, `a cue: ${dump()}`);
  assert.ok(cue.left !== cue.right, `one cue: ${dump()}`);
  const side = cue.left ? 'left' : 'right';
  const timeUp = after.find((s) => s.timeUp);
  assert.ok(timeUp && timeUp.t > cue.t, `"Time Up" after the cue: ${dump()}`);
  for (const s of after.filter((s) => s.t >= cue.t)) {
    assert.ok(s[side] && !s[side === 'left' ? 'right' : 'left'], `the cue stays, alone: ${dump()}`);
    assert.ok(!s.misplaced, `the cue stands on the side it names: ${dump()}`);
  }
  const [cueControl, answerControl] = rec.controls.map((t) => t - press);
  const cueDelay = cue.t - press;
  const answerDelay = timeUp.t - press;
  console.log(`${side} cue seen ${cueDelay.toFixed(1)} ms after the press, Time Up ` +
              `${answerDelay.toFixed(1)} ms (bare timers: ${cueControl.toFixed(1)}, ` +
              `${answerControl.toFixed(1)}; due ${CUE_DELAY}, ${CUE_DELAY + time})`);
  assert.ok(cueDelay >= CUE_DELAY && cueDelay <= Math.max(CUE_DELAY, cueControl) + LATE,
            `cue ${cueDelay.toFixed(1)} ms after the press (a bare timer: ${cueControl.toFixed(1)})`);
  assert.ok(answerDelay >= CUE_DELAY + time &&
                answerDelay <= Math.max(CUE_DELAY + time, answerControl) + LATE,
            `Time Up ${answerDelay.toFixed(1)} ms after the press, due after ${CUE_DELAY + time} ` +
                `(a bare timer: ${answerControl.toFixed(1)})`);
  return {side, press, cue: cue.t, timeUp: timeUp.t, ...rec};
}

// The end of a round on screen: the pie full, "Time Up", the answer's picture exactly
// under its cue label, which stands at `labelX`, and not the other one.
export function checkRoundEnd(s, side, labelX) {
  assert.ok(count(s, boxes.timeUp, is.red) > 300 * s.kx * s.kx, 'Time Up shown in red');
  const [cx, cy] = center(boxes.pie);
  const disc = count(s, {x: cx - 40, y: cy - 40, w: 80, h: 80}, is.white);
  assert.equal(disc, 0, 'the pie is full');
  const shown = pictures[side];
  const r = comparePicture(s, shown.image, {...shown.box, x: labelX});
  assert.ok(r.opaque >= 10);
  assert.deepEqual(r.misses.slice(0, 3), [], `the ${side} picture under its cue at ${labelX}`);
  const other = pictures[side === 'left' ? 'right' : 'left'];
  const f = fit(other.image, other.box);
  assert.ok(count(s, f, (c) => !is.white(c)) < 10, 'the other picture hidden');
}
