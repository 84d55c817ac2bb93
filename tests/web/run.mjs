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

import {behaviours} from './behaviours.mjs';
import {allErrors, launch, open, shot, stage, until, waitShown} from './lib/browser.mjs';
import {
  CUE_DELAY, center, checkRound, checkRoundEnd, click, recordRound, reveal, settle,
} from './lib/round.mjs';
import {CAPTION, Cues, PAGE_GREY, at, boxes, near, pixelsIn} from './lib/scene.mjs';
import {seedFrom} from './lib/seed.mjs';
import {checkStartScene} from './lib/start-scene.mjs';
import {pixel} from './lib/png.mjs';
import {serve} from './lib/server.mjs';

const ROOT = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const args = Object.fromEntries(process.argv.slice(3).map((a) => a.replace(/^--/, '').split('=')));
const name = process.argv[2];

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

// What only the page has: its stage, address, cache, faces and paints.
const pageTests = {
  // The page as it opens: the window's caption as its title, the stage in the middle of
  // a grey page at the largest scale that fits, no frame, the whole start scene.
  async start_scene({browser, server, url, artifacts}) {
    const page = await browser.newPage();
    const errors = await open(page, url);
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

    // The browser's window made tall, then wide: the stage as large as fits, in the
    // middle, the same scene (its pictures drawn anew for the size a moment later).
    for (const [width, height] of [[1200, 1300], [1800, 900]]) {
      await page.setViewport({width, height, deviceScaleFactor: 1});
      await until(async () => {
        const s = await shot(page, artifacts, `start-scene-${width}x${height}`);
        const st = s.stage;
        const k = Math.min(width / 1000, height / 720);
        assert.ok(Math.abs(st.width - 1000 * k) <= 1 && Math.abs(st.height - 720 * k) <= 1,
                  `${width} x ${height}: stage ${st.width} x ${st.height}`);
        assert.ok(Math.abs(st.left + st.width / 2 - width / 2) <= 1 &&
                  Math.abs(st.top + st.height / 2 - height / 2) <= 1, `${width} x ${height}: centred`);
        checkStartScene(s, `${width} x ${height}`);
      });
    }

    // Where the page may not start a worker, it decodes its pictures itself: the same
    // scene, and nothing said about it.
    const bare = await browser.newPage();
    await bare.evaluateOnNewDocument(() => {
      window.workersRefused = 0;
      window.Worker = function() {
        ++window.workersRefused;
        throw new DOMException('no workers here', 'SecurityError');
      };
    });
    const bareErrors = await open(bare, url);
    assert.ok(await bare.evaluate(() => window.workersRefused) > 0, 'the page asked for a worker');
    checkStartScene(await shot(bare, artifacts, 'start-scene-no-worker'), 'no worker');
    assert.deepEqual([...bareErrors], [], 'errors on the page without a worker');
  },

  // A cue repaints its label and the pie, a step of the countdown the pie alone: what
  // the page paints is counted, from a little before the cue to a little after it.
  async partial_paints({browser, server, url}) {
    const page = await browser.newPage();
    const errors = await open(page, url, {width: 1000, height: 720, deviceScaleFactor: 1});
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

  // Opened once, the page opens and plays with its server stopped: from the cache.
  async offline({browser, server, url, artifacts}) {
    const page = await browser.newPage();
    await open(page, url);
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
    await recordRound(page, reveal(1));
    await click(page, ...center(boxes.button));
    const {side} = await checkRound(page, reveal(1));
    await settle(page);
    checkRoundEnd(await shot(page, artifacts, 'offline-round-end'), side, new Cues().cue(side));
  },

  // The faces the program carries, brought by the page as WOFF2 with their licences,
  // loaded before the game measures its first text and cached for use offline; the game
  // takes them where the device lacks the faces its scene names, as on the desktop.
  // Here the kai face is missing and Arial is not (fonts-liberation2 stands in for it);
  // on a bare device both are missing, and the scene looks the same.
  async fonts({browser, server, url, artifacts, chromium, site}) {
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
    const errors = await open(page, url);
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
      const errors2 = await open(page2, url);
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
  async pixel_ratio({browser, server, url, artifacts}) {
    for (const dpr of [1, 1.5, 2]) {
      const page = await browser.newPage();
      await open(page, url, {width: 1100, height: 800, deviceScaleFactor: dpr});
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

const tests = {...pageTests, ...behaviours};
const test = tests[name];
if (!test) {
  console.error(`no such test: ${name} (${Object.keys(tests).join(', ')})`);
  process.exit(2);
}
// The program's own draw of sides, the same in every page this test opens: `?seed=`
// in the page's address.
const gameSeed = seedFrom('PELORIN_GAME_SEED', 'Game');
const server = await serve(args.site);
const {browser, close} = await launch(args.chromium);
let failed = false;
try {
  await test({browser, server, url: `${server.url}?seed=${gameSeed}`, gameSeed,
              artifacts: join(args.artifacts, name), chromium: args.chromium, site: args.site});
  // A page error, an unhandled rejection, a console error or a crash fails every test,
  // whether or not the test itself looked.
  assert.deepEqual(allErrors, [], 'errors on the pages this test opened');
  console.log(`web_${name}: passed`);
} catch (e) {
  failed = true;
  console.error(`web_${name}: FAILED (game seed ${gameSeed}: replay with ` +
                `PELORIN_GAME_SEED=${gameSeed})\n`, e);
} finally {
  await close();
  await server.stop();
}
process.exit(failed ? 1 : 0);
