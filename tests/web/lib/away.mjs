// The ways a person leaves the game's page and comes back, each of which the web host
// takes for its window going inactive and becoming the active one again
// (ui/web/library_pelorin.js): the tab hidden behind another and shown again, the
// browser's window minimised and restored, and the browser's focus going to another
// document (a frame on the page) while the stage stays in view.
export const WAYS = ['tab', 'minimise', 'focus'];

const visibility = (page, state) => page.waitForFunction(
    (state) => document.visibilityState === state, {polling: 5, timeout: 5000}, state);

export class Away {
  constructor(page) {
    this.page = page;
    this.other = null;
    this.cdp = null;
    this.framed = false;
  }

  // Leaves the page the way named, and returns once the page can tell it was left.
  async leave(way) {
    const page = this.page;
    if (way === 'tab') {
      this.other = this.other || await page.browser().newPage();
      await this.other.bringToFront();
      await visibility(page, 'hidden');
    } else if (way === 'minimise') {
      await this.window('minimized');
      await visibility(page, 'hidden');
    } else if (way === 'focus') {
      if (!this.framed) {
        // Out of the stage's way, in a corner of the grey page, and not to be seen.
        await page.evaluate(() => new Promise((resolve) => {
          const f = document.createElement('iframe');
          f.id = 'elsewhere';
          f.style.cssText = 'position:fixed;right:0;bottom:0;width:1px;height:1px;border:0;opacity:0';
          f.srcdoc = '<input>';
          f.onload = resolve;
          document.body.appendChild(f);
        }));
        this.framed = true;
      }
      await page.evaluate(() => document.getElementById('elsewhere').contentWindow.focus());
      await page.waitForFunction(() => document.activeElement.id === 'elsewhere',
                                 {polling: 5, timeout: 5000});
    } else {
      throw new Error(`no way to leave called ${way}`);
    }
  }

  // Comes back the way it left, and returns once the page is in view and in focus.
  async comeBack(way) {
    const page = this.page;
    if (way === 'tab') {
      await page.bringToFront();
      await visibility(page, 'visible');
    } else if (way === 'minimise') {
      await this.window('normal');
      await visibility(page, 'visible');
    } else if (way === 'focus') {
      await page.evaluate(() => window.focus());
      await page.waitForFunction(() => document.activeElement.id !== 'elsewhere',
                                 {polling: 5, timeout: 5000});
    }
  }

  async window(state) {
    if (!this.cdp) {
      this.cdp = await this.page.createCDPSession();
      this.windowId = (await this.cdp.send('Browser.getWindowForTarget')).windowId;
    }
    await this.cdp.send('Browser.setWindowBounds', {windowId: this.windowId, bounds: {windowState: state}});
  }

  async close() {
    if (this.other) await this.other.close();
    this.other = null;
  }
}

// The stage's pixel at a point in DP, read from the canvas itself: what the program has
// drawn, whether or not the page is in view to be photographed.
export function canvasPixel(page, x, y) {
  return page.evaluate((x, y) => {
    const c = document.getElementById('stage');
    const d = c.getContext('2d').getImageData(Math.floor(x * c.width / 1000),
                                              Math.floor(y * c.height / 720), 1, 1).data;
    return [d[0], d[1], d[2], d[3]];
  }, x, y);
}
