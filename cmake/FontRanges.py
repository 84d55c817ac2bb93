#!/usr/bin/env python3
"""Writes the page's fonts.css with each face's characters as its unicode-range.

    FontRanges.py --css IN.css --fonts DIR --out OUT.css

Each @font-face whose source is a WOFF2 file in DIR, and that names no range of its
own, is given the characters the file maps, read from its cmap. The faces the program
carries are cut to the game's characters: with their ranges the page knows which
characters a face draws without measuring each one, and the browser draws each one
just as before, since a face draws nothing outside its cmap anyway.
"""

import argparse
import os
import re
import sys

from fontTools.ttLib import TTFont

FACE = re.compile(r'@font-face\s*\{[^}]*\}')
SOURCE = re.compile(r'url\(\s*["\']?fonts/([^"\')]+\.woff2)["\']?\s*\)')


def ranges(codepoints):
    """The code points as CSS writes them: U+XXXX or U+XXXX-YYYY, in order."""
    out = []
    for point in sorted(codepoints):
        if out and out[-1][1] == point - 1:
            out[-1][1] = point
        else:
            out.append([point, point])
    return ', '.join(f'U+{a:04X}' if a == b else f'U+{a:04X}-{b:04X}' for a, b in out)


def with_range(rule, fonts):
    source = SOURCE.search(rule)
    if not source or 'unicode-range' in rule:
        return rule
    path = os.path.join(fonts, source.group(1))
    if not os.path.exists(path):
        sys.exit(f'FontRanges.py: {path} is not there')
    cmap = TTFont(path).getBestCmap()
    if not cmap:
        sys.exit(f'FontRanges.py: {path} maps no character')
    body = rule[:-1].rstrip()
    return f'{body}\n  unicode-range: {ranges(cmap.keys())};\n}}'


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--css', required=True)
    parser.add_argument('--fonts', required=True, help='the folder of the WOFF2 files')
    parser.add_argument('--out', required=True)
    args = parser.parse_args()
    with open(args.css, encoding='utf-8') as f:
        text = f.read()
    text = FACE.sub(lambda m: with_range(m.group(0), args.fonts), text)
    os.makedirs(os.path.dirname(args.out), exist_ok=True)
    with open(args.out, 'w', encoding='utf-8', newline='\n') as f:
        f.write(text)


if __name__ == '__main__':
    main()
