#!/usr/bin/env python3
"""Writes the site a static server publishes from the page's files as they were built.

    WebSite.py --stage DIR --worker sw.js.in --site DIR

Files that may be cached for a year are named by their contents (NAME.HASH.EXT), and
every file that refers to them is rewritten to use those names, so that a new build
never reuses an old name for new contents. The page itself (index.html), its manifest,
the service worker and the licences keep their names: a server sends them to be checked
on every visit. The service worker lists every file with its SHA-256, under a version
made of them all. Beside every compressible file go its Brotli (.br) and gzip (.gz)
forms, for servers that send them as they are. The same stage gives the same site, byte
for byte: the compressed forms carry no time and no name.
"""

import argparse
import gzip
import hashlib
import json
import os
import re
import shutil
import sys

import brotli

# Never renamed: the addresses a visitor, a bookmark or an installed app start from, and
# texts that are read rather than loaded by the page.
FIXED = {'index.html', 'manifest.webmanifest', 'sw.js'}
FIXED_FOLDERS = ('fonts/licenses/',)
# Files whose text may name other files of the site.
REFERRING = ('.html', '.js', '.css', '.webmanifest')
COMPRESSIBLE = ('.html', '.js', '.css', '.wasm', '.json', '.webmanifest', '.svg', '.txt')
HASH_DIGITS = 12


def digest(data):
    return hashlib.sha256(data).hexdigest()


def hashed_name(path, data):
    folder, name = os.path.split(path)
    stem, ext = os.path.splitext(name)
    return os.path.join(folder, f'{stem}.{digest(data)[:HASH_DIGITS]}{ext}').replace(os.sep, '/')


def fixed(path):
    return path in FIXED or path.startswith(FIXED_FOLDERS)


def reference(path):
    """A file's address as the site's text writes it: quoted, or in a CSS url()."""
    return re.compile(r'(?<=["\'(])' + re.escape(path) + r'(?=["\')])')


def read_stage(stage):
    files = {}
    for root, dirs, names in os.walk(stage):
        dirs.sort()
        for name in sorted(names):
            full = os.path.join(root, name)
            path = os.path.relpath(full, stage).replace(os.sep, '/')
            with open(full, 'rb') as f:
                files[path] = f.read()
    return files


def rename(files):
    """Names each renamable file by its contents, once the names it refers to are final:
    a file's hash is that of the text that will be served."""
    renamable = sorted(p for p in files if not fixed(p))
    uses = {}
    used = set()
    for path, data in files.items():
        uses[path] = set()
        if path.endswith(REFERRING):
            text = data.decode('utf-8')
            uses[path] = {p for p in renamable if p != path and reference(p).search(text)}
            used |= uses[path]
    unused = [p for p in renamable if p not in used]
    if unused:
        sys.exit(f'WebSite.py: nothing refers to {", ".join(unused)}: its new name would '
                 'reach no page')

    names = {}
    pending = list(renamable)
    while pending:
        ready = [p for p in pending if uses[p] <= names.keys()]
        if not ready:
            sys.exit(f'WebSite.py: {", ".join(pending)} refer to each other')
        for path in ready:
            files[path] = rewrite(files[path], uses[path], names)
            names[path] = hashed_name(path, files[path])
            pending.remove(path)
    site = {}
    for path, data in files.items():
        if fixed(path):
            data = rewrite(data, uses[path], names)
        site[names.get(path, path)] = data
    return site


def rewrite(data, used, names):
    if not used:
        return data
    text = data.decode('utf-8')
    for path in sorted(used):
        text = reference(path).sub(names[path], text)
    return text.encode('utf-8')


def worker(template, site):
    listed = {'./': digest(site['index.html'])}
    listed.update((p, digest(site[p])) for p in sorted(site))
    version = digest(json.dumps(listed, sort_keys=True).encode())[:16]
    hashed = re.compile(r'\.[0-9a-f]{%d}\.[A-Za-z0-9]+$' % HASH_DIGITS)
    immutable = sorted(p for p in listed if hashed.search(p))
    text = (template.replace('@PELORIN_WEB_VERSION@', version)
            .replace('@PELORIN_WEB_FILES@', json.dumps(listed, indent=2, sort_keys=True))
            .replace('@PELORIN_WEB_IMMUTABLE@', json.dumps(immutable, indent=2)))
    if '@PELORIN_WEB_' in text:
        sys.exit('WebSite.py: the service worker\'s template names a value it is not given')
    return text.encode('utf-8')


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)
    os.chmod(path, 0o644)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--stage', required=True)
    parser.add_argument('--worker', required=True, help="the service worker's template")
    parser.add_argument('--site', required=True)
    args = parser.parse_args()

    site = rename(read_stage(args.stage))
    with open(args.worker, encoding='utf-8') as f:
        site['sw.js'] = worker(f.read(), site)

    # A fresh folder: the last build's names go with it.
    shutil.rmtree(args.site, ignore_errors=True)
    for path in sorted(site):
        data = site[path]
        out = os.path.join(args.site, path)
        write(out, data)
        if path.lower().endswith(COMPRESSIBLE):
            write(out + '.br', brotli.compress(data, quality=11))
            write(out + '.gz', gzip.compress(data, compresslevel=9, mtime=0))


if __name__ == '__main__':
    main()
