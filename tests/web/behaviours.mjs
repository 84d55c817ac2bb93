// What the game does as a person plays it, on the page: the same list of behaviours
// the desktop's window tests check (tests/window/), case for case, as a browser has
// them. The page's window is its stage, 1000 DP wide wherever it stands; it is
// activated when the tab is shown again or the browser's focus comes back to it
// (ui/web/library_pelorin.js).
import assert from 'node:assert/strict';
import {createWriteStream} from 'node:fs';
import {mkdir} from 'node:fs/promises';
import {join} from 'node:path';

import {Away, WAYS, canvasPixel} from './lib/away.mjs';
import {
  START_NAME, axeViolations, findStart, focusShown, outline, watchAccess,
} from './lib/access.mjs';
import {cssPoint, launch, open, shot, stage, until} from './lib/browser.mjs';
import {pixel} from './lib/png.mjs';
import {
  CUE_DELAY, LATE, center, checkRound, checkRoundEnd, click, pressesSeen, record, recordRound,
  reveal, roundRecorded, settle, sleep,
} from './lib/round.mjs';
import {
  Cues, PAGE_GREY, YELLOW, at, boxes, comparePicture, count, extent, fit, inkCentre, is, navyInk,
  pictures,
} from './lib/scene.mjs';
import {Random, mt19937_64, seedFrom} from './lib/seed.mjs';
import {checkStartScene} from './lib/start-scene.mjs';

const SIDES = ['left', 'right'];
const other = (side) => (side === 'left' ? 'right' : 'left');

// The selection frame behind a picture whose box stands at `box`: 10 DP out from it,
// 270 wide, as deep as the picture's top plus 330 (past the stage's bottom for the
// logo), a red rim round yellow, and the picture in front of it.
function frameOf(box) {
  return {x: box.x - 10, y: box.y - 10, w: 270, h: box.y + 330};
}

// A point of each of the frame's edges that the stage shows.
function rimPoints(box) {
  const f = frameOf(box);
  const rim = 2.5;
  return [[f.x + rim, f.y + 40], [f.x + f.w - rim, f.y + 40], [f.x + 60, f.y + rim],
          [f.x + 60, f.y + f.h - rim]]
      .filter(([x, y]) => x > 1 && x < 999 && y > 1 && y < 719);
}

function checkFrame(s, what, key, box) {
  const f = frameOf(box);
  const edges = rimPoints(box);
  assert.ok(edges.length >= 2, `${what}: the frame's edges on the stage`);
  for (const [x, y] of edges) assert.ok(is.red(at(s, x, y)), `${what}: red rim at ${x}, ${y}`);
  assert.ok(is.yellow(at(s, Math.max(f.x, 0) + 7, f.y + 7)), `${what}: yellow inside the rim`);
  const p = pictures[key];
  const r = comparePicture(s, p.image, box, YELLOW);
  assert.ok(r.opaque >= 10, `${what}: points of the picture to compare`);
  assert.deepEqual(r.misses.slice(0, 3), [], `${what}: the picture in front of the frame`);
}

// Anything of a frame, red or yellow, on the stage beside the pie and "Time Up".
function frameShown(s) {
  const frame = (c) => is.red(c) || is.yellow(c);
  return count(s, {x: 0, y: 0, w: 750, h: 720}, frame) +
      count(s, {x: 750, y: 0, w: 250, h: 545}, frame) > 0;
}

const timeUpShown = (s) => count(s, boxes.timeUp, is.red) > 300 * s.kx * s.kx;

// Whether the canvas, in view or not, holds a full pie: no white left in its circle.
function pieFullOnCanvas(page) {
  return page.evaluate((pie) => {
    const c = document.getElementById('stage');
    const k = c.width / 1000;
    const d = c.getContext('2d').getImageData(Math.ceil(pie.x * k), Math.ceil(pie.y * k),
                                              Math.floor(pie.w * k), Math.floor(pie.h * k));
    const r = d.width / 2;
    for (let y = 0; y < d.height; ++y) {
      for (let x = 0; x < d.width; ++x) {
        if ((x + 0.5 - r) ** 2 + (y + 0.5 - r) ** 2 > (0.85 * r) ** 2) continue;
        const i = (y * d.width + x) * 4;
        if (d.data[i] > 245 && d.data[i + 1] > 245 && d.data[i + 2] > 245) return false;
      }
    }
    return true;
  }, boxes.pie);
}

// How many red pixels the canvas, in view or not, holds in a box.
function redOnCanvas(page, b) {
  return page.evaluate((b) => {
    const c = document.getElementById('stage');
    const k = c.width / 1000;
    const d = c.getContext('2d').getImageData(Math.ceil(b.x * k), Math.ceil(b.y * k),
                                              Math.floor(b.w * k), Math.floor(b.h * k)).data;
    let red = 0;
    for (let i = 0; i < d.length; i += 4) if (d[i] > 200 && d[i + 1] < 70 && d[i + 2] < 70) ++red;
    return red;
  }, b);
}

// The side of the cue the test's last press brought up, once it stands: the board
// cleared first, so that a cue still standing from the last round is never taken for
// the new one.
async function cueOfLastPress(page, timeout = 5000) {
  const side = await page.waitForFunction(() => {
    const {sent, states} = window.rec;
    if (!sent.length) return false;
    const from = Math.max(0, states.findLastIndex((s) => s.t <= sent[sent.length - 1]));
    const later = states.slice(from);
    const cleared = later.findIndex((s) => !s.left && !s.right && !s.timeUp);
    if (cleared < 0) return false;
    const cue = later.slice(cleared).find((s) => s.left !== s.right);
    return cue ? (cue.left ? 'left' : 'right') : false;
  }, {polling: 20, timeout});
  return side.jsonValue();
}

async function pressForCue(page) {
  await record(page);
  await click(page, ...center(boxes.button));
  return cueOfLastPress(page);
}

// Holds a key down for `ms`, repeating as a keyboard does, thirty times a second.
async function hold(page, key, ms) {
  await page.keyboard.down(key);
  const end = Date.now() + ms;
  while (Date.now() < end) {
    await sleep(33);
    await page.keyboard.down(key);
  }
  await page.keyboard.up(key);
}

export const behaviours = {
  // Rounds 1 to 16, each a second from the press to its cue and max(2500, 6000 - 250 n)
  // ms from the cue to "Time Up" and the answer, under its cue label, which steps
  // towards the middle. The first is started by a tap and its answer selected; leaving
  // the page leaves "Time Up" and the frame be, coming back clears both, and only them.
  async rounds({browser, url, artifacts}) {
    const page = await browser.newPage();
    await open(page, url, {width: 1100, height: 800, deviceScaleFactor: 1, hasTouch: true});
    const away = new Away(page);
    const cues = new Cues();
    for (let n = 1; n <= 16; ++n) {
      await recordRound(page, reveal(n));
      if (n === 1) {
        const [cx, cy] = cssPoint(await stage(page), ...center(boxes.button));
        await page.touchscreen.tap(cx, cy);
      } else {
        await click(page, ...center(boxes.button));
      }
      const {side} = await checkRound(page, reveal(n));
      const x = cues.cue(side);
      await settle(page);
      checkRoundEnd(await shot(page, artifacts, `round-${n}-end`), side, x);
      if (n > 1) continue;

      const box = {...pictures[side].box, x};
      await click(page, ...center(fit(pictures[side].image, box)));
      await settle(page);
      checkFrame(await shot(page, artifacts, 'answer-selected'), 'selected', side, box);
      await away.leave('tab');
      const [rx, ry] = rimPoints(box)[0];
      assert.ok(is.red(await canvasPixel(page, rx, ry)), 'leaving the page cleared the frame');
      assert.ok(await redOnCanvas(page, boxes.timeUp) > 300, 'leaving the page cleared "Time Up"');
      await away.comeBack('tab');
      cues.activate();
      await settle(page);
      const back = await shot(page, artifacts, 'back-in-the-page');
      assert.ok(!timeUpShown(back) && count(back, boxes.timeUp, is.red) === 0,
                'coming back clears "Time Up"');
      assert.ok(!frameShown(back), 'coming back clears the frame');
      const r = comparePicture(back, pictures[side].image, box);
      assert.deepEqual(r.misses.slice(0, 3), [], 'the answer stays');
      assert.ok(count(back, boxes.cueBand, is.navy) > 200, 'the cue stays');
    }
    await away.close();
  },

  // Start pressed again mid-round starts the next round then and there: a press while
  // counting down drops the pending answer, a press while waiting for the cue the
  // pending cue. When exactly is the seed's choice.
  async start_mid_round({browser, url}) {
    const random = new Random(seedFrom('PELORIN_MOMENT_SEED', 'Moment'));
    const page = await browser.newPage();
    await open(page, url);
    // Counting down in round 1, Start begins round 2.
    await recordRound(page, reveal(2));
    await click(page, ...center(boxes.button));
    await cueOfLastPress(page);
    const into = random.between(100, reveal(1) - 500);
    console.log(`Start again ${into} ms into the countdown`);
    await sleep(into);
    await click(page, ...center(boxes.button));
    await checkRound(page, reveal(2), {seen: 2});
    // Waiting for the cue of round 3, Start begins round 4.
    await recordRound(page, reveal(4));
    await click(page, ...center(boxes.button));
    const wait = random.between(50, CUE_DELAY - 400);
    console.log(`Start again ${wait} ms into the wait for the cue`);
    await sleep(wait);
    await click(page, ...center(boxes.button));
    const {sent} = await checkRound(page, reveal(4));
    // What this case is about: the second press came before the first one's cue was due.
    assert.ok(sent.length === 2 && sent[1] - sent[0] < CUE_DELAY,
              `the presses ${sent.map((t) => (t - sent[0]).toFixed(1))} ms apart: not while waiting`);
  },

  // A click on each picture puts the yellow frame with its red rim behind that picture
  // alone, the logo's reaching past the stage's bottom; Start takes it away.
  async frame({browser, url, artifacts}) {
    const page = await browser.newPage();
    await open(page, url);
    let last = null;
    for (const key of ['left', 'right', 'logo']) {
      const p = pictures[key];
      await click(page, ...center(fit(p.image, p.box)));
      await settle(page);
      const s = await shot(page, artifacts, `frame-${key}`);
      checkFrame(s, key, key, p.box);
      if (last) assert.ok(!is.red(at(s, ...last)), `${key}: the last frame is gone`);
      last = rimPoints(p.box)[0];
      if (key === 'logo') {
        // No bottom edge: yellow right down to the stage's own outline.
        const f = frameOf(p.box);
        assert.ok(f.y + f.h > 720, 'the logo\'s frame is deeper than the stage');
        for (const y of [700, 712, 716]) {
          assert.ok(is.yellow(at(s, 150, y)), `logo: yellow at 150, ${y}`);
        }
      }
    }
    await click(page, ...center(boxes.button));
    await settle(page);
    const s = await shot(page, artifacts, 'frame-hidden');
    assert.equal(count(s, {x: 0, y: 0, w: 1000, h: 720}, is.red), 0, 'Start hides the frame');
  },

  // The cue labels step an eighth of the way from their pictures to the middle of the
  // window's outer width, which on the page is the stage's 1000 DP at any size of the
  // browser's window, and stop there; each activation measures the steps again from
  // where the pictures stand. Two cues a side at one size; then the window resized
  // and activated again, and cues until each label has reached the middle and stayed.
  async cue_step({browser, url, artifacts}) {
    const page = await browser.newPage();
    const sizes = [{width: 2000, height: 1440, deviceScaleFactor: 1},
                   {width: 1250, height: 900, deviceScaleFactor: 1}];
    await open(page, url, sizes[0]);
    const away = new Away(page);
    const cues = new Cues(1000);
    const half = (side) => (side === 'left' ? {x: 1, y: 402, w: 499, h: 70} :
                                              {x: 500, y: 402, w: 499, h: 70});
    const middle = (e) => (e.left + e.right) / 2;
    const start = await shot(page, artifacts, 'cue-start');
    const startMiddle = Object.fromEntries(SIDES.map((side) => {
      const e = extent(start, half(side), is.navy);
      assert.ok(e, `the ${side} label at the start`);
      return [side, middle(e)];
    }));
    console.log(`Middle ${cues.mid} DP, steps ${cues.step.left} and ${cues.step.right} DP`);
    const seen = {left: [], right: []};
    let resized = false;
    let lastSide = null;
    const done = () => resized &&
        SIDES.every((side) => seen[side].filter((c) => c.resized && c.want === cues.mid).length >= 2);
    for (let press = 1; !done(); ++press) {
      assert.ok(press <= 70, `70 presses did not bring both labels to the middle: ${JSON.stringify(seen)}`);
      if (!resized && SIDES.every((side) => seen[side].length >= 2)) {
        await page.setViewport(sizes[1]);
        await away.leave('tab');
        await away.comeBack('tab');
        cues.activate();
        resized = true;
        const st = await stage(page);
        assert.ok(Math.abs(st.width - Math.min(1250, 900 * 1000 / 720)) <= 1,
                  `the stage rescaled with the browser's window: ${st.width}`);
        console.log(`Resized and activated: steps ${cues.step.left} and ${cues.step.right} DP`);
      }
      const side = lastSide = await pressForCue(page);
      await settle(page);
      const s = await shot(page, artifacts, `cue-${press}`);
      const e = extent(s, boxes.cueBand, is.navy);
      assert.ok(e && e.right - e.left < 250, `press ${press}: one cue label`);
      seen[side].push({middle: middle(e), centre: inkCentre(s, boxes.cueBand, navyInk),
                       want: cues.cue(side), pixel: 1 / s.kx, resized});
    }
    for (const side of SIDES) {
      const list = seen[side];
      console.log(`${side}: labels at ${list.map((c) => c.want.toFixed(3)).join(', ')}; ink ` +
                  `centres ${list.map((c) => c.centre.toFixed(3)).join(', ')}`);
      // "舉左手" is centred in the same box as "左手", its ink not quite so.
      const first = list[0].want - boxes[side + 'Label'].x;
      const moved = list[0].middle - startMiddle[side];
      assert.ok(Math.abs(moved - first) <= 1.5,
                `${side}: the first cue's label moved ${moved.toFixed(2)} DP, not ${first.toFixed(2)}`);
      // The same text moved: only the rounding to whole pixels differs.
      for (let i = 1; i < list.length; ++i) {
        const want = list[i].want - list[0].want;
        const got = list[i].centre - list[0].centre;
        const tolerance = Math.max(list[i].pixel, list[0].pixel);
        assert.ok(Math.abs(got - want) <= tolerance,
                  `${side}, cue ${i + 1}: ${got.toFixed(2)} DP from the first, not ${want.toFixed(2)}`);
      }
    }
    // The last cue's answer: its picture under the label, in the middle.
    await page.waitForFunction(() => window.rec.states.some((s) => s.timeUp), {timeout: 10000});
    await settle(page);
    checkRoundEnd(await shot(page, artifacts, 'cue-answer'), lastSide, cues.label[lastSide]);
    await away.close();
  },

  // The seed in the page's address sets the program's draw: two pages opened with the
  // same seed cue the same sides, those that mt19937_64 draws from it; two opened
  // without one, or with one that is not all digits, cue different sides (twenty fair
  // choices repeat by chance once in 2^20).
  async cue_sequence({browser, server, gameSeed}) {
    const presses = 20;
    const addresses = [`?seed=${gameSeed}`, `?seed=${gameSeed}`, '', `?seed=${gameSeed}x`];
    const sequences = await Promise.all(addresses.map(async (query) => {
      // Each in a window of its own, all in view at once.
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await open(page, server.url + query);
      let sides = '';
      for (let i = 0; i < presses; ++i) sides += (await pressForCue(page))[0].toUpperCase();
      await context.close();
      console.log(`${query || 'no seed'}: ${sides}`);
      return sides;
    }));
    // Random(2) + 1 is the side, 1 the left: the engine's next output, even or odd.
    const drawn = mt19937_64(gameSeed, presses).map((v) => (v % 2n === 0n ? 'L' : 'R')).join('');
    assert.equal(sequences[0], sequences[1], 'the same seed, the same sides');
    assert.equal(sequences[0], drawn, 'the sides the seed draws');
    assert.notEqual(sequences[2], sequences[3], 'two pages without a seed cued the same sides');
    assert.notEqual(sequences[3], drawn, 'a seed followed by a letter taken for the seed');
  },

  // Every way of leaving the page and coming back, not just the first: leaving leaves
  // the frame be, coming back clears it; and a page minimised and restored at once is
  // back as it was.
  async activation({browser, url, artifacts}) {
    const page = await browser.newPage();
    await open(page, url);
    const away = new Away(page);
    for (const [i, way] of WAYS.entries()) {
      const key = ['left', 'right', 'logo'][i];
      const p = pictures[key];
      await click(page, ...center(fit(p.image, p.box)));
      await settle(page);
      checkFrame(await shot(page, artifacts, `${way}-framed`), way, key, p.box);
      await away.leave(way);
      await sleep(100);
      for (const [x, y] of rimPoints(p.box)) {
        assert.ok(is.red(await canvasPixel(page, x, y)), `${way}: the frame stays while away`);
      }
      if (way === 'focus') {
        checkFrame(await shot(page, artifacts, `${way}-away`), `${way}, away`, key, p.box);
      }
      await away.comeBack(way);
      await settle(page);
      const s = await shot(page, artifacts, `${way}-back`);
      assert.ok(!frameShown(s), `${way}: coming back clears the frame`);
      checkStartScene(s, `back by ${way}`);
    }
    const before = await stage(page);
    for (const delay of [0, 5, 20, 40]) {
      await away.leave('minimise');
      await sleep(delay);
      await away.comeBack('minimise');
      for (const end = Date.now() + 250; Date.now() < end; await sleep(10)) {
        assert.deepEqual(await stage(page), before, `restored ${delay} ms after minimising`);
      }
    }
    await settle(page);
    checkStartScene(await shot(page, artifacts, 'restored'), 'restored');
    await away.close();
  },

  // Coming back during the countdown, whichever way the page was left, fills the pie
  // at once, and the answer still comes on time. After the answer, a click on its
  // picture in a page left behind activates the page first (clearing "Time Up") and
  // frames the picture after; the frame stays.
  async activation_countdown({browser, url, artifacts}) {
    const page = await browser.newPage();
    await open(page, url);
    const away = new Away(page);
    const cues = new Cues();
    const ways = [['tab', 'focus'], ['focus', 'tab'], ['minimise', 'minimise']];
    for (const [i, [during, then]] of ways.entries()) {
      const n = i + 1;
      await recordRound(page, reveal(n));
      await click(page, ...center(boxes.button));
      const side = await cueOfLastPress(page);
      const x = cues.cue(side);
      await sleep(300);
      await away.leave(during);
      assert.ok(!(await pieFullOnCanvas(page)), `${during}: leaving the page filled the pie`);
      await sleep(300);
      await away.comeBack(during);
      cues.activate();
      const r = await checkRound(page, reveal(n));
      const back = r.returns.at(-1);
      assert.ok(back > r.cue, `${during}: came back after the cue`);
      // The pie as the cue restarted it, then full.
      const restarted = r.states.find((s) => s.t >= r.cue && !s.pieFull);
      const full = restarted && r.states.find((s) => s.t > restarted.t && s.pieFull);
      assert.ok(full, `${during}: the pie never filled: ${JSON.stringify(r.states)}`);
      console.log(`${during}: the pie full ${(full.t - back).toFixed(1)} ms after coming back, ` +
                  `${(full.t - r.cue).toFixed(1)} ms after the cue`);
      assert.ok(full.t >= back && full.t - back <= LATE && !full.timeUp,
                `${during}: the pie not full at once on coming back: ${JSON.stringify(r.states)}`);

      const p = pictures[side];
      const box = {...p.box, x};
      await settle(page);
      await away.leave(then);
      if (then === 'focus') {
        const s = await shot(page, artifacts, `${n}-left-after-the-answer`);
        assert.ok(timeUpShown(s), `${then}: leaving the page cleared "Time Up"`);
      } else {
        // Shown again, and the click follows at once.
        await away.comeBack(then);
      }
      await click(page, ...center(fit(p.image, box)));
      cues.activate();
      await settle(page);
      // The stage takes the press for itself, and the browser's focus stays where it
      // went; its return later takes nothing away.
      for (const moment of ['clicked', 'a-moment-later', 'focus-back']) {
        if (moment === 'focus-back') await away.comeBack('focus');
        const s = await shot(page, artifacts, `${n}-${then}-${moment}`);
        assert.equal(count(s, boxes.timeUp, is.red), 0, `${then}, ${moment}: "Time Up" cleared`);
        checkFrame(s, `${then}, ${moment}`, side, box);
        await sleep(500);
      }
    }
    await away.close();
  },

  // The Start button from the keyboard: Tab leaves the focus on it (the page's own, for
  // assistive technology); Space presses it as it comes up, once however long it is
  // held; Enter as it goes down, once, its cue coming while it is still held.
  async keyboard({browser, url, artifacts}) {
    const page = await browser.newPage();
    await open(page, url);
    await page.evaluate(() => {
      window.repeats = 0;
      window.addEventListener('keydown', (e) => { if (e.repeat) ++window.repeats; }, true);
    });
    const cues = new Cues();
    await record(page);
    await page.keyboard.press('Tab');
    await settle(page);
    assert.ok(await page.evaluate(() => document.hasFocus() && document.activeElement.tagName === 'BUTTON'),
              'Tab took the focus elsewhere than the page\'s Start button');
    await shot(page, artifacts, 'after-tab');
    const tabbed = await page.evaluate(() => window.rec.states);
    assert.equal(pressesSeen(tabbed).length, 0, 'Tab pressed Start');
    assert.ok(tabbed.at(-1).left && tabbed.at(-1).right && !tabbed.at(-1).timeUp, 'the start scene after Tab');

    await recordRound(page, reveal(1));
    await hold(page, 'Space', 2000);
    const spaced = await checkRound(page, reveal(1));
    await settle(page);
    checkRoundEnd(await shot(page, artifacts, 'space-end'), spaced.side, cues.cue(spaced.side));

    await recordRound(page, reveal(2));
    const down = Date.now();
    await hold(page, 'Enter', 3000);
    const held = Date.now() - down;
    const entered = await checkRound(page, reveal(2));
    assert.ok(entered.cue - entered.press < held, 'the cue came while Enter was held');
    await settle(page);
    checkRoundEnd(await shot(page, artifacts, 'enter-end'), entered.side, cues.cue(entered.side));
    const repeats = await page.evaluate(() => window.repeats);
    console.log(`${repeats} repeats of the held keys reached the page`);
    assert.ok(repeats > 60, 'the held keys did not repeat: the test shows nothing');
  },

  // A presenter remote: PageDown, PageUp and the arrows some remotes send press Start as
  // they go down, each a round timed from its press; B and "." (black the screen) press
  // nothing; a held PageDown presses once; a double-click's burst is two presses, the
  // round that plays the second's.
  async remote_keys({browser, url, artifacts}) {
    const page = await browser.newPage();
    await open(page, url);
    const cues = new Cues();
    let n = 0;
    for (const key of ['PageDown', 'PageUp', 'ArrowRight', 'ArrowLeft']) {
      ++n;
      await recordRound(page, reveal(n));
      await page.keyboard.press(key);
      const round = await checkRound(page, reveal(n));
      await settle(page);
      checkRoundEnd(await shot(page, artifacts, `${key}-end`), round.side, cues.cue(round.side));
    }

    await record(page);
    await page.keyboard.press('KeyB');
    await page.keyboard.press('Period');
    await sleep(1500);
    const blacked = await page.evaluate(() => {
      window.rec.detach();
      return window.rec.states;
    });
    assert.ok(blacked.length > 0, 'nothing recorded after B and "."');
    assert.equal(pressesSeen(blacked).length, 0, 'B or "." pressed Start');
    assert.ok(blacked.at(-1).timeUp, 'the answer did not stay up after B and "."');

    ++n;
    await recordRound(page, reveal(n));
    await page.evaluate(() => {
      window.repeats = 0;
      window.addEventListener('keydown', (e) => { if (e.repeat) ++window.repeats; }, true);
    });
    await hold(page, 'PageDown', 3000);
    const held = await checkRound(page, reveal(n));
    assert.ok(await page.evaluate(() => window.repeats) > 60,
              'the held PageDown did not repeat: the test shows nothing');
    await settle(page);
    checkRoundEnd(await shot(page, artifacts, 'held-end'), held.side, cues.cue(held.side));

    n += 2;
    await recordRound(page, reveal(n));
    await page.keyboard.press('PageDown');
    await page.keyboard.press('PageDown');
    const burst = await checkRound(page, reveal(n));
    await settle(page);
    checkRoundEnd(await shot(page, artifacts, 'burst-end'), burst.side, cues.cue(burst.side));
  },

  // What assistive technology finds of the page and does with it: a main landmark, the
  // window's heading as the h1 and Start as a button by its name, which axe-core finds
  // nothing wrong with, then or at a round's end. Its focus, arriving by an assistive
  // tool or by Tab from the page's start, shows on the stage's button. The button plays
  // a round from Enter and from Space while it has the focus, and from a screen
  // reader's click: each one press (the rounds' countdowns shorten by one round each),
  // the cue no sooner than a second after it. The live region then holds the cue the
  // stage shows, later "Time Up", and is left alone while the pie counts down.
  async accessibility({browser, url, artifacts}) {
    const moved = await browser.newPage();
    await open(moved, url);
    assert.ok(!focusShown(await shot(moved, artifacts, 'before-focus')), 'the focus shown at the start');
    await (await findStart(moved)).focus();
    await settle(moved);
    assert.ok(focusShown(await shot(moved, artifacts, 'focus-moved-there')),
              'an assistive tool\'s focus on Start not shown on the stage');
    await moved.close();

    const page = await browser.newPage();
    await open(page, url);
    const tree = outline(await page.accessibility.snapshot({interestingOnly: false}));
    assert.ok(tree.some((n) => n.role === 'main'), `no main landmark: ${JSON.stringify(tree)}`);
    assert.ok(tree.some((n) => n.role === 'heading' && n.level === 1 && n.name === 'Sovrati'),
              `no heading "Sovrati": ${JSON.stringify(tree)}`);
    assert.equal(tree.filter((n) => n.role === 'button' && n.name === START_NAME).length, 1,
                 `one button "${START_NAME}": ${JSON.stringify(tree)}`);
    assert.ok(tree.some((n) => n.live === 'polite'), `no polite live region: ${JSON.stringify(tree)}`);
    // What a search engine or a list of bookmarks says of the page.
    const description = await page.$eval('meta[name="description"]', (m) => m.content);
    assert.ok(/遊戲/.test(description) && description.length < 80, `the page's description: ${description}`);
    assert.deepEqual(await axeViolations(page), [], 'axe-core at the start');

    const cues = new Cues();
    await watchAccess(page);
    await page.keyboard.press('Tab');
    await settle(page);
    const focused = outline(await page.accessibility.snapshot({interestingOnly: false}));
    assert.ok(focused.some((n) => n.role === 'button' && n.name === START_NAME && n.focused),
              `Tab from the page's start did not focus Start: ${JSON.stringify(focused)}`);
    assert.ok(focusShown(await shot(page, artifacts, 'after-tab')), 'the focus not shown after Tab');
    const ways = [
      ['Enter', () => page.keyboard.press('Enter')],
      ['Space', () => page.keyboard.press('Space')],
      ['a screen reader\'s click', async () => {
        const start = await findStart(page);
        await start.evaluate((b) => { window.rec.press(); b.click(); });
      }],
    ];
    let n = 0;
    for (const [way, press] of ways) {
      ++n;
      await recordRound(page, reveal(n));
      await press();
      const round = await checkRound(page, reveal(n));
      const log = await page.evaluate(() => window.access.log);
      const dump = () => JSON.stringify(log.map((e) => ({...e, t: +(e.t - round.press).toFixed(1)})));
      const cueText = round.side === 'left' ? '舉左手' : '舉右手';
      const cue = log.find((e) => e.t > round.press && e.live.includes(cueText));
      const timeUp = log.find((e) => e.t > round.press && e.live.includes('Time Up'));
      assert.ok(cue && timeUp, `${way}: the cue "${cueText}" and then "Time Up" live: ${dump()}`);
      console.log(`${way}: "${cueText}" live ${(cue.t - round.press).toFixed(1)} ms after the ` +
                  `press, "Time Up" ${(timeUp.t - round.press).toFixed(1)} ms`);
      assert.ok(cue.t >= round.press + CUE_DELAY && cue.t <= round.cue + LATE,
                `${way}: the cue live at the wrong time (stage: ${(round.cue - round.press).toFixed(1)}): ${dump()}`);
      assert.ok(timeUp.t >= round.press + CUE_DELAY + reveal(n) && timeUp.t <= round.timeUp + LATE,
                `${way}: "Time Up" live at the wrong time (stage: ` +
                    `${(round.timeUp - round.press).toFixed(1)}): ${dump()}`);
      assert.equal(log.filter((e) => e.t > cue.t && e.t < timeUp.t).length, 0,
                   `${way}: the live region changed while the pie counted down: ${dump()}`);
      assert.equal(timeUp.heading, '請按指示舉上左手或右手', `${way}: the h1 in a round`);
      await settle(page);
      checkRoundEnd(await shot(page, artifacts, `${n}-end`), round.side, cues.cue(round.side));
      if (n < ways.length) {
        assert.ok(await page.evaluate(() => document.activeElement.tagName === 'BUTTON'),
                  `${way}: the focus left Start`);
      }
    }
    assert.deepEqual(await axeViolations(page), [], 'axe-core at a round\'s end');
  },

  // Closing the page, or leaving it for another, at any moment of a round: no prompt,
  // no error, and gone as soon as a plain page closed or left at the same instant. The
  // moment is the seed's choice.
  async close({browser, url}) {
    const random = new Random(seedFrom('PELORIN_CLOSE_SEED', 'Close'));
    const moments = ['at the start scene', 'waiting for the cue', 'counting down', 'answered',
                     'during a burst of Start'];
    for (let run = 0; run < moments.length + 1; ++run) {
      const moment = moments[run % moments.length];
      const way = random.pick(['closed', 'left for another']);
      const what = `${moment}, ${way}`;
      const page = await browser.newPage();
      const dialogs = [];
      page.on('dialog', (d) => {
        dialogs.push(d.type());
        d.dismiss().catch(() => {});
      });
      const errors = await open(page, url);
      // A plain page in a window of its own, closed or left the same way at the same
      // instant.
      const context = await browser.createBrowserContext();
      const blank = await context.newPage();
      await blank.goto('data:text/html,<p>plain</p>');
      await page.bringToFront();
      const start = () => click(page, ...center(boxes.button));
      let closing = null;
      const closeBoth = () => {
        const timed = async (p) => {
          const t = performance.now();
          if (way === 'closed') {
            await Promise.all([new Promise((resolve) => p.once('close', resolve)),
                               p.close({runBeforeUnload: true})]);
          } else {
            await p.goto('about:blank');
          }
          return performance.now() - t;
        };
        closing = Promise.all([timed(page), timed(blank)]);
        return closing;
      };
      if (moment === 'at the start scene') {
        await sleep(random.between(0, 300));
      } else if (moment === 'waiting for the cue') {
        await start();
        await sleep(random.between(0, 900));
      } else if (moment === 'counting down') {
        await record(page);
        await start();
        await cueOfLastPress(page);
        await sleep(random.between(50, reveal(1) - 100));
      } else if (moment === 'answered') {
        await record(page);
        await start();
        await page.waitForFunction(() => window.rec.states.some((s) => s.timeUp), {timeout: 15000});
        await sleep(random.between(0, 500));
      } else {
        const clicks = random.between(10, 40);
        const closeAfter = random.between(0, clicks);
        for (let i = 0; i < clicks; ++i) {
          if (i === closeAfter) closeBoth();
          // The clicks after the request may find the page gone.
          await start().catch(() => {});
        }
        if (!closing) closeBoth();
      }
      if (!closing) closeBoth();
      const [took, control] = await closing;
      console.log(`${what}: gone after ${took.toFixed(1)} ms, a plain page after ${control.toFixed(1)}`);
      assert.deepEqual(dialogs, [], `${what}: a prompt`);
      assert.deepEqual([...errors], [], `${what}: errors on the page`);
      assert.ok(took <= control + LATE, `${what}: ${took.toFixed(1)} ms to go`);
      if (way === 'closed') assert.ok(page.isClosed(), `${what}: the page not closed`);
      else await page.close();
      await context.close();
    }
  },

  // Thousands of random actions, clicks anywhere, keys, resizes, the tab hidden and
  // shown, the window minimised and restored, the focus going and coming back, then a
  // round that still plays as it should, and nothing reported. The seed is printed;
  // PELORIN_SOAK_SEED plays the same actions again.
  async soak({browser, url, artifacts}) {
    const seed = seedFrom('PELORIN_SOAK_SEED', 'Soak');
    const random = new Random(seed);
    const page = await browser.newPage();
    const home = {width: 1100, height: 800, deviceScaleFactor: 1};
    await open(page, url, home);
    const away = new Away(page);
    await mkdir(artifacts, {recursive: true});
    const log = createWriteStream(join(artifacts, 'soak-actions.log'));
    log.write(`seed ${seed}\n`);
    let st = await stage(page);
    let viewport = home;
    const stagePoint = (b) => cssPoint(st, random.real(b.x, b.x + b.w), random.real(b.y, b.y + b.h));
    const anywhere = () => [random.real(0, viewport.width), random.real(0, viewport.height)];
    const targets = [boxes.button, pictures.left.box, pictures.right.box, pictures.logo.box,
                     {x: 0, y: 0, w: 1000, h: 720}];
    const nap = (ms) => sleep(random.between(0, ms));
    const tally = {};
    const spent = {};
    const actions = [
      ['start', 300, async () => { await page.mouse.click(...stagePoint(boxes.button)); await nap(4); }],
      ['picture', 200, async () => { await page.mouse.click(...stagePoint(random.pick(targets))); await nap(4); }],
      ['anywhere', 120, async () => { await page.mouse.click(...anywhere()); await nap(4); }],
      ['burst', 30, async () => {
        for (let n = random.between(5, 20); n > 0; --n) await page.mouse.click(...stagePoint(boxes.button));
      }],
      ['drag', 50, async () => {
        await page.mouse.move(...(random.between(0, 1) ? stagePoint(boxes.button) : anywhere()));
        await page.mouse.down();
        await page.mouse.move(...anywhere(), {steps: random.between(1, 3)});
        await nap(20);
        await page.mouse.up();
      }],
      ['key', 110, async () => {
        await page.keyboard.press(random.pick(['Space', 'Enter', 'Tab', 'Escape', 'KeyA', 'ArrowLeft']));
        await nap(4);
      }],
      ['held key', 6, () => hold(page, random.pick(['Space', 'Enter']), random.between(50, 400))],
      ['resize', 30, async () => {
        viewport = {width: random.between(400, 1600), height: random.between(300, 1100),
                    deviceScaleFactor: random.pick([1, 1, 1, 1.5, 2])};
        await page.setViewport(viewport);
        st = await stage(page);
      }],
      ['tab', 20, async () => {
        await away.leave('tab');
        await nap(50);
        await away.comeBack('tab');
      }],
      ['minimise', 10, async () => {
        await away.leave('minimise');
        await nap(50);
        await away.comeBack('minimise');
      }],
      ['focus', 40, async () => {
        await away.leave('focus');
        await nap(50);
        // Back by a click on the stage, or as the browser gives the focus back.
        if (random.between(0, 1)) await page.mouse.click(...stagePoint(random.pick(targets)));
        else await away.comeBack('focus');
      }],
      ['pause', 3, () => sleep(random.between(100, 600))],
    ];
    const total = actions.reduce((sum, [, weight]) => sum + weight, 0);
    const soakActions = 3000;
    const begun = Date.now();
    for (let i = 1; i <= soakActions; ++i) {
      let roll = random.between(0, total - 1);
      const [name, , act] = actions.find(([, weight]) => (roll -= weight) < 0);
      log.write(`${i} ${name}\n`);
      tally[name] = (tally[name] || 0) + 1;
      const t = Date.now();
      await act();
      spent[name] = (spent[name] || 0) + Date.now() - t;
      // The page has caught up with everything sent.
      if (i % 25 === 0) await settle(page);
    }
    log.end();
    console.log(`Soak: ${soakActions} actions in ${((Date.now() - begun) / 1000).toFixed(1)} s: ` +
                JSON.stringify(tally) + `; ms spent on each: ${JSON.stringify(spent)}`);
    assert.ok(tally.start > 100 && tally.tab > 5 && tally.focus > 10 && tally.resize > 5,
              'the soak played too little of some action');

    // Back to the page's first size, in view and in focus: a round plays as it should,
    // with the shortest countdown by now, its answer under its cue wherever that stands.
    await page.setViewport(home);
    await away.comeBack('focus');
    await settle(page);
    // A cue still to come after the last press comes first.
    await record(page);
    await page.waitForFunction(() => window.rec.states.at(-1).left || window.rec.states.at(-1).right,
                               {polling: 20, timeout: 3000});
    await recordRound(page, reveal(16));
    await click(page, ...center(boxes.button));
    const {side} = await checkRound(page, reveal(16));
    await settle(page);
    const end = await shot(page, artifacts, 'soak-round-end');
    const e = extent(end, boxes.cueBand, is.navy);
    assert.ok(e, 'the cue after the soak');
    // The label's box is centred on its text's ink.
    const x = (e.left + e.right) / 2 - boxes.leftLabel.w / 2;
    console.log(`The cue's label at ${x.toFixed(2)} DP`);
    checkRoundEnd(end, side, x);
    await away.close();
  },

  // Presentation: F11 or F5 makes the page full screen, the stage as large as the screen
  // holds it in the middle of the grey, one activation each way, its cue steps still
  // from a window 1000 DP wide; F5 on stage neither reloads nor leaves; Shift+F5, F11
  // or Esc end it, and the stage fits the browser's window again. Headless Chromium's
  // screen is the size it is told (--screen-info); the window is smaller.
  async presentation({chromium, url, artifacts}) {
    const screens = [
      {w: 1920, h: 1080, stage: {left: 210, top: 0, width: 1500, height: 1080},
       enter: ['F11'], leave: ['Shift', 'F5']},
      {w: 1280, h: 720, stage: {left: 140, top: 0, width: 1000, height: 720},
       enter: ['F5'], leave: ['F11'], again: ['F11'], leaveAgain: ['Escape']},
    ];
    const press = async (page, keys) => {
      for (const k of keys) await page.keyboard.down(k);
      for (const k of [...keys].reverse()) await page.keyboard.up(k);
    };
    // Until the page is full screen, or not, and its viewport `width` wide.
    const fullScreen = (page, on, width) => page.waitForFunction(
        (on, width) => !!document.fullscreenElement === on &&
            document.documentElement.clientWidth === width,
        {polling: 20, timeout: 5000}, on, width);
    for (const sc of screens) {
      const what = `${sc.w} x ${sc.h}`;
      const {browser, close} = await launch(chromium, {
        args: [`--screen-info={${sc.w}x${sc.h}}`, '--window-size=1100,800'], viewport: null,
      });
      try {
        const page = (await browser.pages())[0];
        const errors = await open(page, url, null);
        // Every activation the page hands the program, counted where the page calls it.
        // The export is a stub that puts the program's own function in its place on its
        // first call: the count is put back in front of that.
        await page.evaluate(() => {
          window.activations = 0;
          window.loadedOnce = true;
          let inner = Module._pelorin_web_activation;
          const counted = (...a) => {
            ++window.activations;
            const result = inner(...a);
            if (Module._pelorin_web_activation !== counted) {
              inner = Module._pelorin_web_activation;
              Module._pelorin_web_activation = counted;
            }
            return result;
          };
          Module._pelorin_web_activation = counted;
        });
        const windowed = await stage(page);
        // The page reports the change after the resize it brings: the count, once it
        // reaches `n`, and a moment later.
        const activations = async (n) => {
          await page.waitForFunction((n) => window.activations >= n, {polling: 20, timeout: 3000}, n)
              .catch(() => {});
          await sleep(200);
          return page.evaluate(() => window.activations);
        };

        await press(page, sc.enter);
        await fullScreen(page, true, sc.w);
        await settle(page);
        assert.equal(await activations(1), 1, `${what}: entering is one activation`);
        // The pictures are decoded again for the new scale, a moment after the rest.
        // The start scene's check samples the logo too coarsely at exactly the design's
        // size: there, the hands alone.
        const s = await until(async () => {
          const s = await shot(page, artifacts, `presentation-${sc.w}`);
          if (s.kx > 1) {
            checkStartScene(s, `${what} on stage`);
          } else {
            for (const key of ['left', 'right']) {
              const r = comparePicture(s, pictures[key].image, pictures[key].box);
              assert.ok(r.opaque >= 10 && r.misses.length === 0, `${what}: the ${key} picture`);
            }
          }
          return s;
        });
        const st = s.stage;
        for (const k of ['left', 'top', 'width', 'height']) {
          assert.ok(Math.abs(st[k] - sc.stage[k]) < 0.5, `${what}: the stage's ${k} ${st[k]}`);
        }
        assert.equal(st.canvasWidth, sc.stage.width, `${what}: a canvas pixel per screen pixel`);
        // The grey beside the stage on both sides, all the way up and down; the stage's
        // own white at its edges.
        for (const y of [0, sc.h / 2, sc.h - 1]) {
          for (const x of [0, sc.stage.left - 1, sc.stage.left + sc.stage.width, sc.w - 1]) {
            assert.deepEqual(pixel(s.image, x, y).slice(0, 3), PAGE_GREY, `${what}: grey at ${x}, ${y}`);
          }
        }
        assert.ok(is.white(at(s, 500, 80)) && is.white(at(s, 3, 300)) && is.white(at(s, 997, 300)),
                  `${what}: the stage's white inside its edges`);

        // A round from the stage: the first cue steps its label as far as a window
        // 1000 DP wide makes it.
        const cues = new Cues(1000);
        const start = extent(s, boxes.cueBand, is.navy);
        const side = await pressForCue(page);
        await settle(page);
        const cued = await shot(page, artifacts, `presentation-${sc.w}-cue`);
        const half = side === 'left' ? {x: 1, y: 408, w: 499, h: 58} : {x: 500, y: 408, w: 499, h: 58};
        const before = extent(s, half, is.navy);
        const after = extent(cued, boxes.cueBand, is.navy);
        assert.ok(start && before && after, `${what}: the labels and the cue`);
        const moved = (after.left + after.right) / 2 - (before.left + before.right) / 2;
        const want = cues.cue(side) - boxes[side + 'Label'].x;
        console.log(`${what}: the ${side} cue moved its label ${moved.toFixed(2)} DP, ` +
                    `the rules say ${want.toFixed(2)}`);
        assert.ok(Math.abs(moved - want) <= 1.5, `${what}: the ${side} cue's step ${moved.toFixed(2)} DP`);

        if (sc.enter[0] !== 'F5') {
          // F5 on stage: no reload, still full screen, no activation.
          await press(page, ['F5']);
          await sleep(300);
          assert.ok(await page.evaluate(() => window.loadedOnce === true &&
                                              !!document.fullscreenElement), `${what}: F5 on stage`);
          assert.equal(await activations(1), 1, `${what}: F5 on stage activates nothing`);
        }

        await press(page, sc.leave);
        await fullScreen(page, false, windowed.viewportWidth);
        await settle(page);
        assert.equal(await activations(2), 2, `${what}: leaving is one activation`);
        const back = await stage(page);
        assert.deepEqual(back, windowed, `${what}: the stage as it was in the browser's window`);
        await shot(page, artifacts, `presentation-${sc.w}-back`);
        if (sc.again) {
          await press(page, sc.again);
          await fullScreen(page, true, sc.w);
          await press(page, sc.leaveAgain);
          await fullScreen(page, false, windowed.viewportWidth);
          await settle(page);
          assert.equal(await activations(4), 4, `${what}: ${sc.again} and ${sc.leaveAgain}`);
        }
        assert.deepEqual([...errors], [], `${what}: errors on the page`);
      } finally {
        await close();
      }
    }
  },
};
