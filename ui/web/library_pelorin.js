// The web host's page side: the stage and its canvas, the page's timers, animation
// frames and events, text measured and drawn by the canvas, pictures decoded by the
// browser. Linked into prj_Pelorin.js with --js-library; ui/web/Canvas.h declares it.

mergeInto(LibraryManager.library, {
  // The page sets the program's environment before it starts (page.js).
  $Pelorin__deps: ['$ENV'],
  $Pelorin__postset: 'Pelorin.prepare();',
  $Pelorin: {
    canvas: null,
    ctx: null,
    measureCtx: null,
    design: {width: 0, height: 0},
    // Device pixels of the canvas per DP.
    k: 1,
    active: false,
    timer: 0,
    frameRequested: false,
    pictures: null,   // Map: PNG address -> {key, bitmap}
    pending: 0,       // pictures being decoded
    shownResolve: null,
    installed: null,  // Map: face -> whether the device has it

    call: function(name, ...args) { return Module['_pelorin_web_' + name](...args); },

    // The program measures every text of its window as it makes it, in one go. A
    // browser's first use of a face (finding it on the device, behind each generic
    // face, or falling back from it) takes far longer than measuring with it later,
    // and on a slow device that first use would hold the page's main thread for as
    // long as the program starts. So, while the program's script and WebAssembly load,
    // the page's faces are loaded and each face is first used here, a task apiece,
    // the browser free to draw and answer in between; the program starts after that.
    // Measuring changes nothing in what the program later measures.
    prepare: function() {
      const P = Pelorin;
      const ready = P.facesLoaded().then(P.firstUses);
      addOnPreRun(() => {
        addRunDependency('pelorin-faces');
        ready.then(() => removeRunDependency('pelorin-faces'));
      });
      // The program's static objects are made in one task and main() runs in the next,
      // two shorter tasks instead of one.
      Module['noInitialRun'] = true;
      Module['onRuntimeInitialized'] = () => P.nextTask().then(() => callMain());
      P.nextTask().then(P.decoder);
    },

    // The next task, after whatever else the page has to do.
    nextTask: function() {
      return new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve();
        channel.port2.postMessage(0);
      });
    },

    // Every face of fonts.css: text is measured once, as it will be drawn.
    facesLoaded: function() {
      return Promise.all([...document.fonts].map((face) => face.load().catch(() => null)));
    },

    // What `has` and `pelorin_text_covers` measure first: the generic faces, a task
    // apiece, and then each of the page's faces behind them, quick once those are done.
    firstUses: async function() {
      const P = Pelorin;
      const generics = ['monospace', 'serif', 'sans-serif'];
      const uses = generics.map((generic) => [['72px ' + generic, P.probe]]);
      const behind = [];
      for (const face of new Set([...document.fonts].map((f) => f.family.replace(/^"|"$/g, '')))) {
        for (const generic of generics) behind.push(['72px "' + face + '", ' + generic, P.probe]);
      }
      uses.push(behind);
      for (const task of uses) {
        await P.nextTask();
        for (const use of task) {
          P.measurer().font = use[0];
          P.measureCtx.measureText(use[1]);
        }
      }
      await P.nextTask();
    },
    probe: 'mmmmmmmmmmwwwwwiiiiil1|MW@ ',
    // Whether a face draws a character itself, by face and character: the program asks
    // again with every text it adds.
    drawsItself: null,

    // A canvas of its own for measuring: the window's labels are measured as it is
    // made, before the stage exists.
    measurer: function() {
      const P = Pelorin;
      if (!P.measureCtx) {
        P.measureCtx = document.createElement('canvas').getContext('2d');
        P.installed = new Map();
        P.drawsItself = new Map();
      }
      return P.measureCtx;
    },

    // The characters each of the page's loaded faces draws, by family, where fonts.css
    // names them (the build writes each carried face's from its file): [first, last]
    // code points. A face of the page without a range of its own is measured instead.
    ranges: null,
    pageRanges: function(face) {
      const P = Pelorin;
      if (!P.ranges) {
        P.ranges = new Map();
        for (const f of document.fonts) {
          if (f.status !== 'loaded' || /^u\+0+-10ffff$/i.test(f.unicodeRange.trim())) continue;
          const family = f.family.replace(/^"|"$/g, '');
          const list = P.ranges.get(family) || [];
          for (const part of f.unicodeRange.split(',')) {
            // (No destructuring: emscripten's minifier drops it in a loop.)
            const ends = part.trim().replace(/^u\+/i, '').split('-');
            const low = parseInt(ends[0].replace(/\?/g, '0'), 16);
            const high = ends.length > 1 ? parseInt(ends[1], 16) :
                                           parseInt(ends[0].replace(/\?/g, 'f'), 16);
            list.push([low, high]);
          }
          P.ranges.set(family, list);
        }
      }
      return P.ranges.get(face);
    },

    // A face as a CSS font; the page's own sans-serif face finds whatever a named face
    // lacks, Chinese included.
    font: function(face, size) {
      return face ? size + 'px "' + face + '", sans-serif' : size + 'px sans-serif';
    },

    color: function(argb) {
      argb >>>= 0;
      const a = (argb >>> 24) / 255;
      return 'rgba(' + ((argb >>> 16) & 255) + ',' + ((argb >>> 8) & 255) + ',' + (argb & 255) +
          ',' + a + ')';
    },

    // The stage at the largest scale that fits the viewport, on whole device pixels:
    // the canvas holds as many pixels as the screen shows, so everything stays sharp.
    // The program is told the scale, and paints the whole stage again.
    layout: function() {
      const P = Pelorin;
      const dpr = window.devicePixelRatio || 1;
      const fit = P.fit(P.design);
      if (P.canvas.width !== fit.w || P.canvas.height !== fit.h) {
        P.canvas.width = fit.w;
        P.canvas.height = fit.h;
      }
      P.canvas.style.width = (fit.w / dpr) + 'px';
      P.canvas.style.height = (fit.h / dpr) + 'px';
      P.k = fit.k;
      P.call('layout', P.k);
    },

    // The canvas's pixels for a stage of `design` DP in the viewport as it is now, and
    // its device pixels per DP.
    fit: function(design) {
      const dpr = window.devicePixelRatio || 1;
      const vw = document.documentElement.clientWidth;
      const vh = document.documentElement.clientHeight;
      const k = Math.min(vw * dpr / design.width, vh * dpr / design.height);
      const w = Math.max(1, Math.floor(design.width * k + 1e-6));
      const h = Math.max(1, Math.floor(design.height * k + 1e-6));
      return {w: w, h: h, k: w / design.width};
    },

    // Where a pointer event falls on the stage, in the canvas's pixels.
    toCanvas: function(event) {
      const c = Pelorin.canvas;
      const r = c.getBoundingClientRect();
      return [(event.clientX - r.left) * c.width / r.width,
              (event.clientY - r.top) * c.height / r.height];
    },

    // The window becomes the active one when the tab is shown again or the browser's
    // focus comes back to it, once for both.
    setActive: function(active) {
      const P = Pelorin;
      if (active && document.visibilityState !== 'visible') return;
      if (P.active === active) return;
      P.active = active;
      P.call('activation', active ? 1 : 0);
    },

    frame: function() {
      const P = Pelorin;
      if (!P.frameRequested) return;
      P.frameRequested = false;
      P.call('frame');
      if (P.shownResolve && P.pending === 0 && P.pictures.size > 0) {
        P.shownResolve(true);
        P.shownResolve = null;
      }
    },

    // A picture's entry, its decoding for `w` x `h` device pixels begun unless it is
    // done or under way; each decoding that ends asks for a repaint.
    decoded: function(png, size, w, h) {
      const P = Pelorin;
      const key = w + 'x' + h;
      let entry = P.pictures.get(png);
      if (!entry) {
        entry = {key: null, bitmap: null, wanted: null};
        P.pictures.set(png, entry);
      }
      if (entry.key === key || entry.wanted === key) return entry;
      entry.wanted = key;
      P.pending += 1;
      P.decode(HEAPU8.slice(png, png + size), w, h)
          .then((bitmap) => {
            if (entry.wanted !== key) return;
            entry.key = key;
            entry.bitmap = bitmap;
            entry.wanted = null;
          })
          .catch((e) => console.error('picture not decoded:', e))
          .finally(() => {
            P.pending -= 1;
            P.call('repaint');
            if (P.pending === 0 && P.idle) P.idle.splice(0).forEach((resolve) => resolve());
          });
      return entry;
    },

    // Once no picture is being decoded, or after `limitMs` at most.
    decodingDone: function(limitMs) {
      const P = Pelorin;
      if (P.pending === 0) return Promise.resolve();
      if (!P.idle) P.idle = [];
      return new Promise((resolve) => {
        P.idle.push(resolve);
        setTimeout(resolve, limitMs);
      });
    },
    idle: null,       // what waits for the pictures' decoding to end

    // A PNG decoded to `w` x `h` pixels, with the browser's best filter. Reading a
    // blob takes tasks of the thread that asked, which on a slow device wait behind
    // making the stage and painting its first frame: a worker of the page's own reads
    // and decodes it, and the page takes one message with the bitmap.
    decode: function(bytes, w, h) {
      const P = Pelorin;
      const worker = P.decoder();
      if (!worker) return P.decodeHere(bytes, w, h);
      if (!P.decodes) P.decodes = {last: 0, waiting: new Map()};
      const id = ++P.decodes.last;
      const done = new Promise((resolve, reject) => {
        P.decodes.waiting.set(id, {resolve: resolve, reject: reject, bytes: bytes, w: w, h: h});
      });
      worker.postMessage({id: id, bytes: bytes, w: w, h: h});
      return done;
    },
    decodes: null,    // {last: id, waiting: Map id -> the decoding the worker was given}

    decodeHere: function(bytes, w, h) {
      // Begun in a task of its own: its first call is slow to set up.
      return Pelorin.nextTask().then(() => createImageBitmap(
          new Blob([bytes], {type: 'image/png'}),
          {resizeWidth: w, resizeHeight: h, resizeQuality: 'high'}));
    },

    // The decoding worker, made once, while the page loads; none where the page may not
    // start one, or once it failed to run: then the page decodes its pictures itself.
    worker: undefined,
    decoder: function() {
      const P = Pelorin;
      if (P.worker !== undefined) return P.worker;
      const code = [
        'onmessage = (e) => {',
        '  const m = e.data;',
        '  createImageBitmap(new Blob([m.bytes], {type: "image/png"}),',
        '                    {resizeWidth: m.w, resizeHeight: m.h, resizeQuality: "high"})',
        '      .then((bitmap) => postMessage({id: m.id, bitmap: bitmap}, [bitmap]),',
        '            (error) => postMessage({id: m.id, error: String(error)}));',
        '};',
      ].join('\n');
      try {
        P.worker = new Worker(URL.createObjectURL(new Blob([code], {type: 'text/javascript'})));
      } catch (e) {
        P.worker = null;
        return null;
      }
      P.worker.onmessage = (e) => {
        const m = e.data;
        const waiting = P.decodes.waiting.get(m.id);
        P.decodes.waiting.delete(m.id);
        if (m.bitmap) waiting.resolve(m.bitmap); else waiting.reject(new Error(m.error));
      };
      P.worker.onerror = (e) => {
        e.preventDefault();
        P.worker = null;
        if (!P.decodes) return;
        for (const waiting of P.decodes.waiting.values()) {
          waiting.resolve(P.decodeHere(waiting.bytes, waiting.w, waiting.h));
        }
        P.decodes.waiting.clear();
      };
      return P.worker;
    },

    // `delayMs`: when a hidden page, which gets no animation frames, is to have it.
    requestFrame: function(delayMs) {
      const P = Pelorin;
      if (P.frameRequested) return;
      P.frameRequested = true;
      if (document.visibilityState === 'visible') {
        requestAnimationFrame(P.frame);
      } else {
        setTimeout(P.frame, Math.max(delayMs || 0, 1000 / 60));
      }
    },

    // Whether the device has a face: the text drawn in it, with each generic face
    // behind it, stands differently from the generic face alone. `sample` is what the
    // program wants of it.
    has: function(face, sample) {
      const P = Pelorin;
      P.measurer();
      if (P.installed.has(face)) return P.installed.get(face);
      const probe = P.probe + sample;
      const width = (font) => {
        P.measureCtx.font = font;
        return P.measureCtx.measureText(probe).width;
      };
      let found = false;
      for (const generic of ['monospace', 'serif', 'sans-serif']) {
        if (width('72px "' + face + '", ' + generic) !== width('72px ' + generic)) found = true;
      }
      P.installed.set(face, found);
      return found;
    },
  },

  // Before the stage is made: its pictures are decoded at the scale it will have, while
  // the program makes it, rather than once it is there.
  pelorin_page_scale__deps: ['$Pelorin'],
  pelorin_page_scale: function(width, height) {
    const P = Pelorin;
    if (!P.pictures) P.pictures = new Map();
    P.k = P.fit({width: width, height: height}).k;
    return P.k;
  },

  // The canvas's pixels made while the pictures decode, out of sight until the stage is
  // shown: making them is a long step on a slow device, which the first frame then
  // need not take.
  pelorin_page_stage__deps: ['$Pelorin'],
  pelorin_page_stage: function(width, height) {
    const P = Pelorin;
    P.design = {width: width, height: height};
    P.canvas = document.getElementById('stage');
    P.ctx = P.canvas.getContext('2d', {alpha: false});
    P.canvas.style.visibility = 'hidden';
    P.layout();
    P.ctx.fillStyle = getComputedStyle(P.canvas).backgroundColor;
    P.ctx.fillRect(0, 0, P.canvas.width, P.canvas.height);
  },

  pelorin_page_start__deps: ['$Pelorin', 'pelorin_page_stage'],
  pelorin_page_start: function(width, height, caption) {
    const P = Pelorin;
    if (!P.canvas || P.design.width !== width || P.design.height !== height) {
      _pelorin_page_stage(width, height);
    }
    document.title = UTF8ToString(caption);
    P.active = true;
    if (!P.pictures) P.pictures = new Map();
    window.pelorin.shown = new Promise((resolve) => { P.shownResolve = resolve; });

    window.addEventListener('resize', P.layout);
    // A move to a screen of another scale changes the ratio without a resize.
    const watchRatio = () => {
      matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)')
          .addEventListener('change', () => { P.layout(); watchRatio(); }, {once: true});
    };
    watchRatio();

    // Pointer events, for mouse, pen and touch alike: one press and one release per tap
    // (the mouse events a browser makes up after a touch are not listened to).
    const canvas = P.canvas;
    canvas.addEventListener('pointerdown', (e) => {
      if (!e.isPrimary || e.button !== 0) return;
      e.preventDefault();
      // A press on an inactive window activates it first.
      if (!P.active) P.setActive(true);
      canvas.setPointerCapture(e.pointerId);
      P.call('pointer_down', ...P.toCanvas(e));
    });
    canvas.addEventListener('pointerup', (e) => {
      if (!e.isPrimary || e.button !== 0) return;
      P.call('pointer_up', ...P.toCanvas(e));
    });
    canvas.addEventListener('pointercancel', (e) => {
      if (e.isPrimary) P.call('pointer_cancel');
    });
    document.addEventListener('pointerdown', (e) => {
      if (e.target !== canvas && e.isPrimary) P.call('pointer_cancel');
    });
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());

    // Keys by their legacy code, the Windows virtual key, which the program's one key
    // table reads.
    const onKey = (down) => (e) => {
      if (e.ctrlKey || e.altKey || e.metaKey) return;
      // Space would scroll the page; and a DOM button with the focus would click on top
      // of the window's own press. Tab goes on to the browser, to move its focus.
      // F5 would reload the page and F11 leave it for the browser's own full screen:
      // presentation's keys are the window's (WebHost::KeyChange).
      if (P.call('key', down ? 1 : 0, e.keyCode, e.repeat ? 1 : 0, e.shiftKey ? 1 : 0)) {
        e.preventDefault();
      }
    };
    window.addEventListener('keydown', onKey(true));
    window.addEventListener('keyup', onKey(false));

    document.addEventListener('visibilitychange', () => {
      const visible = document.visibilityState === 'visible';
      P.setActive(visible);
      // A frame asked for before the change would come only once the page is shown.
      if (P.frameRequested) {
        if (visible) requestAnimationFrame(P.frame); else setTimeout(P.frame, 1000 / 60);
      }
    });
    window.addEventListener('focus', () => P.setActive(true));
    window.addEventListener('blur', () => P.setActive(false));
    // Presentation begun or ended, by the window's keys or the browser's own (Esc): one
    // activation, as a desktop window has on both; the stage fills the new viewport
    // through the resize that comes with it.
    document.addEventListener('fullscreenchange', () => {
      P.active = true;
      P.call('activation', 1);
    });

    // The viewport may have changed meanwhile.
    P.layout();
    P.canvas.style.visibility = '';
  },

  pelorin_page_arm_timeout__deps: ['$Pelorin'],
  pelorin_page_arm_timeout: function(delayMs) {
    const P = Pelorin;
    clearTimeout(P.timer);
    P.timer = setTimeout(() => { P.timer = 0; P.call('wake'); }, delayMs);
  },

  pelorin_page_arm_frame__deps: ['$Pelorin'],
  pelorin_page_arm_frame: function(delayMs) {
    const P = Pelorin;
    clearTimeout(P.timer);
    P.timer = 0;
    P.requestFrame(delayMs);
  },

  pelorin_page_disarm__deps: ['$Pelorin'],
  pelorin_page_disarm: function() {
    clearTimeout(Pelorin.timer);
    Pelorin.timer = 0;
  },

  pelorin_page_request_frame__deps: ['$Pelorin'],
  pelorin_page_request_frame: function() { Pelorin.requestFrame(); },

  // Emscripten's own async call would bring its whole browser library into the
  // program's script, two fifths of it, to be fetched and compiled before the game starts.
  // The stage waits for the pictures, which a worker decodes meanwhile: its first frame
  // is then the whole scene rather than one without them and another with them.
  pelorin_page_show_soon__deps: ['$Pelorin'],
  pelorin_page_show_soon: function() {
    const P = Pelorin;
    P.nextTask()
        .then(() => P.call('prepare'))
        .then(() => P.decodingDone(200))
        .then(P.nextTask)
        .then(() => P.call('show'));
  },

  // Presentation is the page's full screen, the stage on the whole of it.
  pelorin_page_presenting: function() { return document.fullscreenElement ? 1 : 0; },
  pelorin_page_present: function(enter) {
    // Asked for while the key's press is handled, which the browser requires; a refusal
    // leaves the page as it is.
    const asked = enter ? document.documentElement.requestFullscreen() :
                          (document.fullscreenElement ? document.exitFullscreen() : null);
    if (asked) asked.catch(() => {});
  },

  pelorin_page_active__deps: ['$Pelorin'],
  pelorin_page_active: function() { return Pelorin.active ? 1 : 0; },

  pelorin_text_advance__deps: ['$Pelorin'],
  pelorin_text_advance: function(text, face, size) {
    const ctx = Pelorin.measurer();
    ctx.font = Pelorin.font(UTF8ToString(face), size);
    return ctx.measureText(UTF8ToString(text)).width;
  },

  pelorin_text_line__deps: ['$Pelorin'],
  pelorin_text_line: function(face, size, sample, out) {
    const ctx = Pelorin.measurer();
    ctx.font = Pelorin.font(UTF8ToString(face), size);
    const m = ctx.measureText(UTF8ToString(sample));
    HEAPF32[(out >> 2)] = m.fontBoundingBoxAscent;
    HEAPF32[(out >> 2) + 1] = m.fontBoundingBoxDescent;
    HEAPF32[(out >> 2) + 2] = 0;
  },

  // A character the face lacks is drawn by whichever face the browser falls back to,
  // which differs behind monospace and behind serif; one the face has stands the same.
  pelorin_text_covers__deps: ['$Pelorin'],
  pelorin_text_covers: function(facePtr, samplePtr) {
    const P = Pelorin;
    const face = UTF8ToString(facePtr);
    const sample = UTF8ToString(samplePtr);
    if (!face) return 0;
    // One of the page's own faces: what it draws is known, without measuring.
    const ranges = P.pageRanges(face);
    if (ranges) {
      for (const c of sample) {
        const point = c.codePointAt(0);
        if (!ranges.some((r) => point >= r[0] && point <= r[1])) return 0;
      }
      return 1;
    }
    if (!P.has(face, sample)) return 0;
    const ctx = P.measurer();
    // The characters not asked about before, each measured behind one generic face and
    // then behind the other: the canvas takes a new font for each change of it.
    const asked = [...new Set(sample)].filter((c) => !P.drawsItself.has(face + '\n' + c));
    if (asked.length > 0) {
      ctx.font = '72px "' + face + '", monospace';
      const behindMonospace = asked.map((c) => ctx.measureText(c).width);
      ctx.font = '72px "' + face + '", serif';
      asked.forEach((c, i) => {
        P.drawsItself.set(face + '\n' + c, ctx.measureText(c).width === behindMonospace[i]);
      });
    }
    for (const c of sample) {
      if (!P.drawsItself.get(face + '\n' + c)) return 0;
    }
    return 1;
  },

  pelorin_paint_begin__deps: ['$Pelorin'],
  pelorin_paint_begin: function(left, top, right, bottom) {
    const P = Pelorin;
    const ctx = P.ctx;
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.beginPath();
    ctx.rect(left, top, right - left, bottom - top);
    ctx.clip();
    // A test that wants to know what is painted puts an array here.
    if (Array.isArray(window.pelorin.paints)) window.pelorin.paints.push([left, top, right - left, bottom - top]);
    ctx.setTransform(P.k, 0, 0, P.k, 0, 0);
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'high';
    ctx.lineJoin = 'miter';
  },

  pelorin_paint_fill__deps: ['$Pelorin'],
  pelorin_paint_fill: function(left, top, width, height, color) {
    const ctx = Pelorin.ctx;
    ctx.fillStyle = Pelorin.color(color);
    ctx.fillRect(left, top, width, height);
  },

  pelorin_paint_stroke__deps: ['$Pelorin'],
  pelorin_paint_stroke: function(left, top, width, height, color, thickness) {
    const ctx = Pelorin.ctx;
    ctx.strokeStyle = Pelorin.color(color);
    ctx.lineWidth = thickness;
    ctx.strokeRect(left, top, width, height);
  },

  pelorin_paint_polygon__deps: ['$Pelorin'],
  pelorin_paint_polygon: function(points, count, fill, stroke, thickness) {
    const ctx = Pelorin.ctx;
    const at = points >> 2;
    ctx.beginPath();
    for (let i = 0; i < count; ++i) {
      const x = HEAPF32[at + 2 * i], y = HEAPF32[at + 2 * i + 1];
      if (i === 0) ctx.moveTo(x, y); else ctx.lineTo(x, y);
    }
    ctx.closePath();
    ctx.fillStyle = Pelorin.color(fill);
    ctx.fill();
    if (thickness > 0) {
      ctx.strokeStyle = Pelorin.color(stroke);
      ctx.lineWidth = thickness;
      ctx.stroke();
    }
  },

  // Each picture is decoded once for the device pixels it covers, with the browser's
  // best filter, and copied to the canvas pixel for pixel at whole device pixels. When
  // the stage changes size, the last decoding stands in, scaled, until the new one is
  // ready.
  pelorin_picture_prepare__deps: ['$Pelorin'],
  pelorin_picture_prepare: function(png, size, width, height) {
    const P = Pelorin;
    const w = Math.round(width * P.k), h = Math.round(height * P.k);
    if (w > 0 && h > 0) P.decoded(png, size, w, h);
  },

  pelorin_paint_picture__deps: ['$Pelorin'],
  pelorin_paint_picture: function(png, size, left, top, width, height) {
    const P = Pelorin;
    const l = Math.round(left * P.k), t = Math.round(top * P.k);
    const w = Math.round(width * P.k), h = Math.round(height * P.k);
    if (w <= 0 || h <= 0) return;
    const key = w + 'x' + h;
    const entry = P.decoded(png, size, w, h);
    if (!entry.bitmap) return;
    const ctx = P.ctx;
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    if (entry.key === key) {
      ctx.drawImage(entry.bitmap, l, t);
    } else {
      ctx.drawImage(entry.bitmap, l, t, w, h);
    }
    ctx.restore();
  },

  pelorin_paint_text__deps: ['$Pelorin'],
  pelorin_paint_text: function(text, face, size, color, left, baseline) {
    const ctx = Pelorin.ctx;
    ctx.font = Pelorin.font(UTF8ToString(face), size);
    ctx.fillStyle = Pelorin.color(color);
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = 'left';
    ctx.fillText(UTF8ToString(text), left, baseline);
  },

  // A plain desktop push button: a light panel in a thin border, darker and blue
  // while pressed, its border darker in the active window, a dotted focus frame.
  pelorin_paint_button__deps: ['$Pelorin'],
  pelorin_paint_button: function(left, top, width, height, pressed, active, focused) {
    const ctx = Pelorin.ctx;
    ctx.fillStyle = pressed ? '#cce4f7' : '#e1e1e1';
    ctx.fillRect(left, top, width, height);
    ctx.strokeStyle = pressed ? '#005499' : (active ? '#adadad' : '#cccccc');
    ctx.lineWidth = 1;
    ctx.strokeRect(left + 0.5, top + 0.5, width - 1, height - 1);
    if (focused) {
      ctx.save();
      ctx.setLineDash([1, 1]);
      ctx.strokeStyle = '#000000';
      ctx.strokeRect(left + 3.5, top + 3.5, width - 7, height - 7);
      ctx.restore();
    }
  },

  pelorin_paint_end__deps: ['$Pelorin'],
  pelorin_paint_end: function() { Pelorin.ctx.restore(); },

  // What assistive technology reads of the stage, in the page's DOM beside it (the main
  // landmark of index.html, which page.css hides from sight): the window's heading as
  // the h1, its buttons as buttons, its other texts (the cue, "Time Up") in a polite
  // live region. A description replaces the last one touching only the elements whose
  // text changed, so that a screen reader announces what changed and nothing else.
  pelorin_access_begin__deps: ['$Pelorin'],
  pelorin_access_begin: function() { Pelorin.described = []; },

  pelorin_access_node__deps: ['$Pelorin'],
  pelorin_access_node: function(key, button, name, heading) {
    Pelorin.described.push(
        {key: key >>> 0, button: button !== 0, name: UTF8ToString(name), heading: heading !== 0});
  },

  pelorin_access_end__deps: ['$Pelorin'],
  pelorin_access_end: function() {
    const P = Pelorin;
    if (!P.access) {
      const main = document.getElementById('access');
      P.access = {main: main, heading: main.querySelector('h1'),
                  live: main.querySelector('[aria-live]'), elements: new Map()};
    }
    const A = P.access;
    const nodes = P.described;
    const heading = nodes.find((n) => n.heading);
    const title = heading ? heading.name : '';
    if (A.heading.textContent !== title) A.heading.textContent = title;
    const made = (node) => {
      if (!node.button) return document.createElement('p');
      const button = document.createElement('button');
      button.type = 'button';
      // Keys never come here: the page's key handler takes Space and Enter for the
      // window, as on the stage, and keeps them from the button (WebHost::KeyChange).
      button.addEventListener('click', () => {
        // A press on an inactive window activates it first, as a tap on the stage does.
        if (!P.active) P.setActive(true);
        P.call('press', node.key);
      });
      button.addEventListener('focus', () => P.call('focus_arrived'));
      return button;
    };
    // Each list in order, the buttons after the h1 and the texts in the live region: an
    // element that stands elsewhere moves to its place, and the next one goes after it.
    const cursor = {buttons: A.heading.nextSibling, texts: A.live.firstChild};
    const wanted = new Set();
    for (const node of nodes) {
      if (node === heading) continue;
      const id = (node.button ? 'button ' : 'text ') + node.key;
      wanted.add(id);
      let element = A.elements.get(id);
      if (!element) {
        element = made(node);
        A.elements.set(id, element);
      }
      if (element.textContent !== node.name) element.textContent = node.name;
      const list = node.button ? 'buttons' : 'texts';
      if (element === cursor[list]) {
        cursor[list] = element.nextSibling;
      } else {
        (node.button ? A.main : A.live).insertBefore(element, cursor[list]);
      }
    }
    // (No destructuring in the loop: emscripten's minifier drops it.)
    for (const id of [...A.elements.keys()]) {
      if (wanted.has(id)) continue;
      A.elements.get(id).remove();
      A.elements.delete(id);
    }
  },
});
