// What assistive technology finds of the page: its accessibility tree as Chromium gives
// it to a screen reader, axe-core's judgement of it, and the stage's button showing the
// focus.
import {createRequire} from 'node:module';
import {readFileSync} from 'node:fs';

import {boxes, count} from './scene.mjs';

const require = createRequire(import.meta.url);
const AXE = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

// The Start button's name as a voice reads it: its two lines' phrases, one space between.
export const START_NAME = '開始遊戲 按要求舉手';

// Start as an assistive tool finds it: by role and name in the accessibility tree.
export async function findStart(page) {
  const found = await page.$$(`::-p-aria([name="${START_NAME}"][role="button"])`);
  if (found.length !== 1) throw new Error(`${found.length} buttons named "${START_NAME}"`);
  return found[0];
}

// The tree of page.accessibility.snapshot() as a flat list, in order.
export function outline(node, into = []) {
  if (!node) return into;
  const {children, ...rest} = node;
  into.push(rest);
  for (const child of children || []) outline(child, into);
  return into;
}

// axe-core's every rule on the page as it stands: its violations, each with the markup
// it found at fault. The rules that passed show that it looked at all: the button's
// name, the landmark and the h1 among them.
export async function axeViolations(page) {
  if (!(await page.evaluate(() => !!window.axe))) await page.evaluate(AXE);
  const {violations, passes} = await page.evaluate(async () => {
    const r = await window.axe.run(document);
    return {violations: r.violations.map((v) => ({id: v.id, nodes: v.nodes.map((n) => n.html)})),
            passes: r.passes.map((p) => p.id)};
  });
  for (const rule of ['button-name', 'landmark-one-main', 'page-has-heading-one', 'region']) {
    if (!passes.includes(rule)) {
      throw new Error(`axe-core did not find "${rule}" met: ${JSON.stringify({violations, passes})}`);
    }
  }
  return violations;
}

// Whether the stage's Start button shows the focus: its dotted frame, inside the border,
// along the top and bottom edges, where the panel is otherwise plain.
export function focusShown(s) {
  const b = boxes.button;
  const dotted = (c) => c[0] < 190;
  const edges = [{x: b.x + 10, y: b.y + 2, w: b.w - 20, h: 3},
                 {x: b.x + 10, y: b.y + b.h - 5, w: b.w - 20, h: 3}];
  const dots = edges.map((e) => count(s, e, dotted));
  // A third of each edge's length, and none at all: nothing in between.
  const enough = (b.w - 20) * s.kx / 3;
  if (dots.every((d) => d >= enough)) return true;
  if (dots.every((d) => d === 0)) return false;
  throw new Error(`the focus frame neither shown nor hidden: ${dots} pixels on its edges`);
}

// Keeps a log in the page, window.access.log, of what the hidden DOM holds each time it
// changes: the live region's texts and the h1's, at performance.now().
export function watchAccess(page) {
  return page.evaluate(() => {
    const main = document.querySelector('main');
    const live = main.querySelector('[aria-live="polite"]');
    const log = [];
    const note = () => log.push({t: performance.now(),
                                 live: [...live.children].map((e) => e.textContent),
                                 heading: main.querySelector('h1').textContent});
    new MutationObserver(note).observe(main, {subtree: true, childList: true, characterData: true});
    window.access = {log};
  });
}
