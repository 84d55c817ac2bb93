#!/usr/bin/env bash
# Checks what software centres read of the installed game: its AppStream metainfo is
# valid as appstreamcli sees it offline, names and describes the game in English and
# Traditional Chinese, rates its content, files it under Education and KidsGame, and
# points at the menu entry and the program that the install holds.
# Usage: metainfo_test.sh ROOT
set -euo pipefail
root=$1
usr=$root/usr

metainfo=$(find "$usr/share/metainfo" -name '*.metainfo.xml')
if [ "$(echo "$metainfo" | wc -l)" != 1 ] || [ -z "$metainfo" ]; then
    echo "Expected one metainfo file, found:" $metainfo
    exit 1
fi
appstreamcli validate --no-net --explain "$metainfo"

exec python3 - "$metainfo" "$usr" <<'PYTHON'
import os, sys
import xml.etree.ElementTree as ET

path, usr = sys.argv[1], sys.argv[2]
component = ET.parse(path).getroot()
LANG = "{http://www.w3.org/XML/1998/namespace}lang"
failures = []

def texts(tag):
    """{language or None: text} of the component's TAG children."""
    return {e.get(LANG): "".join(e.itertext()).strip() for e in component.findall(tag)}

def paragraphs():
    found = {}
    for p in component.findall("description/p"):
        found.setdefault(p.get(LANG), []).append("".join(p.itertext()).strip())
    return found

cid = component.findtext("id")
if os.path.basename(path) != f"{cid}.metainfo.xml":
    failures.append(f"{os.path.basename(path)} is not named after its id {cid}")
if component.get("type") != "desktop-application":
    failures.append(f"type {component.get('type')}")

for what, found in (("name", texts("name")), ("summary", texts("summary")),
                    ("description", paragraphs())):
    for language in (None, "zh-TW"):
        if not found.get(language):
            failures.append(f"no {what} in {language or 'English'}")
# Each language in its own script: an untranslated copy would pass the checks above.
def has_han(text):
    return any("\u4e00" <= c <= "\u9fff" for c in text)
if "Kelvara" not in texts("name").get(None, ""):
    failures.append("English name is not the game's")
for what, found in (("name", texts("name")), ("summary", texts("summary"))):
    if not has_han(found.get("zh-TW", "")):
        failures.append(f"zh-TW {what} has no Chinese: {found.get('zh-TW')!r}")
if not all(has_han(p) for p in paragraphs().get("zh-TW", [])):
    failures.append("a zh-TW paragraph has no Chinese")

rating = component.find("content_rating")
if rating is None or not rating.get("type", "").startswith("oars-"):
    failures.append("no OARS content rating")

categories = {c.text for c in component.findall("categories/category")}
for category in ("Education", "KidsGame"):
    if category not in categories:
        failures.append(f"not in category {category}")

launchable = component.findtext("launchable[@type='desktop-id']")
if not launchable or not os.path.isfile(os.path.join(usr, "share/applications", launchable)):
    failures.append(f"launchable {launchable!r} is no installed menu entry")
for binary in component.findall("provides/binary"):
    if not any(os.access(os.path.join(usr, d, binary.text), os.X_OK) for d in ("games", "bin")):
        failures.append(f"provided binary {binary.text} is not installed")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
PYTHON
