// The web page in headless Chromium during a round's cue, for the README: served on
// 127.0.0.1 and driven as the browser tests do (tests/web/lib), in a window wider than
// the stage, so that the grey page shows beside it.
//   node scripts/browser-picture.mjs SITE CHROMIUM OUT.png
import {writeFile} from 'node:fs/promises';

import {cssPoint, launch, open, stage} from '../tests/web/lib/browser.mjs';
import {serve} from '../tests/web/lib/server.mjs';

const [site, chromium, out] = process.argv.slice(2);
// The middle of Start, in the stage's DP; the cue comes a second after the press, and
// a second and a half after it the pie is a quarter full.
const START = [502, 614];
const SHOT_AFTER_PRESS = 4000;

const server = await serve(site);
const {browser, close} = await launch(chromium);
try {
  const page = await browser.newPage();
  await open(page, server.url, {width: 1280, height: 800, deviceScaleFactor: 1});
  const [x, y] = cssPoint(await stage(page), ...START);
  await page.mouse.click(x, y);
  await new Promise((r) => setTimeout(r, SHOT_AFTER_PRESS));
  await writeFile(out, Buffer.from(await page.screenshot({type: 'png'})));
  console.log(`wrote ${out}`);
} finally {
  await close();
  await server.stop();
}
