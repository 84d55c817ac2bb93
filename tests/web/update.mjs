// An update put on the server reaches a classroom whole: a page opened offline keeps
// playing the build it has, and the next visits online play the new one, never one
// file of the old build beside the new ones.
//   node update.mjs --site=build-web/site --stage=build-web/web-stage
//       --publish=cmake/WebSite.py --worker=ui/web/page/sw.js.in --python=python3
//       --chromium=/usr/bin/chromium --artifacts=DIR
// Build A is the site as built. Build B is made here from the same stage by the same
// step (cmake/WebSite.py), with a page of another colour and a program that differs by a
// custom section of its WebAssembly and a comment of its script: every file it changes
// gets a new name, as in a real update.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {appendFileSync, cpSync, readFileSync, readdirSync, statSync, writeFileSync} from 'node:fs';
import {mkdtemp, rm} from 'node:fs/promises';
import {tmpdir} from 'node:os';
import {join, relative} from 'node:path';

import {serve} from '../../scripts/serve-web.mjs';
import {allErrors, cssPoint, launch, shot, stage, waitShown} from './lib/browser.mjs';
import {CAPTION, PAGE_GREY, at, boxes, comparePicture, near, pictures} from './lib/scene.mjs';

const args = Object.fromEntries(process.argv.slice(2).map((a) => a.replace(/^--/, '').split('=')));
for (const key of ['site', 'stage', 'publish', 'worker', 'python', 'chromium', 'artifacts']) {
  assert.ok(args[key], `--${key}= is missing`);
}
const B_PAGE = [0x3c, 0x64, 0x8c];
const C_PAGE = [0x8c, 0x64, 0x3c];

// Every file a site serves, by its address: what the build wrote, not its compressed forms.
function files(site) {
  const found = new Set();
  const walk = (dir) => {
    for (const name of readdirSync(dir)) {
      const full = join(dir, name);
      if (statSync(full).isDirectory()) walk(full);
      else if (!/\.(br|gz)$/.test(name)) found.add('/' + relative(site, full));
    }
  };
  walk(site);
  return found;
}

const cacheName = (site) => readFileSync(join(site, 'sw.js'), 'utf8').match(/const CACHE = '([^']+)'/)[1];

// A WebAssembly custom section (id 0) named "build" holding `text`: the module means
// the same, its bytes differ.
function customSection(text) {
  const name = Buffer.from('build');
  const body = Buffer.concat([Buffer.from([name.length]), name, Buffer.from(text)]);
  assert.ok(body.length < 128, 'one byte of length');
  return Buffer.concat([Buffer.from([0, body.length]), body]);
}

// Another build of this stage, named `label`, its page in `colour` ([r, g, b]).
function makeBuild(work, label, colour) {
  const stage = join(work, 'stage-' + label);
  const site = join(work, 'site-' + label);
  cpSync(args.stage, stage, {recursive: true});
  const css = join(stage, 'page.css');
  const before = readFileSync(css, 'utf8');
  const hex = '#' + colour.map((c) => c.toString(16).padStart(2, '0')).join('');
  const after = before.replace('background: #707070;', `background: ${hex};`);
  assert.notEqual(after, before, `the page's grey is where ${label} changes it`);
  writeFileSync(css, after);
  appendFileSync(join(stage, 'prj_Pelorin.wasm'), customSection(label));
  appendFileSync(join(stage, 'prj_Pelorin.js'), `\n// build ${label}\n`);
  execFileSync(args.python, [args.publish, '--stage', stage, '--worker', args.worker, '--site', site],
               {stdio: 'inherit'});
  return site;
}

// What the page shows is one build's: its page's colour round the stage, its pictures.
async function checkShown(page, name, colour) {
  assert.equal(await page.title(), CAPTION, `${name}: the window's caption`);
  const s = await shot(page, join(args.artifacts, 'update'), name);
  for (const y of [-1.5, 721.5]) {
    assert.ok(near(at(s, 500, y), colour, 2), `${name}: the page's colour ${at(s, 500, y)}, not ${colour}`);
  }
  for (const [key, p] of Object.entries(pictures)) {
    const r = comparePicture(s, p.image, p.box);
    assert.ok(r.opaque >= 10, `${name}: ${key} picture: too few points to compare`);
    assert.deepEqual(r.misses.slice(0, 3), [], `${name}: ${key} picture differs from its PNG`);
  }
  return s;
}

// The game answers a press of Start: its cue comes up on the band, which changes. How
// soon is for the round tests; a second after the press, and a busy machine's while.
async function checkPlays(page, name) {
  const before = await shot(page, join(args.artifacts, 'update'), `${name}-before-start`);
  const b = boxes.button;
  const [x, y] = cssPoint(await stage(page), b.x + b.w / 2, b.y + b.h / 2);
  await page.mouse.click(x, y);
  const band = boxes.cueBand;
  let changed = 0;
  for (const deadline = Date.now() + 10000; changed <= 100 && Date.now() < deadline;) {
    await new Promise((r) => setTimeout(r, 250));
    const after = await shot(page, join(args.artifacts, 'update'), `${name}-cue`);
    changed = 0;
    for (let dx = 0; dx < band.w; dx += 2) {
      for (let dy = 0; dy < band.h; dy += 2) {
        if (!near(at(before, band.x + dx, band.y + dy), at(after, band.x + dx, band.y + dy), 8)) ++changed;
      }
    }
  }
  assert.ok(changed > 100, `${name}: the cue band changed after Start (${changed} points)`);
}

const work = await mkdtemp(join(tmpdir(), 'pelorin-update-'));
const {browser, close} = await launch(args.chromium);
let server = null;
let failed = false;
try {
  const siteA = args.site;
  const siteB = makeBuild(work, 'b', B_PAGE);
  const a = files(siteA), b = files(siteB);
  const aOnly = new Set([...a].filter((f) => !b.has(f)));
  // The premise: B's program and script are not A's, and the faces are shared.
  for (const kind of [/^\/prj_Pelorin\.[0-9a-f]+\.wasm$/, /^\/prj_Pelorin\.[0-9a-f]+\.js$/,
                      /^\/page\.[0-9a-f]+\.css$/, /^\/page\.[0-9a-f]+\.js$/]) {
    assert.equal([...aOnly].filter((f) => kind.test(f)).length, 1, `B has a new ${kind}`);
  }
  assert.ok([...a].some((f) => f.endsWith('.woff2') && b.has(f)), 'A and B share their faces');
  assert.notEqual(cacheName(siteA), cacheName(siteB), 'B has a cache of its own');

  const requests = [];
  server = await serve(siteA, {requests});
  const port = server.port;
  const page = await browser.newPage();
  await page.setViewport({width: 1100, height: 800, deviceScaleFactor: 1});
  const seen = [];
  page.on('request', (r) => seen.push(r.url()));
  page.on('pageerror', (e) => allErrors.push(String(e)));
  page.on('console', (m) => {
    if (m.type() === 'error') allErrors.push(m.text());
  });
  const origin = `http://127.0.0.1:${port}/`;
  const paths = (urls) => urls.filter((u) => u.startsWith(origin)).map((u) => new URL(u).pathname);
  const workerOf = (site) => page.waitForFunction(async (want) => {
    const keys = (await caches.keys()).filter((k) => k.startsWith('pelorin-'));
    const reg = await navigator.serviceWorker.getRegistration();
    return keys.length === 1 && keys[0] === want && reg && reg.active && !reg.installing &&
        !reg.waiting && navigator.serviceWorker.controller;
  }, {timeout: 15000, polling: 100}, cacheName(site));

  // A, online, then offline.
  await page.goto(server.url, {waitUntil: 'load'});
  await waitShown(page);
  await checkShown(page, 'a-online', PAGE_GREY);
  await workerOf(siteA);
  await server.stop();
  await assert.rejects(fetch(server.url), 'the server no longer answers');
  seen.length = 0;
  await page.reload({waitUntil: 'load'});
  await waitShown(page);
  await checkShown(page, 'a-offline', PAGE_GREY);
  const offline = paths(seen);
  assert.ok(offline.length > 5, `the offline page's requests were seen (${offline})`);
  assert.deepEqual(offline.filter((p) => p !== '/' && !a.has(p)), [], 'offline: only A files');

  // B on the same address: the next visits play B, every file of it B's.
  requests.length = 0;
  server = await serve(siteB, {port, requests});
  for (const visit of ['b-first-visit', 'b-second-visit']) {
    seen.length = 0;
    await page.reload({waitUntil: 'load'});
    await waitShown(page);
    await checkShown(page, visit, B_PAGE);
    const asked = paths(seen);
    assert.ok(asked.some((p) => /^\/prj_Pelorin\.[0-9a-f]+\.wasm$/.test(p)), `${visit}: the program asked for`);
    assert.deepEqual(asked.filter((p) => aOnly.has(p)), [], `${visit}: A files asked for by B's page`);
    assert.deepEqual(asked.filter((p) => p !== '/' && !b.has(p)), [], `${visit}: files not B's`);
    // B's worker in charge, A's cache gone, before the next visit.
    await workerOf(siteB);
  }
  assert.deepEqual(requests.filter((p) => aOnly.has(p)), [], 'A files asked of the server after B');
  assert.deepEqual(requests.filter((p) => p !== '/' && !b.has(p)), [], 'files not B\'s asked of the server');
  await checkPlays(page, 'b-online');

  // And B offline, from B's own cache.
  await server.stop();
  server = null;
  seen.length = 0;
  await page.reload({waitUntil: 'load'});
  await waitShown(page);
  await checkShown(page, 'b-offline', B_PAGE);
  assert.deepEqual(paths(seen).filter((p) => p !== '/' && !b.has(p)), [], 'offline: only B files');
  await checkPlays(page, 'b-offline');

  // C put on the server in the wrong order: its worker and its files, but still B's page.
  // B plays on, and C's worker, which finds a page not its own, is not installed: the
  // cache stays B's whole, offline too.
  const siteC = makeBuild(work, 'c', C_PAGE);
  const c = files(siteC);
  const partial = join(work, 'site-c-partial');
  cpSync(siteC, partial, {recursive: true});
  for (const form of ['', '.br', '.gz']) cpSync(join(siteB, 'index.html' + form), join(partial, 'index.html' + form));
  server = await serve(partial, {port});
  seen.length = 0;
  await page.reload({waitUntil: 'load'});
  await waitShown(page);
  await checkShown(page, 'c-half-uploaded', B_PAGE);
  assert.deepEqual(paths(seen).filter((p) => p !== '/' && !b.has(p)), [], 'half C: only B files');
  const tried = await page.evaluate(async () => {
    const reg = await navigator.serviceWorker.getRegistration();
    await reg.update();
    // The update found C's worker; its install runs and fails.
    while (reg.installing) await new Promise((r) => setTimeout(r, 50));
    return {waiting: !!reg.waiting, keys: await caches.keys()};
  });
  assert.deepEqual(tried, {waiting: false, keys: [cacheName(siteB)]}, "C's worker not installed on B's page");
  await server.stop();
  server = null;
  await page.reload({waitUntil: 'load'});
  await waitShown(page);
  await checkShown(page, 'c-half-uploaded-offline', B_PAGE);

  // C whole on the server: the next visits play C.
  server = await serve(siteC, {port});
  for (const visit of ['c-first-visit', 'c-second-visit']) {
    seen.length = 0;
    await page.reload({waitUntil: 'load'});
    await waitShown(page);
    await checkShown(page, visit, C_PAGE);
    assert.deepEqual(paths(seen).filter((p) => p !== '/' && !c.has(p)), [], `${visit}: files not C's`);
    await workerOf(siteC);
  }

  assert.deepEqual(allErrors, [], 'errors on the pages this test opened');
  console.log('web_update: passed');
} catch (e) {
  failed = true;
  console.error('web_update: FAILED\n', e);
} finally {
  await close();
  if (server) await server.stop();
  await rm(work, {recursive: true, force: true});
}
process.exit(failed ? 1 : 0);
