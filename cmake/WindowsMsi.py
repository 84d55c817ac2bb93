#!/usr/bin/env python3
"""Builds the Windows program's installer package (packaging/windows/prj_Pelorin.wxs)
with Debian's wixl, from the folder the release zip is packed from.

    WindowsMsi.py --release=DIR --icon=ICO --wxs=WXS --version=A.B.C.0
                  --upgrade-code=GUID --source=DIR [--cmake=CMAKE] --work=DIR --output=MSI

The same input gives the same bytes: wixl 0.101 stamps the package with the time it
runs and a random package code, and honours no SOURCE_DATE_EPOCH, so both are written
afterwards: the times are the release's (cmake/SourceDate.cmake's, for the sources in
--source), the package code is derived from the version and everything else in the
package, so that two packages that differ never share one.
"""

import argparse
import hashlib
import os
import re
import shutil
import struct
import subprocess
import sys
import uuid

# Windows Installer compares only the first three fields of a version; a release that
# differed in the fourth alone would be taken for the same one.
MAX_FIELDS = (255, 255, 65535)

# The release folder's files that the package does not carry: the README tells how to
# run the program without installing it.
NOT_INSTALLED = {"README.txt"}

# What wixl writes, as its summary stream holds it (MS-OLEPS): the package code and two
# FILETIMEs.
PID_REVNUMBER, PID_CREATE_DTM, PID_LASTSAVE_DTM = 9, 12, 13
VT_LPSTR, VT_FILETIME = 0x1E, 0x40
MSIDB_COMPONENT_64BIT = 256
PLACEHOLDER_CODE = "{00000000-0000-0000-0000-000000000000}"
SUMMARY_STREAM = "\x05SummaryInformation"
# 1970 in a FILETIME's seconds, which count from 1601.
FILETIME_1970 = 11644473600


def fail(message):
    sys.exit(f"WindowsMsi.py: {message}")


def run(argv, cwd, env=None):
    result = subprocess.run(argv, cwd=cwd, env=env, capture_output=True, text=True)
    if result.returncode != 0:
        fail(f"{' '.join(argv)} failed ({result.returncode}):\n{result.stdout}{result.stderr}")
    return result.stdout


def source_date_epoch(cmake, source, work):
    """The one time every artefact of the release carries, as cmake/SourceDate.cmake
    finds it: the environment's SOURCE_DATE_EPOCH, else the last commit's, else the date
    of packaging/changelog's latest entry."""
    script, answer = os.path.join(work, "source-date.cmake"), os.path.join(work, "source-date")
    with open(script, "w", encoding="utf-8") as f:
        f.write(f"include([=[{os.path.abspath(source)}/cmake/SourceDate.cmake]=])\n"
                f"file(WRITE [=[{answer}]=] \"${{PELORIN_SOURCE_DATE_EPOCH}}\")\n")
    run([cmake, "-P", script], cwd=work)
    with open(answer, encoding="utf-8") as f:
        epoch = f.read().strip()
    if not re.fullmatch(r"[0-9]+", epoch):
        fail(f"cmake/SourceDate.cmake gave {epoch!r}")
    return int(epoch)


def check_version(version):
    fields = version.split(".")
    if len(fields) != 4 or not all(f.isdigit() for f in fields):
        fail(f"version {version}: four numbers expected")
    numbers = [int(f) for f in fields]
    if numbers[3] != 0:
        fail(f"version {version}: Windows Installer ignores the fourth field, so an "
             "upgrade must change one of the first three")
    if any(n > top for n, top in zip(numbers, MAX_FIELDS)):
        fail(f"version {version}: beyond Windows Installer's {'.'.join(map(str, MAX_FIELDS))}")
    return ".".join(fields[:3])


def stage(release, icon, folder, epoch):
    """The files wixl packs, with the time stamps the cabinet takes from them."""
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(release, folder, ignore=lambda d, names: [
        n for n in names if d == release and n in NOT_INSTALLED])
    installed = sorted(os.path.relpath(os.path.join(d, n), folder)
                       for d, _, names in os.walk(folder) for n in names)
    shutil.copyfile(icon, os.path.join(folder, os.path.basename(icon)))
    for d, _, names in os.walk(folder):
        for n in names:
            os.utime(os.path.join(d, n), (epoch, epoch))
    return installed


class CompoundFile:
    """Just enough of the compound file format an MSI is stored in to rewrite one small
    stream in place, its size unchanged."""

    def __init__(self, data):
        self.data = data
        if data[:8] != bytes.fromhex("d0cf11e0a1b11ae1"):
            fail("not a compound file")
        self.sector = 1 << struct.unpack_from("<H", data, 0x1E)[0]
        self.mini_sector = 1 << struct.unpack_from("<H", data, 0x20)[0]
        directory_start, = struct.unpack_from("<I", data, 0x30)
        self.cutoff, mini_fat_start = struct.unpack_from("<II", data, 0x38)
        difat_start, difat_count = struct.unpack_from("<II", data, 0x44)
        fat_sectors = [s for s in struct.unpack_from("<109I", data, 0x4C) if s < 0xFFFFFFFA]
        per_sector = self.sector // 4
        s = difat_start
        for _ in range(difat_count):
            entries = struct.unpack_from(f"<{per_sector}I", data, self.offset(s))
            fat_sectors += [e for e in entries[:-1] if e < 0xFFFFFFFA]
            s = entries[-1]
        self.fat = [e for f in fat_sectors
                    for e in struct.unpack_from(f"<{per_sector}I", data, self.offset(f))]
        self.mini_fat = [e for f in self.chain(mini_fat_start)
                         for e in struct.unpack_from(f"<{per_sector}I", data, self.offset(f))]
        self.entries = []
        for d in self.chain(directory_start):
            for i in range(self.sector // 128):
                at = self.offset(d) + i * 128
                length, = struct.unpack_from("<H", data, at + 0x40)
                name = data[at:at + max(length - 2, 0)].decode("utf-16-le")
                start, size = struct.unpack_from("<IQ", data, at + 0x74)
                self.entries.append((name, start, size))
        root = self.entries[0]
        self.mini_stream = [self.offset(s) for s in self.chain(root[1])]

    def offset(self, sector):
        return (sector + 1) * self.sector

    def chain(self, start, table=None):
        table = self.fat if table is None else table
        sectors = []
        while start < 0xFFFFFFFA:
            if len(sectors) > len(table):
                fail("a sector chain loops")
            sectors.append(start)
            start = table[start]
        return sectors

    def stream_offsets(self, name):
        """Where each byte of the stream `name` lies in the file."""
        found = [e for e in self.entries if e[0] == name]
        if len(found) != 1:
            fail(f"{len(found)} streams named {name!r}")
        _, start, size = found[0]
        offsets = []
        if size < self.cutoff:
            for m in self.chain(start, self.mini_fat):
                at = m * self.mini_sector
                base = self.mini_stream[at // self.sector] + at % self.sector
                offsets += range(base, base + self.mini_sector)
        else:
            for s in self.chain(start):
                offsets += range(self.offset(s), self.offset(s) + self.sector)
        if len(offsets) < size:
            fail(f"stream {name!r} is shorter than its entry says")
        return offsets[:size]


def summary_values(stream):
    """{property id: (kind, where its value starts)} of a summary stream."""
    section, = struct.unpack_from("<I", stream, 28 + 16)
    count, = struct.unpack_from("<I", stream, section + 4)
    values = {}
    for i in range(count):
        pid, at = struct.unpack_from("<II", stream, section + 8 + 8 * i)
        kind, = struct.unpack_from("<H", stream, section + at)
        values[pid] = (kind, section + at + 4)
    return values


def epoch_of(msi_path):
    """The time stamp a package was built with, as seconds since 1970."""
    with open(msi_path, "rb") as f:
        data = f.read()
    stream = bytes(data[o] for o in CompoundFile(data).stream_offsets(SUMMARY_STREAM))
    kind, at = summary_values(stream).get(PID_CREATE_DTM, (None, 0))
    if kind != VT_FILETIME:
        fail(f"{msi_path} has no creation time")
    return struct.unpack_from("<Q", stream, at)[0] // 10_000_000 - FILETIME_1970


def rewrite_summary(msi_path, package_code, filetime):
    """Writes the package code and both time stamps into the summary stream."""
    with open(msi_path, "rb") as f:
        data = bytearray(f.read())
    where = CompoundFile(bytes(data)).stream_offsets(SUMMARY_STREAM)
    stream = bytearray(data[o] for o in where)
    values = summary_values(stream)
    wanted = {PID_REVNUMBER: VT_LPSTR, PID_CREATE_DTM: VT_FILETIME,
              PID_LASTSAVE_DTM: VT_FILETIME}
    if any(values.get(pid, (None,))[0] != kind for pid, kind in wanted.items()):
        fail(f"the summary lacks one of the properties {sorted(wanted)}")
    _, at = values[PID_REVNUMBER]
    size, = struct.unpack_from("<I", stream, at)
    code = package_code.encode("ascii") + b"\0"
    if size != len(code):
        fail(f"the package code takes {size} bytes, not {len(code)}")
    stream[at + 4:at + 4 + size] = code
    for pid in (PID_CREATE_DTM, PID_LASTSAVE_DTM):
        struct.pack_into("<Q", stream, values[pid][1], filetime)
    for o, b in zip(where, stream):
        data[o] = b
    with open(msi_path, "wb") as f:
        f.write(data)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("release", "icon", "wxs", "version", "upgrade-code", "work", "output"):
        parser.add_argument(f"--{name}", required=True)
    parser.add_argument("--source", required=True, help="the sources, which date the package")
    parser.add_argument("--cmake", default="cmake", help="the cmake that reads their date")
    args = parser.parse_args()

    msi_version = check_version(args.version)
    upgrade_code = uuid.UUID(args.upgrade_code)
    work = os.path.abspath(args.work)
    os.makedirs(work, exist_ok=True)
    epoch = source_date_epoch(args.cmake, args.source, work)
    files = stage(args.release, args.icon, os.path.join(work, "stage"), epoch)

    # Each version its own product code, the same every time it is built: a rebuilt
    # package of one version is the same product, never a second copy beside it.
    product_code = "{%s}" % str(uuid.uuid5(upgrade_code, "ProductCode " + msi_version)).upper()
    # wixl reads the tables' strings in the code page of the Windows language it is told
    # (libgsf's WINDOWS_LANGUAGE); msibuild then marks them as Big5 (_ForceCodepage),
    # which is what Windows Installer reads them in.
    env = dict(os.environ, WINDOWS_LANGUAGE="zh_TW", TZ="UTC", LC_ALL="C.UTF-8")
    unstamped = os.path.join(work, "unstamped.msi")
    if os.path.exists(unstamped):
        os.remove(unstamped)
    # Relative sources: no path of this machine goes into the package.
    run(["wixl", "--arch", "x64", "-D", f"Version={args.version}",
         "-D", f"ProductCode={product_code}", "-D", f"UpgradeCode={{{str(upgrade_code).upper()}}}",
         "-o", unstamped, os.path.abspath(args.wxs)], cwd=os.path.join(work, "stage"), env=env)
    with open(os.path.join(work, "_ForceCodepage.idt"), "w", newline="\r\n") as f:
        f.write("\n\n950\t_ForceCodepage\n")
    run(["msibuild", unstamped, "-i", "_ForceCodepage.idt"], cwd=work, env=env)

    filetime = (epoch + FILETIME_1970) * 10_000_000
    # The package code stands for every byte of the package but itself: two packages
    # that differ in anything never share one, and the same package always has it.
    rewrite_summary(unstamped, PLACEHOLDER_CODE, filetime)
    with open(unstamped, "rb") as f:
        content = hashlib.sha256(f.read()).hexdigest()
    package_code = "{%s}" % str(
        uuid.uuid5(upgrade_code, f"PackageCode {args.version} {content}")).upper()
    rewrite_summary(unstamped, package_code, filetime)

    # What the package says about itself, read back by msitools: the codes and the time
    # as written, the name through Big5 and back as it was.
    summary = run(["msiinfo", "suminfo", unstamped], cwd=work, env=env)
    if f"Revision number (UUID): {package_code}" not in summary:
        fail(f"the package code did not take:\n{summary}")
    if epoch_of(unstamped) != epoch:
        fail(f"the package is dated {epoch_of(unstamped)}, not {epoch}")
    exported = run(["msiinfo", "export", unstamped, "Property"], cwd=work, env=env)
    properties = dict(line.split("\t", 1) for line in exported.splitlines() if "\t" in line)
    for name, wanted in (("ProductCode", product_code), ("ProductVersion", args.version),
                         ("ProductName", "Kelvara　Sovrati 舉手遊戲")):
        if properties.get(name) != wanted:
            fail(f"{name} is {properties.get(name)!r}, not {wanted!r}")
    # A 32-bit component in Program Files would be a mixed package (ICE80) to Windows.
    exported = run(["msiinfo", "export", unstamped, "Component"], cwd=work, env=env)
    narrow = [line.split("\t")[0] for line in exported.splitlines()[3:]
              if not int(line.split("\t")[3]) & MSIDB_COMPONENT_64BIT]
    if narrow:
        fail(f"components without Win64=\"yes\": {narrow}")
    packed = [line.split("\t")[2] for line in
              run(["msiinfo", "export", unstamped, "File"], cwd=work, env=env).splitlines()[3:]]
    if sorted(os.path.basename(f) for f in files) != sorted(packed):
        fail(f"the release folder holds {files}, the package {packed}: "
             "packaging/windows/prj_Pelorin.wxs must list each file")
    # The same package again leaves the file as it was, its time included.
    if os.path.exists(args.output):
        with open(args.output, "rb") as a, open(unstamped, "rb") as b:
            if a.read() == b.read():
                os.remove(unstamped)
                return
    os.replace(unstamped, args.output)


if __name__ == "__main__":
    main()
