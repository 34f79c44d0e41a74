#!/usr/bin/env python3
"""Packs the two builds of Quorvane.exe into the release: one zip per build with the program
and README.txt, SHA256SUMS, and the Scoop manifest quorvane.json with the zips' hashes.

Everything written depends only on its inputs and on SOURCE_DATE_EPOCH: the entries have a
fixed order, the commit's time and fixed attributes, so two runs from one commit give the
same bytes."""
import argparse
import hashlib
import json
import os
import time
import zipfile

# The zips' names and the Scoop architecture each one serves, in the order they are written.
BUILDS = (("win64", "64bit"), ("win32", "32bit"))
# Where the release is published is not known before publication: the addresses are
# written from this template, which QV_RELEASE_URL replaces.
URL_TEMPLATE = "https://PUBLICATION-HOST/quorvane/releases/v$version/$file"
HOMEPAGE = "https://PUBLICATION-HOST/quorvane"


def readme_bytes(path, version):
    with open(path, encoding="utf-8") as f:
        text = f.read().replace("@VERSION@", version)
    # Notepad and every Windows editor take UTF-8 for what it is with the mark; lines in CRLF.
    return b"\xef\xbb\xbf" + text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")


def zip_entry(name, epoch):
    # The zip format's earliest time is 1980; its times are in two-second steps.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    info = zipfile.ZipInfo(name, date_time=stamp)
    info.compress_type = zipfile.ZIP_DEFLATED
    info.create_system = 0  # made on Windows' terms: no Unix owner or mode
    info.external_attr = 0
    return info


def write_zip(path, members, epoch):
    with open(path, "wb") as raw, zipfile.ZipFile(raw, "w") as z:
        for name, data in members:
            z.writestr(zip_entry(name, epoch), data, compress_type=zipfile.ZIP_DEFLATED, compresslevel=9)


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def expand(template, version, file):
    return template.replace("$version", version).replace("$file", file)


def scoop_manifest(version, hashes, names, template, homepage):
    arch = {
        scoop: {"url": expand(template, version, names[build]), "hash": hashes[build]} for build, scoop in BUILDS
    }
    update = {scoop: {"url": expand(template, "$version", names[build].replace(version, "$version"))}
              for build, scoop in BUILDS}
    return {
        "##": [
            "Written by scripts/package.sh; the hashes are those of the zips beside this file.",
            "The download addresses are a template, to be filled at publication: set QV_RELEASE_URL "
            "(with $version and $file) and QV_HOMEPAGE and run the script again, and set the license.",
            "Scoop keeps Quorvane.ini through hard links, which the program's atomic save replaces; "
            "pre_uninstall (run by updates too) copies the live file back first.",
        ],
        "version": version,
        "description": "Launcher for the Borland Delphi IDE: pick the IDE version, the project and "
                       "the start-up switches (Japanese user interface)",
        "homepage": homepage,
        "license": "Unknown",
        "architecture": arch,
        "bin": "Quorvane.exe",
        "shortcuts": [["Quorvane.exe", "Quorvane"]],
        "pre_install": [
            "if (!(Test-Path \"$persist_dir\\Quorvane.ini\")) { New-Item \"$dir\\Quorvane.ini\" -ItemType File | Out-Null }"
        ],
        "persist": "Quorvane.ini",
        "pre_uninstall": [
            "if (Test-Path \"$dir\\Quorvane.ini\") {",
            "    Remove-Item \"$persist_dir\\Quorvane.ini\" -Force -ErrorAction SilentlyContinue",
            "    Copy-Item \"$dir\\Quorvane.ini\" \"$persist_dir\\Quorvane.ini\"",
            "}",
        ],
        "autoupdate": {"architecture": update},
    }


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--version", required=True)
    p.add_argument("--epoch", type=int, required=True, help="SOURCE_DATE_EPOCH: the commit's time")
    p.add_argument("--readme", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--win64", required=True, help="the x86_64 Quorvane.exe")
    p.add_argument("--win32", required=True, help="the i686 Quorvane.exe")
    a = p.parse_args()
    template = os.environ.get("QV_RELEASE_URL") or URL_TEMPLATE

    os.makedirs(a.out, exist_ok=True)
    readme = readme_bytes(a.readme, a.version)
    names, hashes = {}, {}
    for build, _ in BUILDS:
        with open(getattr(a, build), "rb") as f:
            exe = f.read()
        names[build] = f"Quorvane-{a.version}-{build}.zip"
        path = os.path.join(a.out, names[build])
        write_zip(path, [("Quorvane.exe", exe), ("README.txt", readme)], a.epoch)
        hashes[build] = sha256(path)

    with open(os.path.join(a.out, "SHA256SUMS"), "w", encoding="ascii", newline="\n") as f:
        for build, _ in BUILDS:
            f.write(f"{hashes[build]}  {names[build]}\n")
    with open(os.path.join(a.out, "quorvane.json"), "w", encoding="utf-8", newline="\n") as f:
        json.dump(scoop_manifest(a.version, hashes, names, template, os.environ.get("QV_HOMEPAGE") or HOMEPAGE), f, indent=4, ensure_ascii=False)
        f.write("\n")
    for build, _ in BUILDS:
        print(os.path.join(a.out, names[build]))
    print(os.path.join(a.out, "SHA256SUMS"))
    print(os.path.join(a.out, "quorvane.json"))


if __name__ == "__main__":
    main()
