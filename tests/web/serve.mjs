// The site as `make serve-web` serves it, read as a browser and a cache between read it:
// every file the build wrote, named by its contents where it may be kept for a year, its
// compressed forms beside it and sent to whoever takes them, each with its type and
// caching; and nothing outside the site, however the address is written.
//   node serve.mjs --site=build-web/site --server=scripts/serve-web.mjs
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {createHash} from 'node:crypto';
import {mkdtemp, rm, symlink, writeFile, cp} from 'node:fs/promises';
import {readFileSync, readdirSync, statSync} from 'node:fs';
import {request} from 'node:http';
import {tmpdir} from 'node:os';
import {join, relative} from 'node:path';
import {brotliDecompressSync, gunzipSync} from 'node:zlib';

import {serve} from '../../scripts/serve-web.mjs';

const args = Object.fromEntries(process.argv.slice(2).map((a) => a.replace(/^--/, '').split('=')));
for (const key of ['site', 'server']) assert.ok(args[key], `--${key}= is missing`);

const TYPES = {
  html: 'text/html; charset=utf-8', js: 'text/javascript; charset=utf-8',
  css: 'text/css; charset=utf-8', wasm: 'application/wasm',
  webmanifest: 'application/manifest+json', png: 'image/png', woff2: 'font/woff2',
  txt: 'text/plain; charset=utf-8',
};
const COMPRESSIBLE = /\.(html|js|css|wasm|json|webmanifest|svg|txt)$/i;
const NEVER_RENAMED = ['index.html', 'manifest.webmanifest', 'sw.js'];
const YEAR = 'public, max-age=31536000, immutable';

// One request with exactly these headers, the body as it came: no decoding.
function get(base, path, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const url = new URL(base);
    const req = request({host: url.hostname, port: url.port, path, method, headers}, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks)}));
    });
    req.on('error', reject);
    req.end();
  });
}

function siteFiles(site) {
  const found = [];
  const walk = (dir) => {
    for (const name of readdirSync(dir).sort()) {
      const full = join(dir, name);
      if (statSync(full).isDirectory()) walk(full);
      else found.push(relative(site, full));
    }
  };
  walk(site);
  return found;
}

// The server as `make serve-web` starts it, on a port of the system's choosing.
async function start(site) {
  const child = spawn(process.execPath, [args.server, site, '--port=0'], {stdio: ['ignore', 'pipe', 'inherit']});
  const url = await new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/Serving the game at (http:\/\/127\.0\.0\.1:\d+\/)/);
      if (m) resolve(m[1]);
    });
    child.on('exit', (code) => reject(new Error(`the server ended (${code}) before it served: ${out}`)));
  });
  return {url, stop: () => child.kill()};
}

let failed = false;
const stops = [];
try {
  const site = args.site;
  const all = siteFiles(site);
  const files = all.filter((f) => !/\.(br|gz)$/.test(f));
  assert.ok(files.length > 10, `the site's files (${files})`);

  // What `make web` wrote: contents-named files whose names are their contents' hash,
  // every compressible file's .br and .gz beside it and no other's.
  const hashed = files.filter((f) => /\.[0-9a-f]{12}\.[A-Za-z0-9]+$/.test(f));
  for (const kind of [/^prj_Pelorin\.\w+\.wasm$/, /^prj_Pelorin\.\w+\.js$/, /^page\.\w+\.js$/,
                      /^page\.\w+\.css$/, /^fonts\.\w+\.css$/, /^fonts\/PelorinKai\.\w+\.woff2$/,
                      /^fonts\/PelorinSans\.\w+\.woff2$/, /^icons\/icon-192\.\w+\.png$/]) {
    assert.equal(hashed.filter((f) => kind.test(f)).length, 1, `one contents-named ${kind}`);
  }
  for (const f of hashed) {
    const digest = createHash('sha256').update(readFileSync(join(site, f))).digest('hex');
    assert.equal(f.match(/\.([0-9a-f]{12})\.[A-Za-z0-9]+$/)[1], digest.slice(0, 12), `${f} named by its contents`);
  }
  for (const f of NEVER_RENAMED) assert.ok(files.includes(f), `${f} keeps its name`);
  for (const f of files) {
    for (const suffix of ['.br', '.gz']) {
      assert.equal(all.includes(f + suffix), COMPRESSIBLE.test(f), `${f}${suffix} beside it, or not`);
    }
  }
  const page = readFileSync(join(site, 'index.html'), 'utf8');
  const named = [...page.matchAll(/(?:href|src)="([^"]+)"/g)].map((m) => m[1]);
  assert.ok(named.length >= 4, `the page names its files (${named})`);
  assert.deepEqual(named.filter((n) => n !== 'manifest.webmanifest' && !hashed.includes(n)), [],
                   'the page names only contents-named files besides its manifest');

  const server = await start(site);
  stops.push(server.stop);
  for (const f of files) {
    const path = '/' + f;
    const original = readFileSync(join(site, f));
    const type = TYPES[f.split('.').pop().toLowerCase()];
    const cache = hashed.includes(f) ? YEAR : 'no-cache';
    for (const [accept, encoding] of [['', undefined], ['gzip, deflate', 'gzip'], ['gzip, deflate, br', 'br'],
                                      ['br;q=0, gzip', 'gzip'], ['br;q=0, gzip;q=0', undefined]]) {
      const r = await get(server.url, path, {'Accept-Encoding': accept});
      const where = `${path} (Accept-Encoding: ${accept || 'none'})`;
      assert.equal(r.status, 200, where);
      assert.equal(r.headers['content-type'], type, `${where}: type`);
      assert.equal(r.headers['cache-control'], cache, `${where}: caching`);
      assert.equal(r.headers.vary, 'Accept-Encoding', `${where}: Vary`);
      const sent = COMPRESSIBLE.test(f) ? encoding : undefined;
      assert.equal(r.headers['content-encoding'], sent, `${where}: encoding`);
      const body = sent === 'br' ? brotliDecompressSync(r.body) : sent === 'gzip' ? gunzipSync(r.body) : r.body;
      assert.ok(body.equals(original), `${where}: the file's contents`);
      if (sent) assert.ok(r.body.equals(readFileSync(join(site, f + (sent === 'br' ? '.br' : '.gz')))),
                          `${where}: the build's compressed form, as it is`);
    }
  }
  // The page's own address is its index.html; an unchanged file is not sent again.
  const index = await get(server.url, '/', {'Accept-Encoding': 'br'});
  assert.equal(index.headers['content-encoding'], 'br');
  assert.ok(brotliDecompressSync(index.body).toString() === page, '/ is index.html');
  const again = await get(server.url, '/', {'Accept-Encoding': 'br', 'If-None-Match': index.headers.etag});
  assert.equal(again.status, 304, 'revalidated');
  assert.equal(again.body.length, 0);
  assert.equal((await get(server.url, '/', {}, 'POST')).status, 405, 'POST');
  const head = await get(server.url, '/index.html', {}, 'HEAD');
  assert.equal(head.status, 200);
  assert.equal(head.body.length, 0, 'HEAD has no body');

  // Nothing outside the site: a file beside it, and one a link in it points to.
  const work = await mkdtemp(join(tmpdir(), 'pelorin-serve-'));
  stops.push(() => rm(work, {recursive: true, force: true}));
  await cp(site, join(work, 'site'), {recursive: true});
  await writeFile(join(work, 'secret.txt'), 'not to be served');
  await writeFile(join(work, 'site-other.txt'), 'not to be served');
  await symlink(join(work, 'secret.txt'), join(work, 'site', 'link.txt'));
  const copy = await serve(join(work, 'site'));
  stops.push(copy.stop);
  assert.equal((await get(copy.url, '/index.html')).status, 200, 'the copy is served');
  for (const path of ['/../secret.txt', '/%2e%2e/secret.txt', '/..%2fsecret.txt', '/%2e%2e%2fsecret.txt',
                      '/..%5csecret.txt', '/../site-other.txt', '/..%2fsite-other.txt', '/link.txt', '/fonts', '/fonts/',
                      '/index.html%00', '/%E0%A4%A']) {
    const r = await get(copy.url, path);
    assert.equal(r.status, 404, `${path}: ${r.status}`);
    assert.ok(!r.body.toString().includes('not to be served'), `${path}: served from outside`);
  }
  console.log(`web_serve: passed (${files.length} files)`);
} catch (e) {
  failed = true;
  console.error('web_serve: FAILED\n', e);
} finally {
  for (const stop of stops.reverse()) await stop();
}
process.exit(failed ? 1 : 0);
