// The page on a slow device: Chromium's main thread throttled (DevTools'
// Emulation.setCPUThrottlingRate), a first visit in a fresh profile and then a second
// one, which a page with an offline cache takes from it. For each: from navigation to
// the first whole start scene on screen, and the page's own long tasks (the
// main-thread tasks of 50 ms and more that held every input back), before that scene
// and after it until the page is still. The game's page and a plain page that draws
// the same scene (plain/) are loaded in turns, and timed the same way.
import {cp, mkdtemp, readdir, rm} from 'node:fs/promises';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');

// The plain page beside the faces the build cut and the pictures the game carries, as
// files of a site of its own.
export async function plainSite(site) {
  const dir = await mkdtemp(join(tmpdir(), 'pelorin-plain-'));
  await cp(join(here, 'plain'), dir, {recursive: true});
  // The site may name them by their contents (Face.HASH.woff2); the plain page by face.
  for (const f of (await readdir(join(site, 'fonts'))).filter((f) => f.endsWith('.woff2'))) {
    await cp(join(site, 'fonts', f), join(dir, 'fonts', f.replace(/\.[0-9a-f]{8,}(?=\.woff2$)/, '')));
  }
  for (const f of (await readdir(join(root, 'Brizzam_Image'))).filter((f) => f.endsWith('.png'))) {
    await cp(join(root, 'Brizzam_Image', f), join(dir, 'pictures', f));
  }
  return {dir, remove: () => rm(dir, {recursive: true, force: true})};
}

// Runs in the page before anything of its own. After each animation frame's callbacks
// the stage is taken as it stands (a snapshot, which the frame's own commit would
// otherwise take a moment later) and handed to a worker that hashes its pixels: the
// main thread, whose tasks are what is timed here, does no more for the watch than
// that. Long tasks are the page's own entries.
function watchLoad() {
  const rec = window.slowRec = {frames: [], longTasks: [], pending: 0, last: 0};
  const code = `onmessage = (e) => {
    const {i, bitmap} = e.data;
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const ctx = c.getContext('2d');
    ctx.drawImage(bitmap, 0, 0);
    const px = new Uint32Array(ctx.getImageData(0, 0, c.width, c.height).data.buffer);
    let h = 2166136261;
    for (let j = 0; j < px.length; ++j) h = Math.imul(h ^ px[j], 16777619);
    postMessage({i, h: h >>> 0, w: c.width, hgt: c.height});
  };`;
  const worker = new Worker(URL.createObjectURL(new Blob([code], {type: 'text/javascript'})));
  const waiting = new Map();
  worker.onmessage = (e) => {
    const {i, h, w, hgt} = e.data;
    waiting.get(i)({h, size: w + 'x' + hgt});
    waiting.delete(i);
    --rec.pending;
  };
  let next = 0;
  const hash = (canvas) => {
    const i = next++;
    ++rec.pending;
    const result = new Promise((resolve) => waiting.set(i, resolve));
    createImageBitmap(canvas).then((bitmap) => worker.postMessage({i, bitmap}, [bitmap]));
    return result;
  };
  rec.hashNow = () => {
    const c = document.getElementById('stage');
    return c && c.width ? hash(c) : Promise.resolve(null);
  };
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((t) => {
    callback(t);
    const done = performance.now();
    rec.last = done;
    const c = document.getElementById('stage');
    if (!c || !c.width) return;
    const frame = {t, done, end: null};
    rec.frames.push(frame);
    hash(c).then((r) => Object.assign(frame, r));
    // The frame's task goes on after its callbacks: its paint and commit, which for a
    // canvas drawn on the main thread include rasterizing it. A message posted now is
    // taken after that task.
    ++rec.pending;
    ended.port2.postMessage(rec.frames.length - 1);
  });
  const ended = new MessageChannel();
  ended.port1.onmessage = (e) => {
    rec.frames[e.data].end = performance.now();
    --rec.pending;
  };
  window.benchRaf = raf;
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) rec.longTasks.push({start: e.startTime, duration: e.duration});
  }).observe({type: 'longtask', buffered: true});
}

// A page is still once no frame has been drawn for this long and nothing waits.
const STILL_MS = 2000;
const LONGEST_MS = 30000;

// On screen at the first vsync after the frame's task ended, and no sooner than one
// vsync after the frame began.
const presented = (f, frame) => f.t + frame * Math.max(1, Math.ceil((f.end - f.t) / frame));

async function vsync(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const t = [];
    const step = (now) => {
      t.push(now);
      if (t.length < 31) window.benchRaf(step);
      else resolve(t.slice(1).map((x, i) => x - t[i]).sort((a, b) => a - b)[15]);
    };
    window.benchRaf(step);
  }));
}

// One visit: navigation to the page, then until it is still.
async function visit(page, url, reload) {
  const started = Date.now();
  if (reload) await page.reload({waitUntil: 'load'});
  else await page.goto(url, {waitUntil: 'load'});
  await page.waitForFunction((still) => {
    const rec = window.slowRec;
    return rec && rec.pending === 0 && rec.frames.length > 0 && performance.now() - rec.last > still;
  }, {timeout: LONGEST_MS, polling: 250}, STILL_MS);
  const frame = await vsync(page);
  const rec = await page.evaluate(async () => {
    const whole = await window.slowRec.hashNow();
    const {frames, longTasks} = window.slowRec;
    return {whole, frames, longTasks};
  });
  const first = rec.frames.find((f) => f.h === rec.whole.h && f.size === rec.whole.size);
  const seen = first ? presented(first, frame) : null;
  // The task that drew the scene is counted with those before it.
  const split = first ? first.end : Infinity;
  const longest = (tasks) => tasks.reduce((a, b) => Math.max(a, b.duration), 0);
  return {
    seen,
    before: longest(rec.longTasks.filter((e) => e.start < split)),
    after: longest(rec.longTasks.filter((e) => e.start >= split)),
    longTasks: rec.longTasks,
    frames: rec.frames.length,
    wallMs: Date.now() - started,
  };
}

// Every page of `pages` ({name, url}) `loads` times, in turns and in both orders, each
// load in a fresh profile with the main thread `throttle` times slower: the first
// visit, and the second once the page's offline cache, if it has one, is in place.
export async function slowDevice(browser, pages, {loads, throttle}) {
  const out = Object.fromEntries(pages.map((p) => [p.name, {first: [], repeat: []}]));
  for (let i = 0; i < loads; ++i) {
    const order = i % 2 ? [...pages].reverse() : pages;
    for (const p of order) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({width: 1100, height: 800, deviceScaleFactor: 1});
      const cdp = await page.createCDPSession();
      await cdp.send('Emulation.setCPUThrottlingRate', {rate: throttle});
      await page.evaluateOnNewDocument(watchLoad);
      out[p.name].first.push(await visit(page, p.url, false));
      // Throttled, as the rest: the service worker installs while the page is still.
      await page.evaluate(async () => {
        if (!('serviceWorker' in navigator) || !(await navigator.serviceWorker.getRegistration())) return;
        await navigator.serviceWorker.ready;
      });
      out[p.name].repeat.push(await visit(page, p.url, true));
      await context.close();
    }
  }
  return out;
}
