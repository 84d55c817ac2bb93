// The game's page in headless Chromium, one scenario per run:
//   node run.mjs NAME --site=build-web/site --chromium=/usr/bin/chromium --artifacts=DIR
// Each run serves the site on 127.0.0.1 itself, opens the page as a person would and
// reads what it shows from screenshots (kept under DIR) and from the stage's pixels.
import assert from 'node:assert/strict';
import {readFileSync, readdirSync} from 'node:fs';
import {mkdtemp, rm, writeFile} from 'node:fs/promises';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

import {allErrors, cssPoint, launch, open, shot, stage, waitShown} from './lib/browser.mjs';
import {
  CAPTION, CUE_STEP, PAGE_GREY, WHITE, YELLOW, at, boxes, comparePicture, count, extent, fit,
  is, near, pictures, pixelsIn,
} from './lib/scene.mjs';
import {pixel} from './lib/png.mjs';
import {serve} from './lib/server.mjs';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const args = Object.fromEntries(process.argv.slice(3).map((a) => a.replace(/^--/, '').split('=')));
const name = process.argv[2];

// The round's times: the cue a second after the press, the answer 5750 ms after the
// cue in the first round. Events are seen at an animation frame after the one that
// shows them; a busy machine may show them later, never earlier, and LATE is what a
// frame or two, a paint and a busy moment may add.
const CUE_DELAY = 1000;
const FIRST_REVEAL = 5750;
const LATE = 500;

const center = (b) => [b.x + b.w / 2, b.y + b.h / 2];

async function click(page, x, y) {
  const [cx, cy] = cssPoint(await stage(page), x, y);
  await page.mouse.click(cx, cy);
}

// Two animation frames: whatever the last event changed is on the stage.
const settle = (page) => page.evaluate(
    () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));

// Everything the start scene shows, wherever the stage stands and at any pixel ratio.
function checkStartScene(s, label) {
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

// Watches the stage from the page, frame by frame: when each cue label, "Time Up" and
// presses come and go, on performance.now(). From the first press on, bare timers of
// the page run beside the game for each of `delays` and are seen the same way, at the
// next frame: how late this page, on this machine, sees a timer's end.
async function record(page, delays = []) {
  await page.evaluate((band, timeUp, delays) => {
    const c = document.getElementById('stage');
    const ctx = c.getContext('2d');
    if (window.rec) window.rec.stop = true;
    const rec = window.rec = {presses: [], states: [], controls: delays.map(() => null), stop: false};
    // When the button is pressed: a click's or a tap's release, Space's release, Enter.
    const pressed = () => {
      rec.presses.push(performance.now());
      if (rec.presses.length > 1) return;
      delays.forEach((d, i) => setTimeout(
          () => requestAnimationFrame(() => { rec.controls[i] = performance.now(); }), d));
    };
    window.addEventListener('pointerup', pressed, true);
    window.addEventListener('keyup', (e) => { if (e.key === ' ') pressed(); }, true);
    window.addEventListener('keydown', (e) => { if (e.key === 'Enter') pressed(); }, true);
    const box = (b) => {
      const kx = c.width / 1000, ky = c.height / 720;
      return ctx.getImageData(Math.ceil(b.x * kx), Math.ceil(b.y * ky),
                              Math.floor(b.w * kx), Math.floor(b.h * ky));
    };
    // The cue labels as runs of navy ink along the band, each on the side of the middle
    // where its centre stands: the two labels of the start scene, or one cue.
    const labels = () => {
      const cue = box(band);
      const ink = new Array(cue.width).fill(0);
      for (let i = 0; i < cue.data.length; i += 4) {
        const [r, g, b] = cue.data.subarray(i, i + 3);
        if (b > 90 && r < 90 && g < 90 && b - r > 60) ++ink[(i / 4) % cue.width];
      }
      const gap = 40 * c.width / 1000;
      const sides = {left: false, right: false};
      for (let x = 0; x < cue.width;) {
        if (!ink[x]) { ++x; continue; }
        let end = x, blank = 0, total = 0;
        for (let y = x; y < cue.width && blank <= gap; ++y) {
          if (ink[y]) { end = y; blank = 0; total += ink[y]; } else { ++blank; }
        }
        if (total > 50) sides[(x + end) / 2 < cue.width / 2 ? 'left' : 'right'] = true;
        x = end + 1;
      }
      return sides;
    };
    const tick = () => {
      const now = performance.now();
      const {left, right} = labels();
      const up = box(timeUp);
      let red = 0;
      for (let i = 0; i < up.data.length; i += 4) {
        if (up.data[i] > 200 && up.data[i + 1] < 70 && up.data[i + 2] < 70) ++red;
      }
      const state = {left, right, timeUp: red > 50};
      const last = rec.states[rec.states.length - 1];
      if (!last || last.left !== state.left || last.right !== state.right ||
          last.timeUp !== state.timeUp) {
        rec.states.push({t: now, ...state});
      }
      if (!rec.stop) requestAnimationFrame(tick);
    };
    // Returns once the scene as it stands is recorded.
    return new Promise((resolve) => requestAnimationFrame(() => { tick(); resolve(); }));
  }, boxes.cueBand, boxes.timeUp, delays);
}

// A round's record: its cue and its answer beside bare timers of the same delays.
const recordRound = (page, reveal) => record(page, [CUE_DELAY, CUE_DELAY + reveal]);

// The round as recorded: one cue, a second after the press, then "Time Up" and the
// answer after the round's time.
async function checkRound(page, reveal) {
  await page.waitForFunction(
      () => window.rec.presses.length > 0 && window.rec.controls.every((t) => t !== null) &&
          window.rec.states.some((s) => s.timeUp && s.t > window.rec.presses[0]),
                             {timeout: CUE_DELAY + reveal + 15000, polling: 100});
  const rec = await page.evaluate(() => {
    window.rec.stop = true;
    return window.rec;
  });
  assert.equal(rec.presses.length, 1, 'one press');
  const press = rec.presses[0];
  const after = rec.states.filter((s) => s.t >= press);
  assert.ok(after.length >= 3, `the round's changes: ${JSON.stringify(rec.states)}`);
  // The labels go at the press, the cue comes on one side only, and stays.
  assert.deepEqual([after[0].left, after[0].right], [false, false], 'labels hidden at the press');
  const cue = after[1];
  assert.ok(cue.left !== cue.right, `one cue: ${JSON.stringify(after)}`);
  const side = cue.left ? 'left' : 'right';
  for (const s of after.slice(1)) {
    assert.ok(s[side] && !s[side === 'left' ? 'right' : 'left'],
              `the cue stays, alone: ${JSON.stringify(after)}`);
  }
  assert.ok(!cue.timeUp && after.slice(0, 2).every((s) => !s.timeUp), 'no Time Up before');
  const timeUp = after.find((s) => s.timeUp);
  // Neither comes early: both are seen a frame or so after they were shown. Nor later
  // than the page's bare timers of the same delays, give or take, however busy the
  // machine: the answer's time counts from the press too, the cue being due exactly a
  // second after it.
  const [cueControl, answerControl] = rec.controls.map((t) => t - press);
  const cueDelay = cue.t - press;
  assert.ok(cueDelay >= CUE_DELAY && cueDelay <= Math.max(CUE_DELAY, cueControl) + LATE,
            `cue ${cueDelay.toFixed(1)} ms after the press (a bare timer: ${cueControl.toFixed(1)})`);
  const answerDelay = timeUp.t - press;
  console.log(`${side} cue seen ${cueDelay.toFixed(1)} ms after the press, Time Up ` +
              `${answerDelay.toFixed(1)} ms (bare timers: ${cueControl.toFixed(1)}, ` +
              `${answerControl.toFixed(1)})`);
  assert.ok(answerDelay >= CUE_DELAY + reveal &&
            answerDelay <= Math.max(CUE_DELAY + reveal, answerControl) + LATE,
            `Time Up ${answerDelay.toFixed(1)} ms after the press (a bare timer: ` +
                `${answerControl.toFixed(1)})`);
  return side;
}

// The end of a round on screen: the pie full, "Time Up", the answer's picture under its
// cue label, moved a step towards the middle, and not the other one.
function checkRoundEnd(s, side) {
  assert.ok(count(s, boxes.timeUp, is.red) > 300 * s.kx * s.kx, 'Time Up shown in red');
  const [cx, cy] = center(boxes.pie);
  const disc = count(s, {x: cx - 40, y: cy - 40, w: 80, h: 80}, is.white);
  assert.equal(disc, 0, 'the pie is full');
  const shown = pictures[side];
  // The picture waits under its cue label, wherever that stands.
  const label = boxes[side + 'Label'];
  const x = side === 'left' ? label.x + CUE_STEP : label.x - CUE_STEP;
  const r = comparePicture(s, shown.image, {...shown.box, x});
  assert.ok(r.opaque >= 10);
  assert.deepEqual(r.misses.slice(0, 3), [], `the ${side} picture under its cue`);
  const other = pictures[side === 'left' ? 'right' : 'left'];
  const f = fit(other.image, other.box);
  assert.ok(count(s, f, (c) => !is.white(c)) < 10, 'the other picture hidden');
}

// The faces the program carries, as the page brings them: file names in fonts/ and
// family names in fonts.css.
const FACES = {kai: {file: 'PelorinKai.woff2', family: 'Pelorin Kai'},
               sans: {file: 'PelorinSans.woff2', family: 'Pelorin Sans'}};
// The site names each face by its contents (fonts/PelorinKai.0123456789ab.woff2): the
// one file of that face there.
function siteFace(site, face) {
  const [stem, ext] = face.file.split('.');
  const named = new RegExp(`^${stem}\\.[0-9a-f]{12}\\.${ext}$`);
  const found = readdirSync(join(site, 'fonts')).filter((n) => named.test(n));
  assert.equal(found.length, 1, `one ${face.file} on the site, named by its contents: ${found}`);
  return found[0];
}

// Notes, from the page's first script on, which faces the page had loaded when the game
// measured its first text, and the font each text was measured and drawn in.
function watchText() {
  const log = window.textLog = {facesAtFirstMeasure: null, measured: {}, drawn: {}};
  const proto = CanvasRenderingContext2D.prototype;
  const measure = proto.measureText;
  const fill = proto.fillText;
  proto.measureText = function(text) {
    if (!log.facesAtFirstMeasure) {
      log.facesAtFirstMeasure =
          [...document.fonts].map((f) => ({family: f.family.replace(/"/g, ''), status: f.status}));
    }
    log.measured[text] = this.font;
    return measure.call(this, text);
  };
  proto.fillText = function(text, ...rest) {
    log.drawn[text] = this.font;
    return fill.call(this, text, ...rest);
  };
}

// The face a canvas font names first.
const firstFace = (font) => font && font.replace(/^[\d.]+px /, '').split(',')[0].replace(/"/g, '');

// What the game drew each of its texts in, and "Time Up" in (measured at the start, shown
// only at a round's end), after the start scene is shown.
async function textFaces(page) {
  const log = await page.evaluate(() => window.textLog);
  const faces = Object.fromEntries(Object.entries(log.drawn).map(([t, f]) => [t, firstFace(f)]));
  faces['Time Up'] = firstFace(log.measured['Time Up']);
  return {faces, facesAtFirstMeasure: log.facesAtFirstMeasure};
}

// A text drawn alone in black on a canvas of its own in each font: the digest of each
// drawing (the same for the same glyphs drawn the same way), how many pixels each inks,
// and how many of those the others leave bare, there and all around.
function drawAlone(page, fonts, text) {
  return page.evaluate(async (fonts, text) => {
    const drawings = [];
    for (const font of fonts) {
      const c = document.createElement('canvas');
      c.width = 640;
      c.height = 96;
      const ctx = c.getContext('2d');
      ctx.font = font;
      ctx.fillStyle = '#000';
      ctx.fillText(text, 8, 72);
      const data = ctx.getImageData(0, 0, c.width, c.height).data;
      const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', data));
      drawings.push({data, digest: [...digest].map((b) => b.toString(16).padStart(2, '0')).join('')});
    }
    // Inked: more than half covered. Matched: the other drawing inks the same pixel or
    // one beside it.
    const inked = (d, x, y) => x >= 0 && y >= 0 && x < 640 && y < 96 && d.data[(y * 640 + x) * 4 + 3] > 128;
    const ink = drawings.map(() => 0);
    const unmatched = drawings.map(() => 0);
    for (let y = 0; y < 96; ++y) {
      for (let x = 0; x < 640; ++x) {
        drawings.forEach((d, k) => {
          if (!inked(d, x, y)) return;
          ++ink[k];
          const near = (o) => [-1, 0, 1].some((dy) => [-1, 0, 1].some((dx) => inked(o, x + dx, y + dy)));
          if (!drawings.every(near)) ++unmatched[k];
        });
      }
    }
    return {digests: drawings.map((d) => d.digest), ink, unmatched};
  }, fonts, text);
}

// The button's phrases, one to a line, and every text of the start scene in the kai face.
const BUTTON_LINES = ['開始遊戲', '按要求舉手'];
const KAI_TEXTS = ['左手', '右手', 'Sovrati', '計時區', ...BUTTON_LINES];

// A device with no face of its own but DejaVu: neither the kai face nor Arial, nor any
// face with Chinese glyphs. It renders text by this machine's rules (fontconfig's
// conf.d), so that the same face draws the same pixels on both.
async function bareDevice() {
  const dir = await mkdtemp(join(tmpdir(), 'pelorin-fonts-'));
  await writeFile(join(dir, 'fonts.conf'), `<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
  <reset-dirs/>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>${dir}/cache</cachedir>
</fontconfig>
`);
  return {env: {...process.env, FONTCONFIG_FILE: join(dir, 'fonts.conf')},
          remove: () => rm(dir, {recursive: true, force: true})};
}

const tests = {
  // The page as it opens: the window's caption as its title, the stage in the middle of
  // a grey page at the largest scale that fits, no frame, the whole start scene.
  async start_scene({browser, server, artifacts}) {
    const page = await browser.newPage();
    const errors = await open(page, server.url);
    assert.equal(await page.title(), CAPTION);
    const s = await shot(page, artifacts, 'start-scene');
    const st = s.stage;
    const scale = Math.min(st.viewportWidth / 1000, st.viewportHeight / 720);
    assert.ok(Math.abs(st.width - 1000 * scale) <= 1 && Math.abs(st.height - 720 * scale) <= 1,
              `stage ${st.width} x ${st.height} at scale ${scale}`);
    assert.ok(Math.abs(st.left + st.width / 2 - st.viewportWidth / 2) <= 1 &&
              Math.abs(st.top + st.height / 2 - st.viewportHeight / 2) <= 1, 'stage centred');
    // The page right up to the stage's edge: no frame around it.
    assert.ok(near(at(s, 500, -1.5), PAGE_GREY, 2) && near(at(s, 500, 721.5), PAGE_GREY, 2),
              'grey page above and below the stage');
    checkStartScene(s, 'start scene');
    assert.deepEqual([...errors], [], "errors on the page");
    // Nothing from anywhere but the page's own server.
    const foreign = errors.requests.filter((u) => !u.startsWith(server.url) && !u.startsWith('blob:'));
    assert.deepEqual(foreign, [], 'requests beyond the page\'s own files');
    // The browser would install it as an app.
    const cdp = await page.createCDPSession();
    await page.evaluate(() => navigator.serviceWorker.ready);
    const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, [], 'installable');
  },

  // A round, started by a tap: the cue a second later, the answer after the round's time.
  async round({browser, server, artifacts}) {
    const page = await browser.newPage();
    await open(page, server.url, {width: 1100, height: 800, deviceScaleFactor: 1, hasTouch: true});
    await recordRound(page, FIRST_REVEAL);
    const [cx, cy] = cssPoint(await stage(page), ...center(boxes.button));
    await page.touchscreen.tap(cx, cy);
    // A second press in the tap would have made this round 250 ms shorter.
    const side = await checkRound(page, FIRST_REVEAL);
    await settle(page);
    checkRoundEnd(await shot(page, artifacts, 'round-end'), side);
  },

  // A cue repaints its label and the pie, a step of the countdown the pie alone: what
  // the page paints is counted, from a little before the cue to a little after it.
  async partial_paints({browser, server}) {
    const page = await browser.newPage();
    const errors = await open(page, server.url, {width: 1000, height: 720, deviceScaleFactor: 1});
    await click(page, ...center(boxes.button));
    await new Promise((r) => setTimeout(r, CUE_DELAY / 2));
    await page.evaluate(() => { window.pelorin.paints = []; });
    await new Promise((r) => setTimeout(r, CUE_DELAY / 2 + 400));
    const paints = await page.evaluate(() => window.pelorin.paints);
    const k = (await stage(page)).canvasWidth / 1000;
    // Glyphs reach past their label's box, antialiasing a pixel past a shape's.
    const grown = (b, d) => ({x: b.x - d, y: b.y - d, w: b.w + 2 * d, h: b.h + 2 * d});
    const label = grown(boxes.cueBand, 16);
    const pie = grown(boxes.pie, 3);
    const inside = (p, b) => p[0] >= b.x * k - 1 && p[1] >= b.y * k - 1 &&
        p[0] + p[2] <= (b.x + b.w) * k + 1 && p[1] + p[3] <= (b.y + b.h) * k + 1;
    assert.ok(paints.length >= 3, `the cue and the pie's steps painted: ${JSON.stringify(paints)}`);
    for (const p of paints) {
      assert.ok(inside(p, label) || inside(p, pie), `a paint beyond the label and the pie: ${p}`);
      assert.ok(p[2] < 500 * k, `a paint as wide as half the stage: ${p}`);
    }
    assert.ok(paints.some((p) => inside(p, label)), 'the cue painted');
    assert.ok(paints.filter((p) => inside(p, pie)).length >= 2, 'the pie painted step by step');
    assert.deepEqual([...errors], [], 'errors on the page');
  },

  // Space and Enter press the focused button once per press, however long held.
  async keyboard({browser, server, artifacts}) {
    const page = await browser.newPage();
    await open(page, server.url);
    await recordRound(page, FIRST_REVEAL);
    await page.keyboard.down('Space');
    for (let i = 0; i < 5; ++i) await page.keyboard.down('Space');  // repeats
    await page.keyboard.up('Space');
    const side = await checkRound(page, FIRST_REVEAL);
    await settle(page);
    checkRoundEnd(await shot(page, artifacts, 'keyboard-end'), side);
    // Enter starts the next round, which is 250 ms shorter.
    await recordRound(page, FIRST_REVEAL - 250);
    await page.keyboard.press('Enter');
    await checkRound(page, FIRST_REVEAL - 250);
  },

  // A click on each picture puts the yellow frame with its red rim behind that picture
  // alone; Start takes it away.
  async frame({browser, server, artifacts}) {
    const page = await browser.newPage();
    await open(page, server.url);
    let last = null;
    for (const key of ['left', 'right', 'logo']) {
      const p = pictures[key];
      await click(page, ...center(fit(p.image, p.box)));
      await settle(page);
      const s = await shot(page, artifacts, `frame-${key}`);
      const f = {x: p.box.x - 10, y: p.box.y - 10, w: 270, h: p.box.y + 330};
      const rim = 2.5;
      const edges = [[f.x + rim, f.y + 40], [f.x + f.w - rim, f.y + 40], [f.x + 60, f.y + rim],
                     [f.x + 60, f.y + f.h - rim]]
                        .filter(([x, y]) => x > 1 && x < 999 && y > 1 && y < 719);
      assert.ok(edges.length >= 2);
      for (const [x, y] of edges) assert.ok(is.red(at(s, x, y)), `${key}: red rim at ${x}, ${y}`);
      assert.ok(is.yellow(at(s, Math.max(f.x, 0) + 7, f.y + 7)), `${key}: yellow inside the rim`);
      const r = comparePicture(s, p.image, p.box, YELLOW);
      assert.deepEqual(r.misses.slice(0, 3), [], `${key}: the picture in front of the frame`);
      if (last) {
        const [x, y] = last;
        assert.ok(!is.red(at(s, x, y)), `${key}: the last frame is gone`);
      }
      last = edges[0];
    }
    await click(page, ...center(boxes.button));
    await settle(page);
    const s = await shot(page, artifacts, 'frame-hidden');
    assert.equal(count(s, {x: 0, y: 0, w: 1000, h: 720}, is.red), 0, 'Start hides the frame');
  },

  // The cue labels step an eighth of the way to the middle of the 1000 DP stage, at any
  // size of the browser's window: measured from one cue to the next on the same side.
  async cue_step({browser, server, artifacts}) {
    const page = await browser.newPage();
    const sizes = [{width: 2000, height: 1440, tolerance: 0.5}, {width: 1250, height: 900, tolerance: 1}];
    await open(page, server.url, {...sizes[0], deviceScaleFactor: 1});
    const seen = {left: [], right: []};
    // Six cues: neither label can reach the middle, and at least four steps are seen.
    for (let round = 0; round < 6; ++round) {
      const size = sizes[round < 3 ? 0 : 1];
      if (round === 3) {
        await page.setViewport({width: size.width, height: size.height, deviceScaleFactor: 1});
        await settle(page);
        const st = await stage(page);
        assert.ok(Math.abs(st.width - Math.min(size.width, size.height * 1000 / 720)) <= 1,
                  `the stage rescaled with the browser's window: ${st.width}`);
      }
      await record(page);
      await click(page, ...center(boxes.button));
      await page.waitForFunction(
          () => window.rec.states.some((s, i) => i > 0 && s.left !== s.right), {timeout: 5000, polling: 50});
      await settle(page);
      const s = await shot(page, artifacts, `cue-${round}`);
      const e = extent(s, boxes.cueBand, is.navy);
      assert.ok(e, 'a cue shown');
      const side = (e.left + e.right) / 2 < 500 ? 'left' : 'right';
      seen[side].push({centre: (e.left + e.right) / 2, tolerance: size.tolerance});
    }
    let pairs = 0;
    for (const [side, list] of Object.entries(seen)) {
      // The first cue of a side: one step from the label's place in the design.
      if (list.length) {
        const from = boxes[side + 'Label'];
        const want = from.x + from.w / 2 + (side === 'left' ? CUE_STEP : -CUE_STEP);
        assert.ok(Math.abs(list[0].centre - want) <= 3, `${side}: first cue at ${list[0].centre}`);
      }
      for (let i = 1; i < list.length; ++i, ++pairs) {
        const step = Math.abs(list[i].centre - list[i - 1].centre);
        const tolerance = Math.max(list[i].tolerance, list[i - 1].tolerance);
        assert.ok(Math.abs(step - CUE_STEP) <= tolerance,
                  `${side}: a step of ${step.toFixed(2)} DP, not ${CUE_STEP}`);
      }
    }
    assert.ok(pairs >= 4, 'six cues make at least four steps');
  },

  // A tab hidden and shown again activates the window, as switching windows does: the
  // frame goes, which otherwise stays.
  async activation({browser, server, artifacts}) {
    const page = await browser.newPage();
    await open(page, server.url);
    const p = pictures.left;
    await click(page, ...center(fit(p.image, p.box)));
    await new Promise((r) => setTimeout(r, 500));
    await settle(page);
    const rim = [p.box.x - 10 + 2.5, p.box.y + 30];
    assert.ok(is.red(at(await shot(page, artifacts, 'activation-framed'), ...rim)), 'framed');
    const other = await browser.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'hidden', {polling: 50});
    await page.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'visible', {polling: 50});
    await settle(page);
    const s = await shot(page, artifacts, 'activation-shown-again');
    assert.ok(!is.red(at(s, ...rim)), 'the frame is gone after the tab was shown again');
    assert.equal(count(s, {x: 0, y: 0, w: 1000, h: 720}, is.red), 0);
    checkStartScene(s, 'after activation');
    await other.close();
  },

  // Opened once, the page opens and plays with its server stopped: from the cache.
  async offline({browser, server, artifacts}) {
    const page = await browser.newPage();
    await open(page, server.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await server.stop();
    await assert.rejects(fetch(server.url), 'the server no longer answers');
    await page.reload({waitUntil: 'load'});
    await waitShown(page);
    assert.equal(await page.title(), CAPTION);
    assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), 'served by the cache');
    // The faces too.
    assert.deepEqual(await page.evaluate(() => [...document.fonts].map((f) => f.status)),
                     Object.values(FACES).map(() => 'loaded'), 'the faces loaded from the cache');
    checkStartScene(await shot(page, artifacts, 'offline-start'), 'offline');
    await recordRound(page, FIRST_REVEAL);
    await click(page, ...center(boxes.button));
    const side = await checkRound(page, FIRST_REVEAL);
    await settle(page);
    checkRoundEnd(await shot(page, artifacts, 'offline-round-end'), side);
  },

  // The faces the program carries, brought by the page as WOFF2 with their licences,
  // loaded before the game measures its first text and cached for use offline; the game
  // takes them where the device lacks the faces its scene names, as on the desktop.
  // Here the kai face is missing and Arial is not (fonts-liberation2 stands in for it);
  // on a bare device both are missing, and the scene looks the same.
  async fonts({browser, server, artifacts, chromium, site}) {
    const served = Object.values(FACES).map((face) => siteFace(site, face));
    for (const file of served) {
      const data = readFileSync(join(site, 'fonts', file));
      assert.equal(data.subarray(0, 4).toString('latin1'), 'wOF2', `${file} is WOFF2`);
    }
    const licences = readdirSync(join(ROOT, 'fonts', 'licenses'));
    assert.ok(licences.length >= 2, 'a licence for each face');
    for (const name of licences) {
      assert.ok(readFileSync(join(site, 'fonts', 'licenses', name))
                    .equals(readFileSync(join(ROOT, 'fonts', 'licenses', name))),
                `the site's ${name} is the faces' licence`);
    }

    const page = await browser.newPage();
    await page.evaluateOnNewDocument(watchText);
    const errors = await open(page, server.url);
    assert.deepEqual([...errors], [], 'errors on the page');
    const here = await textFaces(page);
    // Both faces were loaded when the game measured its first text.
    assert.deepEqual(here.facesAtFirstMeasure,
                     Object.values(FACES).map((f) => ({family: f.family, status: 'loaded'})),
                     'the faces loaded before the first text was measured');
    const want = Object.fromEntries(KAI_TEXTS.map((t) => [t, FACES.kai.family]));
    assert.deepEqual(here.faces, {...want, 'Time Up': 'Arial'}, 'the faces taken here');
    for (const file of served) {
      assert.ok(server.requests.includes('/fonts/' + file), `${file} fetched`);
    }
    const foreign = errors.requests.filter((u) => !u.startsWith(server.url) && !u.startsWith('blob:'));
    assert.deepEqual(foreign, [], 'requests beyond the page\'s own files');
    // The offline cache holds the faces and their licences.
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cached = await page.evaluate(async () => {
      const urls = [];
      for (const key of await caches.keys()) {
        for (const r of await (await caches.open(key)).keys()) urls.push(new URL(r.url).pathname);
      }
      return urls;
    });
    for (const file of [...served,
                        ...licences.map((n) => 'licenses/' + n)]) {
      assert.ok(cached.includes('/fonts/' + file), `fonts/${file} in the offline cache`);
    }
    const shown = await shot(page, artifacts, 'fonts-here');
    checkStartScene(shown, 'here');

    // The subsets draw the glyphs of the faces they were cut from, which this device
    // has under their own names: ink where those ink, and not boxes. The browser shades
    // the edges of an installed kai face a little differently from those of a page's
    // face, hence "beside"; another face's glyphs (AR PL UMing's, say) leave most of
    // their ink unmatched.
    const drawnHere = {};
    for (const [text, face, source] of [...BUTTON_LINES.map((t) => [t, FACES.kai, 'AR PL UKai TW']),
                                        ['Time Up', FACES.sans, 'Liberation Sans']]) {
      const r = await drawAlone(page, [`48px "${face.family}"`, `48px "${source}"`], text);
      drawnHere[text] = r.digests[0];
      assert.ok(r.ink[0] > 500, `${text}: inked in ${face.family} (${r.ink[0]} pixels)`);
      assert.deepEqual(r.unmatched, [0, 0],
                       `${text}: ${face.family} draws as ${source} (ink ${r.ink})`);
    }

    const bare = await bareDevice();
    const other = await launch(chromium, {env: bare.env});
    try {
      const page2 = await other.browser.newPage();
      await page2.evaluateOnNewDocument(watchText);
      const errors2 = await open(page2, server.url);
      assert.deepEqual([...errors2], [], 'errors on the page, bare device');
      const there = await textFaces(page2);
      assert.deepEqual(there.faces, {...want, 'Time Up': FACES.sans.family},
                       'the faces taken on a bare device');
      // The device has no kai glyphs of its own: without the page's face, the button's
      // text would stand in something else entirely.
      for (const text of BUTTON_LINES) {
        const own = await drawAlone(page2, ['48px "AR PL UKai TW", sans-serif'], text);
        assert.notEqual(own.digests[0], drawnHere[text], `${text}: the bare device has a kai face`);
      }
      for (const text of [...BUTTON_LINES, 'Time Up']) {
        const face = text === 'Time Up' ? FACES.sans : FACES.kai;
        const drawn = await drawAlone(page2, [`48px "${face.family}"`], text);
        assert.equal(drawn.digests[0], drawnHere[text], `${text}: the same glyphs on a bare device`);
      }
      const s = await shot(page2, artifacts, 'fonts-bare-device');
      checkStartScene(s, 'bare device');
      // The button, its two lines of text in the kai face, pixel for pixel as here.
      let differ = 0;
      for (const {x, y, c} of pixelsIn(s, boxes.button)) {
        const here = pixel(shown.image, x, y);
        if (c.some((v, i) => v !== here[i])) ++differ;
      }
      assert.equal(differ, 0, 'the button as drawn here, on a bare device');
    } finally {
      await other.close();
      await bare.remove();
    }
  },

  // The stage at device pixel ratios 1, 1.5 and 2: its canvas has a pixel for each of
  // the screen's, and the scene is the same.
  async pixel_ratio({browser, server, artifacts}) {
    for (const dpr of [1, 1.5, 2]) {
      const page = await browser.newPage();
      await open(page, server.url, {width: 1100, height: 800, deviceScaleFactor: dpr});
      const s = await shot(page, artifacts, `ratio-${dpr}`);
      const st = s.stage;
      assert.equal(st.dpr, dpr);
      const k = Math.min(st.viewportWidth * dpr / 1000, st.viewportHeight * dpr / 720);
      assert.equal(st.canvasWidth, Math.floor(1000 * k + 1e-6), `canvas width at ${dpr}`);
      assert.equal(st.canvasHeight, Math.floor(720 * k + 1e-6), `canvas height at ${dpr}`);
      assert.ok(Math.abs(st.width * dpr - st.canvasWidth) < 0.01 &&
                Math.abs(st.height * dpr - st.canvasHeight) < 0.01, 'one canvas pixel per device pixel');
      assert.equal(s.image.width, 1100 * dpr);
      checkStartScene(s, `ratio ${dpr}`);
      await page.close();
    }
  },
};

const test = tests[name];
if (!test) {
  console.error(`no such test: ${name} (${Object.keys(tests).join(', ')})`);
  process.exit(2);
}
const server = await serve(args.site);
const {browser, close} = await launch(args.chromium);
let failed = false;
try {
  await test({browser, server, artifacts: join(args.artifacts, name), chromium: args.chromium,
              site: args.site});
  // A page error, an unhandled rejection or a console error fails every test, whether
  // or not the test itself looked.
  assert.deepEqual(allErrors, [], 'errors on the pages this test opened');
  console.log(`web_${name}: passed`);
} catch (e) {
  failed = true;
  console.error(`web_${name}: FAILED\n`, e);
} finally {
  await close();
  await server.stop();
}
process.exit(failed ? 1 : 0);
