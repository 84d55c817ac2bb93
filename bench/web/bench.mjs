// The game's page in headless Chromium, timed as a person would see it: when the cue
// and the answer first reach the screen, how steadily the pie fills, and how long the
// start scene takes to stand whole. Prints figures only, as a second table beside
// the desktop one:
//   node bench/web/bench.mjs --site=build-web/site --chromium=/usr/bin/chromium [--rounds=16]
//       [--loads=5] [--slow-loads=6] [--throttle=4] [--against=OTHER/site] [--only=slow]
// --against plays another build's page in turns with this one on the slow device (a
// before and after in one run); --only=slow times only the slow device.
//
// Every frame the game paints goes through requestAnimationFrame, so the page's
// requestAnimationFrame is wrapped before the game loads: right after each of the
// game's frame callbacks the stage's pixels are read back (the cue band, the "Time Up"
// box, the pie), stamped with that frame's timestamp and the time its work ended. The
// frame reaches the screen at the first vsync after both: one vsync after it began when
// the page keeps up, later when it does not. Event Timing, which reports when the frame
// after an input was presented, checks that estimate on every press.
import {cssPoint, launch, open, stage} from '../../tests/web/lib/browser.mjs';
import {boxes} from '../../tests/web/lib/scene.mjs';
import {serve} from '../../tests/web/lib/server.mjs';
import {plainSite, slowDevice} from './slow.mjs';

const args = Object.fromEntries(process.argv.slice(2).map((a) => a.replace(/^--/, '').split('=')));
const ROUNDS = Number(args.rounds || 16);
const LOADS = Number(args.loads || 5);
// The slow device: the page's main thread this many times slower, as a school's old
// laptop or a cheap tablet runs it, loaded this many times beside the plain page.
const THROTTLE = Number(args.throttle || 4);
const SLOW_LOADS = Number(args['slow-loads'] || 6);
const CUE_DELAY = 1000;
const revealOf = (round) => Math.max(2500, 5750 - 250 * (round - 1));

// Runs in the page before anything of its own: watches what each game frame painted.
function watch(band, timeUp, pie) {
  const rec = window.benchRec = {frames: [], presses: [], events: [], hashes: []};
  const stageBox = (ctx, c, b) => {
    const kx = c.width / 1000, ky = c.height / 720;
    return ctx.getImageData(Math.ceil(b.x * kx), Math.ceil(b.y * ky),
                            Math.floor(b.w * kx), Math.floor(b.h * ky)).data;
  };
  // How many labels stand in the band: runs of navy ink with gaps under 40 DP. The start
  // scene has two, a round one (its cue, which walks towards the middle round by round).
  const labels = (data, width, gap) => {
    const ink = new Array(width).fill(0);
    for (let i = 0; i < data.length; i += 4) {
      const r = data[i], g = data[i + 1], b = data[i + 2];
      if (b > 90 && r < 90 && g < 90 && b - r > 60) ++ink[(i / 4) % width];
    }
    let runs = 0;
    for (let x = 0; x < width;) {
      if (!ink[x]) { ++x; continue; }
      let end = x, blank = 0, total = 0;
      for (let y = x; y < width && blank <= gap; ++y) {
        if (ink[y]) { end = y; blank = 0; total += ink[y]; } else { ++blank; }
      }
      if (total > 50) ++runs;
      x = end + 1;
    }
    return runs;
  };
  const read = (t) => {
    const c = document.getElementById('stage');
    if (!c || !c.width) return;
    const ctx = c.getContext('2d');
    if (!rec.loaded) {
      // Until the start scene stands, the whole stage: compared afterwards with it.
      const px = new Uint32Array(ctx.getImageData(0, 0, c.width, c.height).data.buffer);
      let h = 2166136261;
      for (let i = 0; i < px.length; ++i) h = Math.imul(h ^ px[i], 16777619);
      rec.hashes.push({t, done: performance.now(), h: h >>> 0});
      return;
    }
    const kx = c.width / 1000;
    const cue = labels(stageBox(ctx, c, band), Math.floor(band.w * kx), 40 * kx);
    const up = stageBox(ctx, c, timeUp);
    let red = 0;
    for (let i = 0; i < up.length; i += 4) {
      if (up[i] > 200 && up[i + 1] < 70 && up[i + 2] < 70) ++red;
    }
    const p = stageBox(ctx, c, pie);
    let yellow = 0;
    for (let i = 0; i < p.length; i += 4) {
      if (p[i] > 200 && p[i + 1] > 200 && p[i + 2] < 80) ++yellow;
    }
    rec.frames.push({t, done: performance.now(), presses: rec.presses.length, cue: cue === 1, timeUp: red > 50, yellow});
  };
  const raf = window.benchRaf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((t) => {
    callback(t);
    read(t);
  });
  window.addEventListener('pointerup', (e) => rec.presses.push(e.timeStamp), true);
  // When the frame after each press was presented, rounded by Chromium to 8 ms.
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) {
      if (e.name === 'pointerup') rec.events.push({start: e.startTime, end: e.startTime + e.duration});
    }
  }).observe({type: 'event', durationThreshold: 16, buffered: true});
}

const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const quantile = (v, q) => {
  const s = [...v].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.ceil(q * s.length) - 1)];
};
const ms = (x) => `${x.toFixed(1)} ms`;

// When a frame the page drew reached the screen: at the first vsync after its main-thread
// work was done (the stage read back included), and no sooner than one vsync after the
// frame began, vsyncs falling a whole number of frames after its animation frame time.
const presented = (f, frame) => f.t + frame * Math.max(1, Math.ceil((f.done - f.t) / frame));

// The time between animation frames when nothing holds them up: one vsync.
async function vsync(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const requestAnimationFrame = window.benchRaf;
    const t = [];
    const step = (now) => {
      t.push(now);
      if (t.length < 61) requestAnimationFrame(step);
      else resolve(t.slice(1).map((x, i) => x - t[i]).sort((a, b) => a - b)[30]);
    };
    requestAnimationFrame(step);
  }));
}

// From navigation start to the presented frame that first shows the whole start scene,
// in a fresh profile each time (no offline cache yet), as on a first visit.
async function startScene(browser, server) {
  const times = [];
  for (let i = 0; i < LOADS; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(watch, boxes.cueBand, boxes.timeUp, boxes.pie);
    await open(page, server.url);
    const frame = await vsync(page);
    const {hashes, whole} = await page.evaluate(() => {
      const c = document.getElementById('stage');
      const px = new Uint32Array(c.getContext('2d').getImageData(0, 0, c.width, c.height).data.buffer);
      let h = 2166136261;
      for (let j = 0; j < px.length; ++j) h = Math.imul(h ^ px[j], 16777619);
      return {hashes: window.benchRec.hashes, whole: h >>> 0};
    });
    const first = hashes.find((f) => f.h === whole);
    if (first) times.push(presented(first, frame));
    await context.close();
  }
  return times;
}

async function rounds(browser, server) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(watch, boxes.cueBand, boxes.timeUp, boxes.pie);
  await open(page, server.url);
  const frame = await vsync(page);
  await page.evaluate(() => { window.benchRec.loaded = true; });
  const st = await stage(page);
  const [bx, by] = cssPoint(st, boxes.button.x + boxes.button.w / 2, boxes.button.y + boxes.button.h / 2);
  const out = {frame, cue: [], answer: [], gaps: [], pieFrames: 0, countdown: 0, checks: []};
  for (let round = 1; round <= ROUNDS; ++round) {
    const reveal = revealOf(round);
    const before = await page.evaluate(() => window.benchRec.presses.length);
    await page.mouse.click(bx, by);
    // This round's frames: a cue on one side, then "Time Up" (the last round's "Time Up"
    // may stand in the frames before the cue).
    const ended = (n) => {
      const frames = window.benchRec.frames.filter((f) => f.presses === n);
      const cue = frames.findIndex((f) => f.cue);
      return cue >= 0 && frames.slice(cue).some((f) => f.timeUp);
    };
    await page.waitForFunction(ended, {timeout: CUE_DELAY + reveal + 20000, polling: 100}, before + 1);
    // A moment on the answer, as a class would look at it, then the next round.
    await new Promise((r) => setTimeout(r, 300));
    const rec = await page.evaluate((n) => ({
      frames: window.benchRec.frames.filter((f) => f.presses === n),
      press: window.benchRec.presses[n - 1],
      events: window.benchRec.events,
    }), before + 1);
    // A press is handled after its frame began: the frames from the one that handled it.
    const after = rec.frames;
    const cueAt = after.findIndex((f) => f.cue);
    const cue = after[cueAt];
    const answer = after.slice(cueAt).find((f) => f.timeUp);
    out.cue.push(presented(cue, frame) - (rec.press + CUE_DELAY));
    out.answer.push(presented(answer, frame) - (rec.press + CUE_DELAY + reveal));
    // The pie's frames while it fills: each frame whose pie differs from the last one.
    const pie = [];
    let last = null;
    for (const f of after) {
      if (f.t < cue.t || f.t > answer.t) continue;
      if (f.yellow !== last) pie.push(presented(f, frame));
      last = f.yellow;
    }
    const span = presented(answer, frame) - presented(cue, frame);
    out.pieFrames += pie.length;
    out.countdown += span;
    for (let i = 1; i < pie.length; ++i) out.gaps.push({gap: pie[i] - pie[i - 1], round});
    // Event Timing's presentation of the press's frame beside the first frame after it.
    const event = rec.events.find((e) => Math.abs(e.start - rec.press) < 0.01);
    if (event && after.length) out.checks.push(event.end - presented(after[0], frame));
  }
  await page.close();
  return out;
}

function printTable(rows) {
  const all = [['figure', 'measured', 'target', 'meets', 'runs'], ...rows];
  const widths = all[0].map((_, i) => Math.max(...all.map((r) => [...r[i]].length)));
  const line = (r) => '|' + r.map((c, i) => ` ${c}${' '.repeat(widths[i] - [...c].length)} |`).join('');
  console.log(line(all[0]));
  console.log('|' + widths.map((w) => '-'.repeat(w + 2) + '|').join(''));
  for (const r of rows) console.log(line(r));
}

// The slow device's rows for one build's page, each beside the plain page's figures of
// the same run.
const SCENE_RATIO = 1.5;
const TASK_MS = 50;
function slowRows(label, game, plain, throttle) {
  const cpu = `CPU ${throttle}x slower`;
  const rows = [];
  const seen = (v) => v.map((x) => x.seen).filter((x) => x !== null);
  const longest = (v, when) => Math.max(0, ...v.map((x) => x[when]));
  // The long-task entries start at 50 ms: a task below that leaves none.
  const task = (x) => (x ? ms(x) : `none of ${TASK_MS} ms`);
  for (const visit of ['first', 'repeat']) {
    const g = seen(game[visit]), p = seen(plain[visit]);
    const name = visit === 'first' ? 'first whole scene' : 'second visit, whole scene';
    const ratio = g.length && p.length ? median(g) / median(p) : NaN;
    const figure = (v) => (v.length ? `median ${ms(median(v))}, max ${ms(Math.max(...v))}` : 'not seen');
    rows.push([`browser ${name}${label}, ${cpu}`,
               `${figure(g)}; plain page ${figure(p)} (${ratio.toFixed(2)})`,
               visit === 'first' ? `median <= ${SCENE_RATIO} x plain page's` : 'none: from the offline cache',
               visit === 'first' ? (ratio <= SCENE_RATIO && g.length === game[visit].length ? 'yes' : 'NO') : '-',
               `${g.length} + ${p.length} of ${game[visit].length} + ${plain[visit].length} loads`]);
    const before = longest(game[visit], 'before'), after = longest(game[visit], 'after');
    rows.push([`browser longest task, ${visit === 'first' ? 'first' : 'second'} visit${label}, ${cpu}`,
               `before the scene ${task(before)}, after it ${task(after)}; plain page ${task(longest(plain[visit], 'before'))}, ${task(longest(plain[visit], 'after'))}`,
               `<= ${TASK_MS} ms throughout the load`, Math.max(before, after) <= TASK_MS ? 'yes' : 'NO',
               `max of ${game[visit].length} + ${plain[visit].length} loads`]);
  }
  return rows;
}

function slowDetails(name, result) {
  for (const visit of ['first', 'repeat']) {
    const v = result[visit];
    console.error(`web bench, slow device, ${name}, ${visit} visit: whole scene ` +
                  v.map((x) => (x.seen === null ? 'never' : x.seen.toFixed(0))).join(', ') + ' ms; long tasks ' +
                  v.map((x) => '[' + x.longTasks.map((e) => `${e.duration.toFixed(0)} at ${e.start.toFixed(0)}`).join(', ') + ']').join(' '));
  }
}

const server = await serve(args.site);
const plain = await plainSite(args.site);
const plainServer = await serve(plain.dir);
const against = args.against ? await serve(args.against) : null;
const {browser, close} = await launch(args.chromium || '/usr/bin/chromium');
try {
  const rows = [];
  if (args.only !== 'slow') {
    const loads = await startScene(browser, server);
    const r = await rounds(browser, server);
    const late = (v) => `p99 ${ms(quantile(v, 0.99))}, max ${ms(Math.max(...v))}, median ${ms(median(v))}`;
    // Three frames at 60 Hz: the next frame after the due instant, the one that presents
    // it, and one to spare.
    const LATE = 50;
    const rate = r.pieFrames / (r.countdown / 1000);
    const longest = r.gaps.reduce((a, b) => (b.gap > a.gap ? b : a), {gap: 0, round: 0});
    rows.push(
      ['browser cue lateness', late(r.cue), `max <= ${LATE} ms`,
       Math.max(...r.cue) <= LATE ? 'yes' : 'NO', `${r.cue.length} rounds`],
      ['browser answer lateness', late(r.answer), `max <= ${LATE} ms`,
       Math.max(...r.answer) <= LATE ? 'yes' : 'NO', `${r.answer.length} rounds`],
      ['browser pie frames', `${(100 * rate / 60).toFixed(1)} % of 60/s, longest gap ${ms(longest.gap)}`,
       '>= 95 %, gap <= 34 ms', rate >= 0.95 * 60 && longest.gap <= 34 ? 'yes' : 'NO',
       `${r.pieFrames} frames, ${ROUNDS} rounds`],
      ['browser first whole scene',
       loads.length ? `median ${ms(median(loads))}, max ${ms(Math.max(...loads))}` : 'not seen',
       'none: navigation start to the presented frame', '-', `${loads.length} of ${LOADS} loads`]);
    console.error(`web bench: vsync ${ms(r.frame)}; longest pie gap in round ${longest.round}; ` +
                  `Event Timing presented the press's frame a median ${ms(median(r.checks))} after ` +
                  `the time taken here, max ${ms(Math.max(...r.checks))}, min ${ms(Math.min(...r.checks))} (${r.checks.length} presses, rounded to 8 ms)`);
  }
  const pages = [{name: 'game', url: server.url}, {name: 'plain', url: plainServer.url}];
  if (against) pages.push({name: 'against', url: against.url});
  const slow = await slowDevice(browser, pages, {loads: SLOW_LOADS, throttle: THROTTLE});
  rows.push(...slowRows('', slow.game, slow.plain, THROTTLE));
  if (against) rows.push(...slowRows(` (${args.against})`, slow.against, slow.plain, THROTTLE));
  printTable(rows);
  for (const p of pages) slowDetails(p.name, slow[p.name]);
} finally {
  await close();
  await server.stop();
  await plainServer.stop();
  if (against) await against.stop();
  await plain.remove();
}
