// The page's site served as a school's static server should serve it
// (docs/deploying.md, "The game in a browser"): the right types, the compressed forms
// the build wrote beside each file (.br, .gz) chosen by the browser's Accept-Encoding,
// and caching by name: a file named by its contents for a year, everything else
// checked on every visit.
// `make serve-web` runs it; the browser tests serve their sites through it too.
//   node scripts/serve-web.mjs SITE [--port=8000] [--host=127.0.0.1]
// Only files inside SITE are served: no address reaches outside it, by `..`, an encoded
// separator or a link, and none lists a folder.
import {createHash} from 'node:crypto';
import {createServer} from 'node:http';
import {readFile, realpath, stat} from 'node:fs/promises';
import {extname, join, resolve, sep} from 'node:path';
import {fileURLToPath} from 'node:url';

export const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.woff2': 'font/woff2',
  '.txt': 'text/plain; charset=utf-8',
};

// NAME.HASH.EXT, as cmake/WebSite.py names what it renames.
export const IMMUTABLE = /\.[0-9a-f]{12}\.[A-Za-z0-9]+$/;
export const CACHE_IMMUTABLE = 'public, max-age=31536000, immutable';
export const CACHE_REVALIDATE = 'no-cache';

// The compressed forms, best first, by the file's suffix and its Content-Encoding.
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];

// The encodings the browser takes (q > 0), from its Accept-Encoding.
function accepted(header) {
  const taken = new Set();
  for (const part of (header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) taken.add(name);
  }
  return taken;
}

async function isFile(path) {
  try {
    return (await stat(path)).isFile();
  } catch {
    return false;
  }
}

// The file an address names, or null: inside the site, after links are followed too.
async function locate(root, pathname) {
  let path;
  try {
    path = decodeURIComponent(pathname);
  } catch {
    return null;
  }
  if (path.includes('\0') || path.includes('\\')) return null;
  if (path.endsWith('/')) path += 'index.html';
  const file = resolve(root, '.' + path);
  if (!file.startsWith(root + sep)) return null;
  if (!(await isFile(file))) return null;
  const real = await realpath(file);
  return real.startsWith(root + sep) ? file : null;
}

// How the server answers each request: `requests` collects each address asked for,
// `log` (optional) is told each answer.
export function handler(site, {requests = null, log = null} = {}) {
  const rootPromise = realpath(resolve(site));
  return async (req, res) => {
    const root = await rootPromise;
    const url = new URL(req.url, 'http://host');
    if (requests) requests.push(url.pathname);
    const answer = (status, headers = {}, body) => {
      res.writeHead(status, {'X-Content-Type-Options': 'nosniff', ...headers});
      res.end(req.method === 'HEAD' ? undefined : body);
      if (log) log(`${status} ${req.method} ${req.url}`);
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      answer(405, {Allow: 'GET, HEAD'});
      return;
    }
    const file = await locate(root, url.pathname);
    if (!file) {
      answer(404, {'Content-Type': 'text/plain; charset=utf-8'}, 'Not found\n');
      return;
    }
    const type = TYPES[extname(file).toLowerCase()] || 'application/octet-stream';
    const headers = {
      'Content-Type': type,
      'Cache-Control': IMMUTABLE.test(file) ? CACHE_IMMUTABLE : CACHE_REVALIDATE,
    };
    // Whether or not this file has compressed forms, a cache between keeps the answer
    // apart for each Accept-Encoding: the same rule for every file.
    headers.Vary = 'Accept-Encoding';
    let body = null;
    let tag = '';
    const taken = accepted(req.headers['accept-encoding']);
    for (const [encoding, suffix] of ENCODINGS) {
      if (taken.has(encoding) && (await isFile(file + suffix))) {
        body = await readFile(file + suffix);
        headers['Content-Encoding'] = encoding;
        tag = '-' + encoding;
        break;
      }
    }
    if (!body) body = await readFile(file);
    headers.ETag = `"${createHash('sha256').update(body).digest('hex').slice(0, 32)}${tag}"`;
    const match = req.headers['if-none-match'];
    if (match && match.split(',').map((t) => t.trim().replace(/^W\//, '')).includes(headers.ETag)) {
      delete headers['Content-Type'];
      delete headers['Content-Encoding'];
      answer(304, headers);
      return;
    }
    headers['Content-Length'] = body.length;
    answer(200, headers, body);
  };
}

// The site served on host:port (port 0: one the system chooses); `stop` closes it and
// every connection, so that nothing answers any more.
export async function serve(site, {host = '127.0.0.1', port = 0, requests = null, log = null} = {}) {
  const server = createServer(handler(site, {requests, log}));
  await new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, ok);
  });
  const bound = server.address().port;
  return {
    url: `http://${host}:${bound}/`,
    port: bound,
    stop: () => new Promise((ok) => {
      server.close(ok);
      server.closeAllConnections();
    }),
  };
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [site, ...rest] = process.argv.slice(2);
  const options = Object.fromEntries(rest.map((a) => a.replace(/^--/, '').split('=')));
  if (!site || !(await stat(site).catch(() => null))?.isDirectory() ||
      !(await isFile(join(site, 'index.html')))) {
    console.error('usage: node serve-web.mjs SITE [--port=N] [--host=ADDRESS]: SITE holds index.html');
    process.exit(2);
  }
  const {url} = await serve(site, {host: options.host || '127.0.0.1', port: Number(options.port || 8000),
                                   log: (line) => console.log(line)});
  console.log(`Serving the game at ${url} (Ctrl+C stops)`);
}
