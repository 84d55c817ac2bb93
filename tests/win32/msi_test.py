#!/usr/bin/env python3
"""The Windows program's installer package, as cmake/WindowsMsi.py builds it.

    msi_test.py reproducible --msi=MSI --work=DIR -- BUILD-COMMAND...
        builds the package twice more, from copies of its input in two other folders
        and at two different seconds: the same bytes each time.
    msi_test.py wine --msi=MSI --harness=WINDOW_TESTS --work=DIR --newer=VERSION
                -- BUILD-COMMAND...
        in a fresh Wine prefix: a silent install with Wine's msiexec, the program the
        Start menu's shortcut names started and its start scene checked by the window
        tests' harness, a silent upgrade to a package of a newer version built here,
        a silent removal.

BUILD-COMMAND is the build's own command for the package, less its --version, --work
and --output.
"""

import argparse
import configparser
import os
import re
import shutil
import struct
import subprocess
import sys
import time
import uuid
import xml.etree.ElementTree as ElementTree

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
INSTALL_FOLDER = "Program Files/prj_Pelorin"
PROGRAM = "C:\\Program Files\\prj_Pelorin\\prj_Pelorin.exe"
# Where Windows Installer keeps its own records of what it installed; it removes them
# with the product, though Wine leaves the empty keys that held them.
INSTALLER_KEYS = ("Software\\Classes\\Installer\\",
                  "Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\")
UNINSTALL_KEY = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
INSTALLER_FILES = "windows/Installer"

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print(f"FAILED: {message}", flush=True)
    return condition


def fatal(message):
    print(f"FAILED: {message}", flush=True)
    sys.exit(1)


def option(command, name):
    values = [a.split("=", 1)[1] for a in command if a.startswith(f"--{name}=")]
    if not values:
        fatal(f"the build command has no --{name}")
    return values[-1]


def build(command, version, work, output, env=None):
    result = subprocess.run(command + [f"--version={version}", f"--work={work}",
                                       f"--output={output}"], capture_output=True, text=True,
                            env=env)
    if result.returncode != 0 or not os.path.isfile(output):
        fatal(f"building the {version} package failed:\n{result.stdout}{result.stderr}")


def msi_table(msi, table):
    result = subprocess.run(["msiinfo", "export", msi, table], capture_output=True, text=True)
    if result.returncode != 0:
        fatal(f"msiinfo cannot read {table} of {msi}: {result.stderr}")
    lines = result.stdout.splitlines()
    columns = lines[0].split("\t")
    return [dict(zip(columns, line.split("\t"))) for line in lines[3:]]


def reproducible(args, command):
    if not check(os.path.isfile(args.msi), f"no package at {args.msi}"):
        return
    shutil.rmtree(args.work, ignore_errors=True)
    release = option(command, "release")
    # The build's own time stamp: the last commit may be a later one by now.
    sys.path.insert(0, os.path.join(SOURCE, "cmake"))
    sys.dont_write_bytecode = True  # nothing written into the sources
    import WindowsMsi
    env = dict(os.environ, SOURCE_DATE_EPOCH=str(WindowsMsi.epoch_of(args.msi)))
    with open(args.msi, "rb") as f:
        shipped = f.read()
    for n in (1, 2):
        # A folder of another name and depth each time, and another second: wixl's own
        # time stamps change by the second.
        copy = os.path.join(args.work, f"elsewhere-{n}", *["deeper"] * n,
                            os.path.basename(release))
        shutil.copytree(release, copy)
        again = [a if not a.startswith("--release=") else f"--release={copy}" for a in command]
        output = os.path.join(args.work, f"again-{n}.msi")
        build(again, args.version, os.path.join(args.work, f"work-{n}"), output, env)
        with open(output, "rb") as f:
            built = f.read()
        differing = sum(x != y for x, y in zip(built, shipped)) + abs(len(built) - len(shipped))
        check(differing == 0, f"built again in {copy}, the package differs from "
              f"{args.msi} in {differing} bytes")
        time.sleep(1.2)


# --- Wine -----------------------------------------------------------------------------


def wine_env(prefix):
    env = dict(os.environ, WINEPREFIX=prefix, WINEARCH="win64", WINEDEBUG="-all",
               # No Mono or Gecko, and no menu entries on this machine's own desktop.
               WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
    for name in ("DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    return env


def msiexec(work, prefix, action, msi, log, refused_with=None):
    """msiexec /i or /x, silent; then the Wine server's end, which writes the registry
    out to the prefix's files. With `refused_with`, msiexec must fail, its log saying
    that."""
    env = wine_env(prefix)
    shutil.copyfile(msi, os.path.join(work, os.path.basename(msi)))
    try:
        result = subprocess.run(["wine", "msiexec", action, os.path.basename(msi), "/qn",
                                 "/l*v", log], cwd=work, env=env, capture_output=True,
                                text=True, timeout=300)
        subprocess.run(["wineserver", "-w"], env=env, timeout=120, check=True)
    except (subprocess.TimeoutExpired, subprocess.CalledProcessError) as e:
        fatal(f"msiexec {action} {msi}: {e}")
    path = os.path.join(work, log)
    logged = open(path, errors="replace").read() if os.path.exists(path) else ""
    if refused_with is not None:
        check(result.returncode != 0 and refused_with in logged,
              f"msiexec {action} {os.path.basename(msi)} ended with {result.returncode}, "
              f"its log {'saying' if refused_with in logged else 'not saying'} {refused_with!r}")
    elif result.returncode != 0:
        fatal(f"msiexec {action} {os.path.basename(msi)} ended with {result.returncode}:\n"
              f"{result.stdout}{result.stderr}{logged[-3000:]}")


def files(prefix):
    """Every file and folder of the prefix's C: drive, as paths relative to it."""
    root = os.path.join(prefix, "drive_c")
    found = set()
    for folder, dirs, names in os.walk(root):
        rel = os.path.relpath(folder, root)
        for n in dirs:
            found.add(os.path.normpath(os.path.join(rel, n)) + "/")
        for n in names:
            found.add(os.path.normpath(os.path.join(rel, n)))
    return found


def unescape(value):
    return re.sub(r"\\x([0-9a-fA-F]{1,4})", lambda m: chr(int(m.group(1), 16)),
                  value).replace("\\\\", "\\")


def registry(prefix):
    """The prefix's registry, as Wine keeps it in its files: {key: {name: value}} and the
    text itself. Keys are as Wine writes them, under their hive's root."""
    keys, text = {}, ""
    for hive in ("system.reg", "user.reg"):
        with open(os.path.join(prefix, hive), encoding="utf-8", errors="replace") as f:
            content = f.read()
        text += content
        key = None
        for line in content.splitlines():
            if line.startswith("["):
                key = f"{hive}:" + line[1:line.rindex("]")].replace("\\\\", "\\")
                keys[key] = {}
            elif key and line.startswith('"') and "=" in line:
                name, _, value = line.partition('"=')
                value = value.removeprefix("str(2):")
                keys[key][name[1:]] = unescape(value[1:-1]) if value.startswith('"') else value
    return keys, text


def packed(guid):
    """A GUID as Windows Installer writes it in its registry keys."""
    h = str(uuid.UUID(guid)).upper().replace("-", "")
    return (h[7::-1] + h[11:7:-1] + h[15:11:-1] +
            "".join(h[i + 1] + h[i] for i in range(16, 32, 2)))


def read_shortcut(path):
    """Target, description and icon of a shell link (MS-SHLLINK)."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 0x4C or data[:4] != b"\x4c\0\0\0":
        fatal(f"{path} is no shell link")
    flags, = struct.unpack_from("<I", data, 0x14)
    at = 0x4C
    if flags & 0x1:  # HasLinkTargetIDList
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = None
    if flags & 0x2:  # HasLinkInfo
        size, header, _, _, base = struct.unpack_from("<IIIII", data, at)
        if header >= 0x24:
            unicode_base, = struct.unpack_from("<I", data, at + 0x1C)
            end = data.index(b"\0\0", at + unicode_base)
            end += (end - at - unicode_base) % 2
            target = data[at + unicode_base:end].decode("utf-16-le")
        else:
            target = data[at + base:data.index(b"\0", at + base)].decode("latin-1")
        at += size
    strings = {}
    for bit, name in ((0x4, "description"), (0x8, "relative"), (0x10, "folder"),
                      (0x20, "arguments"), (0x40, "icon")):
        if flags & bit:
            count, = struct.unpack_from("<H", data, at)
            width = 2 if flags & 0x80 else 1
            raw = data[at + 2:at + 2 + count * width]
            # Wine counts the terminating NUL too.
            strings[name] = raw.decode("utf-16-le" if width == 2 else "latin-1").rstrip("\0")
            at += 2 + count * width
    return target, strings


def to_unix(prefix, windows_path):
    if not windows_path or not windows_path.upper().startswith("C:\\"):
        return None
    return os.path.join(prefix, "drive_c", *windows_path[3:].split("\\"))


def same_bytes(a, b):
    if not (a and os.path.isfile(a) and os.path.isfile(b)):
        return False
    with open(a, "rb") as x, open(b, "rb") as y:
        return x.read() == y.read()


def menu_names():
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(os.path.join(SOURCE, "desktop", "prj_Pelorin.desktop"), encoding="utf-8")
    section = entry["Desktop Entry"]
    return section["Name"], section["Name[zh_TW]"], section["GenericName"], \
        section["GenericName[zh_TW]"]


def publisher():
    metainfo = [n for n in os.listdir(os.path.join(SOURCE, "desktop"))
                if n.endswith(".metainfo.xml")]
    tree = ElementTree.parse(os.path.join(SOURCE, "desktop", metainfo[0]))
    return tree.getroot().findtext("developer_name")


class Installed:
    """What the product left in the prefix, read against the prefix before it."""

    def __init__(self, prefix, before_files, before_keys):
        self.files = files(prefix)
        self.keys, self.text = registry(prefix)
        self.new_files = sorted(self.files - before_files)
        self.new_keys = sorted(set(self.keys) - set(before_keys))

    def shortcuts(self):
        # Windows puts a per-machine package's shortcut in the Start menu of all users,
        # Wine 8 in the user's own: either counts, and only one.
        return [f for f in self.new_files
                if f.endswith(".lnk") and "/Start Menu/Programs/" in f]

    def uninstall_entries(self, name, product_codes):
        """Programs and Features' entries of that name or those product codes."""
        return {k: v for k, v in self.keys.items()
                if k.startswith("system.reg:" + UNINSTALL_KEY) and
                (v.get("DisplayName") == name or
                 any(c.upper() in k.upper() for c in product_codes))}


def check_installed(state, prefix, release, icon, version, product_code, others):
    """One copy of `version`, and nothing beside it."""
    stray = [f for f in state.new_files if not (
        f.startswith(INSTALL_FOLDER + "/") or f == INSTALL_FOLDER + "/" or
        f.startswith(INSTALLER_FILES + "/") or f in state.shortcuts())]
    check(not stray, f"{version}: files outside the program's folder and the shortcut: {stray}")
    wanted = sorted(os.path.relpath(os.path.join(d, n), release)
                    for d, _, names in os.walk(release) for n in names if n != "README.txt")
    installed = sorted(f[len(INSTALL_FOLDER) + 1:] for f in state.files
                       if f.startswith(INSTALL_FOLDER + "/") and not f.endswith("/"))
    check(installed == wanted, f"{version}: the program's folder holds {installed}, "
          f"not {wanted}")
    for f in wanted:
        check(same_bytes(os.path.join(prefix, "drive_c", INSTALL_FOLDER, f),
                         os.path.join(release, f)), f"{version}: {f} is not the build's")

    # The Start menu's shortcut: the menu entry's names, the program, its icon.
    name, name_zh, generic, generic_zh = menu_names()
    shortcuts = state.shortcuts()
    if check(len(shortcuts) == 1, f"{version}: shortcuts in the Start menu: {shortcuts}"):
        shortcut = shortcuts[0]
        check(os.path.basename(shortcut) == f"{name_zh}.lnk" and name in name_zh,
              f"{version}: the shortcut is named {os.path.basename(shortcut)!r}")
        target, strings = read_shortcut(os.path.join(prefix, "drive_c", shortcut))
        check(target and target.lower() == PROGRAM.lower(),
              f"{version}: the shortcut starts {target!r}")
        check(strings.get("description") == f"{generic} {generic_zh}",
              f"{version}: the shortcut's description is {strings.get('description')!r}")
        check(same_bytes(to_unix(prefix, strings.get("icon")), icon),
              f"{version}: the shortcut's icon {strings.get('icon')!r} is not the game's")

    # Programs and Features: one entry, this version's, with the publisher and the icon.
    entries = state.uninstall_entries(name_zh, [product_code] + others)
    key = "system.reg:" + UNINSTALL_KEY + product_code
    check(list(entries) == [key], f"{version}: Programs and Features lists {list(entries)}")
    entry = entries.get(key, {})
    check(entry.get("DisplayName") == name_zh, f"{version}: named {entry.get('DisplayName')!r}")
    check(entry.get("DisplayVersion") == version,
          f"{version}: the entry's version is {entry.get('DisplayVersion')!r}")
    check(entry.get("Publisher") == publisher(),
          f"{version}: the entry's publisher is {entry.get('Publisher')!r}")
    products = [k for k in state.keys if re.fullmatch(
        r"system\.reg:Software\\Classes\\Installer\\Products\\[0-9A-F]{32}", k) and
        state.keys[k].get("ProductName") == name_zh]
    product = "system.reg:Software\\Classes\\Installer\\Products\\" + packed(product_code)
    check(products == [product], f"{version}: Windows Installer knows {products}")
    icon_path = state.keys.get(product, {}).get("ProductIcon")
    check(same_bytes(to_unix(prefix, icon_path), icon),
          f"{version}: the entry's icon {icon_path!r} is not the game's")
    for other in others:
        check(packed(other) not in state.text and other not in state.text,
              f"{version}: the registry still holds {other}")
        kept = [f for f in state.files if other.lower() in f.lower()]
        check(not kept, f"{version}: Windows Installer still keeps {kept}")
    stray_keys = [k for k in state.new_keys
                  if not any(k.startswith("system.reg:" + r) for r in INSTALLER_KEYS)
                  and k != key]
    check(not stray_keys, f"{version}: registry keys beside Windows Installer's own: "
          f"{stray_keys}")


def wine(args, command):
    if not check(os.path.isfile(args.msi), f"no package at {args.msi}"):
        return
    for tool in ("wine", "wineserver", "msiinfo"):
        if not shutil.which(tool):
            fatal(f"no {tool} on PATH")
    release = option(command, "release")
    icon = option(command, "icon")
    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    prefix = os.path.join(work, "prefix")
    program = to_unix(prefix, PROGRAM)

    newer = os.path.join(work, "newer", f"prj_Pelorin-{args.newer}-x64.msi")
    build(command, args.newer, os.path.join(work, "newer"), newer)
    codes, versions = {}, {}
    for msi in (args.msi, newer):
        properties = {r["Property"]: r["Value"] for r in msi_table(msi, "Property")}
        codes[msi], versions[msi] = properties["ProductCode"], properties["ProductVersion"]
    check(codes[args.msi] != codes[newer], "both versions have one product code")
    check(versions[newer] == args.newer, f"the newer package is {versions[newer]}")
    ours = [packed(r["ComponentId"]) for r in msi_table(args.msi, "Component")]

    started = time.monotonic()
    harness = [args.harness, "--launcher=wine", f"--exe={program}", f"--wine-work={work}"]
    result = subprocess.run(harness + ["--prepare-wine-prefix"], capture_output=True, text=True,
                            timeout=600)
    if result.returncode != 0:
        fatal(f"the harness could not make the prefix:\n{result.stdout}{result.stderr}")
    before_files = files(prefix)
    before_keys, _ = registry(prefix)
    print(f"fresh prefix in {time.monotonic() - started:.1f} s", flush=True)

    msiexec(work, prefix, "/i", args.msi, "install.log")
    state = Installed(prefix, before_files, before_keys)
    check_installed(state, prefix, release, icon, versions[args.msi], codes[args.msi], [])
    check(all(c in state.text for c in ours), "the components' records are not in the registry")
    print(f"installed {versions[args.msi]} in {time.monotonic() - started:.1f} s", flush=True)

    # The program the shortcut names, in a window, its start scene on screen.
    result = subprocess.run(harness + ["--gtest_filter=StartScene.*"], capture_output=True,
                            text=True, timeout=300, env=wine_env(prefix))
    passed = re.search(r"^\[  PASSED  \] [1-9][0-9]* tests?\.", result.stdout, re.MULTILINE)
    check(result.returncode == 0 and passed,
          f"the installed program's start scene:\n{result.stdout[-4000:]}{result.stderr[-2000:]}")
    print(f"start scene checked in {time.monotonic() - started:.1f} s", flush=True)

    msiexec(work, prefix, "/i", newer, "upgrade.log")
    state = Installed(prefix, before_files, before_keys)
    check_installed(state, prefix, release, icon, args.newer, codes[newer], [codes[args.msi]])
    print(f"upgraded to {args.newer} in {time.monotonic() - started:.1f} s", flush=True)

    # The older package on a machine that has the newer one: it finds the newer one, and
    # its launch condition stops it (Wine's msiexec logs no message with /qn).
    msiexec(work, prefix, "/i", args.msi, "downgrade.log",
            refused_with=f"WIX_DOWNGRADE_DETECTED = {codes[newer]}")
    state = Installed(prefix, before_files, before_keys)
    check_installed(state, prefix, release, icon, args.newer, codes[newer], [codes[args.msi]])
    print(f"downgrade refused in {time.monotonic() - started:.1f} s", flush=True)

    msiexec(work, prefix, "/x", newer, "remove.log")
    files_after = files(prefix)
    keys_after, text_after = registry(prefix)
    left = sorted(files_after - before_files)
    # Windows Installer's own folder stays, empty, as on Windows.
    check(left in ([], [INSTALLER_FILES + "/"]), f"files left after removal: {left}")
    check(not os.listdir(os.path.join(prefix, "drive_c", INSTALLER_FILES))
          if left else True, "Windows Installer's folder is not empty")
    identifiers = ["prj_Pelorin", "Kelvara", codes[args.msi], codes[newer],
                   packed(codes[args.msi]), packed(codes[newer])] + ours
    upgrade = option(command, "upgrade-code")
    identifiers += [upgrade, packed(upgrade)]
    held = [i for i in identifiers if i.lower() in text_after.lower()]
    check(not held, f"the registry still holds {held} after removal")
    new_keys = [k for k in set(keys_after) - set(before_keys)
                if not any(k.startswith("system.reg:" + r) for r in INSTALLER_KEYS)]
    check(not new_keys, f"registry keys left after removal: {sorted(new_keys)}")
    print(f"removed in {time.monotonic() - started:.1f} s", flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("mode", choices=("reproducible", "wine"))
    parser.add_argument("--msi", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--version", help="the package's version (reproducible)")
    parser.add_argument("--harness", help="window_tests of a Linux build (wine)")
    parser.add_argument("--newer", help="the version to upgrade to (wine)")
    argv = sys.argv[1:]
    split = argv.index("--") if "--" in argv else len(argv)
    args = parser.parse_args(argv[:split])
    command = argv[split + 1:]
    if not command:
        fatal("no build command after --")
    if args.mode == "reproducible":
        if not args.version:
            fatal("reproducible needs --version")
        reproducible(args, command)
    else:
        if not (args.harness and args.newer):
            fatal("wine needs --harness and --newer")
        wine(args, command)
    if failures:
        sys.exit(f"{len(failures)} checks failed")
    print("all checks passed")


if __name__ == "__main__":
    main()
