#!/usr/bin/env bash
# The Windows release zip as a school unpacks it: one folder named after the release,
# holding exactly the program (the one this tree built), a README in English and
# Traditional Chinese that says no installation is needed, the program's licence, and
# the licences of the faces it carries and of the runtime linked into it; texts as
# Notepad reads them (UTF-8 with its mark, CR LF).
# Usage: release_zip_test.sh ZIP EXE LICENSE
set -euo pipefail
zip=$1 exe=$2 license=$3

exec python3 - "$zip" "$exe" "$license" <<'PYTHON'
import os, sys, zipfile

zip_path, exe_path, license_path = sys.argv[1:4]
release = os.path.basename(zip_path).removesuffix(".zip")
failures = []

with zipfile.ZipFile(zip_path) as archive:
    if archive.testzip() is not None:
        sys.exit(f"{zip_path}: a damaged member")
    names = sorted(archive.namelist())
    expected = sorted(f"{release}/{name}" for name in (
        "prj_Pelorin.exe", "README.txt", "LICENSE.txt",
        "licenses/MinGW-w64-runtime.txt", "licenses/GCC-runtime.txt",
        "licenses/ARPHICPL.txt", "licenses/LiberationSans-OFL.txt"))
    if names != expected:
        sys.exit("Members differ:\n  expected " + "\n           ".join(expected)
                 + "\n  got      " + "\n           ".join(names))
    read = lambda name: archive.read(f"{release}/{name}")

    with open(exe_path, "rb") as built:
        if read("prj_Pelorin.exe") != built.read():
            failures.append("prj_Pelorin.exe is not the program this tree built")

    texts = {}
    for name in ("README.txt", "LICENSE.txt", "licenses/MinGW-w64-runtime.txt",
                 "licenses/GCC-runtime.txt", "licenses/ARPHICPL.txt",
                 "licenses/LiberationSans-OFL.txt"):
        data = read(name)
        if not data.startswith(b"\xef\xbb\xbf"):
            failures.append(f"{name}: no UTF-8 mark")
        if data.replace(b"\r\n", b"").count(b"\n") or data.replace(b"\r\n", b"").count(b"\r"):
            failures.append(f"{name}: a line not ending in CR LF")
        try:
            texts[name] = data.removeprefix(b"\xef\xbb\xbf").decode("utf-8").replace("\r\n", "\n")
        except UnicodeDecodeError as error:
            failures.append(f"{name}: not UTF-8 ({error})")
            texts[name] = ""

readme = texts["README.txt"]
version = release.split("-")[1]
for phrase in (version, "No installation needed", "Windows 10", "LICENSE.txt", "licenses",
               "不需要安裝", "舉左手", "授權"):
    if phrase not in readme:
        failures.append(f"README.txt lacks {phrase!r}")
if "@" in readme:
    failures.append("README.txt has a placeholder left")

with open(license_path, encoding="utf-8") as source:
    if texts["LICENSE.txt"] != source.read():
        failures.append("LICENSE.txt is not the program's LICENSE")
# The runtime's licences, not just any text: winpthreads' and the exception under which
# GCC's libraries may be linked into a program of any licence; and the faces' licences.
for name, phrase in (("licenses/MinGW-w64-runtime.txt", "winpthreads"),
                     ("licenses/GCC-runtime.txt", "GCC RUNTIME LIBRARY EXCEPTION"),
                     ("licenses/ARPHICPL.txt", "ARPHIC PUBLIC LICENSE"),
                     ("licenses/LiberationSans-OFL.txt", "SIL OPEN FONT LICENSE")):
    if phrase not in texts[name]:
        failures.append(f"{name} lacks {phrase!r}")

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
PYTHON
