#!/usr/bin/env python3
"""Checks a release written by scripts/package.sh as a user and Scoop would meet it: the
names, each zip's members and their times, the programs' headers, README.txt, SHA256SUMS and
the Scoop and winget manifests (check_manifests.py). Given a second release, requires every
file to be byte for byte the same; given the program the tests ran, requires the win64 zip to
hold exactly that.
Prints what it found wrong and exits 1, or prints one line of figures."""
import argparse
import filecmp
import hashlib
import os
import struct
import sys
import time
import zipfile

from check_manifests import DEFAULT_SCHEMAS, check_manifests

MACHINES = {"win64": 0x8664, "win32": 0x14C}
faults = []


def check(ok, message):
    if not ok:
        faults.append(message)
    return ok


def pe_header(exe):
    """Machine, link time and subsystem from the PE headers."""
    if exe[:2] != b"MZ":
        return None
    pe = struct.unpack_from("<I", exe, 0x3C)[0]
    if exe[pe:pe + 4] != b"PE\0\0":
        return None
    machine, _, stamp = struct.unpack_from("<HHI", exe, pe + 4)
    subsystem = struct.unpack_from("<H", exe, pe + 24 + 68)[0]
    return machine, stamp, subsystem


def check_readme(name, data, version):
    check(data.startswith(b"\xef\xbb\xbf"), f"{name}: README.txt has no UTF-8 mark")
    text = data[3:].decode("utf-8", errors="replace")
    check("\n" not in text.replace("\r\n", ""), f"{name}: README.txt has a line not ended by CRLF")
    check(f"Quorvane {version}" in text, f"{name}: README.txt does not name version {version}")
    japanese = text.find("設定の保存場所")
    english = text.find("Where the settings live")
    check(0 <= japanese < english, f"{name}: README.txt is not Japanese first, then English")
    for part in ("%APPDATA%\\Quorvane\\Quorvane.ini", "Quorvane.exe 7.0", "F1", "Esc", "Ctrl+↑", "F4 / Alt+↓", "Shift+F10",
                 "ウィンドウは一つ", "One window", "winget"):
        check(part in text, f"{name}: README.txt does not mention {part}")


def check_release(dist, version, epoch, schemas):
    names = {b: f"Quorvane-{version}-{b}.zip" for b in MACHINES}
    expected = sorted(list(names.values()) + ["SHA256SUMS", "quorvane.json", "winget"])
    check(sorted(os.listdir(dist)) == expected, f"{dist}: holds {sorted(os.listdir(dist))}, not {expected}")
    when = time.gmtime(max(epoch, 315532800))
    stamp = when[:5] + (when.tm_sec // 2 * 2,)  # the zip's two-second steps
    hashes, programs = {}, {}
    for build, machine in MACHINES.items():
        path = os.path.join(dist, names[build])
        if not check(os.path.isfile(path), f"{path}: missing"):
            continue
        with open(path, "rb") as f:
            hashes[build] = hashlib.sha256(f.read()).hexdigest()
        with zipfile.ZipFile(path) as z:
            infos = z.infolist()
            check([i.filename for i in infos] == ["Quorvane.exe", "README.txt"],
                  f"{path}: members {[i.filename for i in infos]}")
            for i in infos:
                check(i.date_time == stamp, f"{path}: {i.filename} dated {i.date_time}, not the commit's {stamp}")
            exe = z.read("Quorvane.exe")
            programs[build] = exe
            header = pe_header(exe)
            if check(header is not None, f"{path}: Quorvane.exe is no Windows program"):
                check(header[0] == machine, f"{path}: Quorvane.exe is for machine {header[0]:#x}")
                check(header[1] == 0, f"{path}: Quorvane.exe carries a link time ({header[1]})")
                check(header[2] == 2, f"{path}: Quorvane.exe is not a windowed program")
            check_readme(path, z.read("README.txt"), version)

    with open(os.path.join(dist, "SHA256SUMS"), encoding="ascii") as f:
        sums = f.read()
    check(sums == "".join(f"{hashes.get(b)}  {names[b]}\n" for b in MACHINES), f"{dist}/SHA256SUMS does not match")
    faults.extend(check_manifests(dist, version, schemas))

    return programs


def release_files(dist):
    """Every file of the release, by its path inside it."""
    return sorted(os.path.relpath(os.path.join(folder, name), dist)
                  for folder, _, names in os.walk(dist) for name in names)


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--version", required=True)
    p.add_argument("--epoch", type=int, required=True)
    p.add_argument("--tested-exe", help="the win64 Quorvane.exe the tests ran")
    p.add_argument("--schemas", default=DEFAULT_SCHEMAS, help="the folder of winget's manifest schemas")
    p.add_argument("dist")
    p.add_argument("again", nargs="?", help="a second release from the same commit, built apart")
    a = p.parse_args()

    programs = check_release(a.dist, a.version, a.epoch, a.schemas)
    if a.again:
        for name in release_files(a.dist):
            other = os.path.join(a.again, name)
            same = os.path.isfile(other) and filecmp.cmp(os.path.join(a.dist, name), other, shallow=False)
            check(same, f"{name} differs between {a.dist} and {a.again}: the build is not reproducible")
        check(release_files(a.dist) == release_files(a.again), f"{a.dist} and {a.again} do not hold the same files")
    if a.tested_exe and "win64" in programs:
        with open(a.tested_exe, "rb") as f:
            check(f.read() == programs["win64"], f"the win64 zip's Quorvane.exe is not the one the tests ran ({a.tested_exe})")
    if faults:
        for fault in faults:
            print("package: " + fault, file=sys.stderr)
        return 1
    sizes = ", ".join(f"{n} {os.path.getsize(os.path.join(a.dist, n))} bytes"
                      for n in sorted(os.listdir(a.dist)) if n.endswith(".zip"))
    exes = ", ".join(f"{b} Quorvane.exe {len(x)} bytes" for b, x in programs.items())
    print(f"package: {sizes}; {exes}; manifests valid" + ("; reproducible" if a.again else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
