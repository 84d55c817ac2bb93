// Headless Chromium with the game's page open, and what a person sees of it: the
// screenshot, in device pixels, and where the stage's DP land in it.
import {mkdtemp, rm, writeFile, mkdir} from 'node:fs/promises';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import puppeteer from 'puppeteer-core';

import {decodePng} from './png.mjs';

// `env`: the browser's environment, when it is to differ from this process's; `args`:
// switches of its own; `viewport: null` leaves each page the browser window's size
// rather than puppeteer's emulated 800 x 600.
export async function launch(chromium, {env, args = [], viewport} = {}) {
  const profile = await mkdtemp(join(tmpdir(), 'pelorin-web-'));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    env: env || process.env,
    headless: true,
    userDataDir: profile,
    ...(viewport === null ? {defaultViewport: null} : {}),
    // Containers often have a small /dev/shm, which Chromium would otherwise fill.
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--no-first-run',
           '--disable-extensions',
           '--disable-background-networking', '--disable-component-update',
           '--disable-sync', '--metrics-recording-only', '--no-default-browser-check', ...args],
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      await rm(profile, {recursive: true, force: true});
    },
  };
}

// Every error of every page opened in this run, for the run to fail on whatever test
// did or did not look at them.
export const allErrors = [];

// Opens the page and waits until its whole first scene, pictures included, is shown;
// in the browser window's own viewport where `viewport` is null.
// What it reports: the errors it logged, and every address it asked for.
export async function open(page, url, viewport = {width: 1100, height: 800, deviceScaleFactor: 1}) {
  const errors = [];
  const report = (error) => {
    errors.push(error);
    allErrors.push(error);
  };
  const requests = [];
  errors.requests = requests;
  page.on('request', (r) => requests.push(r.url()));
  page.on('pageerror', (e) => report(String(e)));
  // The page's renderer died.
  page.on('error', (e) => report(`the page crashed: ${e}`));
  page.on('console', (m) => {
    if (m.type() === 'error') report(m.text());
  });
  if (viewport) await page.setViewport(viewport);
  await page.goto(url, {waitUntil: 'load'});
  await waitShown(page);
  return errors;
}

export async function waitShown(page) {
  await page.waitForFunction(() => !!(window.pelorin && window.pelorin.shown), {timeout: 30000});
  await page.evaluate(() => window.pelorin.shown);
  // The frame that shows it has been painted.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
}

// Where the stage stands: its box in CSS pixels, the device pixel ratio, and the canvas's
// own size in device pixels.
export async function stage(page) {
  return page.evaluate(() => {
    const c = document.getElementById('stage');
    const r = c.getBoundingClientRect();
    return {
      left: r.left, top: r.top, width: r.width, height: r.height,
      dpr: window.devicePixelRatio,
      canvasWidth: c.width, canvasHeight: c.height,
      viewportWidth: document.documentElement.clientWidth,
      viewportHeight: document.documentElement.clientHeight,
    };
  });
}

// A screenshot of the viewport in device pixels, kept under the artifacts folder, with
// the stage's DP mapped onto it.
export async function shot(page, artifacts, name) {
  const png = Buffer.from(await page.screenshot({type: 'png'}));
  await mkdir(artifacts, {recursive: true});
  await writeFile(join(artifacts, name + '.png'), png);
  const image = decodePng(png);
  const s = await stage(page);
  const kx = s.width * s.dpr / 1000, ky = s.height * s.dpr / 720;
  return {
    image,
    stage: s,
    kx, ky,
    // Device pixel of a stage point in DP.
    at: (x, y) => [s.left * s.dpr + x * kx, s.top * s.dpr + y * ky],
  };
}

// The CSS pixel on the page of a stage point in DP, for the mouse.
export function cssPoint(s, x, y) {
  return [s.left + x * s.width / 1000, s.top + y * s.height / 720];
}

// Runs `check` until it passes (returns without throwing), for at most `timeout` ms;
// what it returned, or its last failure thrown. For what the page shows a moment after
// an event it does not tell the end of: pictures decoded anew for a new size.
export async function until(check, timeout = 3000) {
  const end = Date.now() + timeout;
  for (;;) {
    try {
      return await check();
    } catch (e) {
      if (Date.now() > end) throw e;
      await new Promise((r) => setTimeout(r, 100));
    }
  }
}
