#!/usr/bin/env python3
"""Packs the two builds of Quorvane.exe into the release: one zip per build with the program
and README.txt, SHA256SUMS, the Scoop manifest quorvane.json and the winget manifests in
winget/ (version, default locale, installer), both with the zips' hashes.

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
# The same zips as winget names their architectures.
WINGET_ARCH = {"win64": "x64", "win32": "x86"}
WINGET_ID = "Quorvane.Quorvane"
WINGET_SCHEMA = "1.10.0"
WINGET_LOCALE = "ja-JP"
# The command a terminal starts the program by once winget has installed it. The program's own
# name but for case: where the alias differs from the file's name, winget puts a second,
# hard-linked copy of the program in the package folder under the alias.
WINGET_ALIAS = "quorvane"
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
            "Scoop keeps Quorvane.ini in its persist folder and links it beside the program; the "
            "program saves through the link, so the persisted file is the live one. pre_uninstall "
            "(run by updates too) copies the file back should the link ever have been broken "
            "(an editor that replaces the file).",
        ],
        "version": version,
        "description": "Launcher for the Delphi IDE, Borland's and the later bds.exe: pick the IDE version, "
                       "the project and the start-up switches (Japanese user interface)",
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


def readme_intros(path):
    """The opening paragraphs of README.txt, Japanese and English: what the program does."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().replace("\r\n", "\n").split("\n")

    def between(start, stop):
        first = next(i for i, line in enumerate(lines) if line.startswith(start)) + 1
        last = next(i for i in range(first, len(lines)) if lines[i].startswith(stop))
        return "\n".join(lines[first:last]).strip("\n")

    return between("(English follows", "■"), between("Quorvane @VERSION@ (English)", "Installing")


def yaml_scalar(value):
    # Every string quoted, so that no version such as 1.10 is ever read back as a number; a
    # JSON string is a YAML double-quoted scalar.
    return json.dumps(value, ensure_ascii=False)


def yaml_lines(value, indent=""):
    """A mapping as block YAML, in the given key order: the bytes depend on nothing else."""
    out = []
    for key, item in value.items():
        if isinstance(item, dict):
            out.append(f"{indent}{key}:")
            out += yaml_lines(item, indent + "  ")
        elif isinstance(item, list):
            out.append(f"{indent}{key}:")
            for element in item:
                if isinstance(element, dict):
                    inner = yaml_lines(element, indent + "  ")
                    out.append(indent + "- " + inner[0][len(indent) + 2:])
                    out += inner[1:]
                else:
                    out.append(f"{indent}- {yaml_scalar(element)}")
        elif isinstance(item, str) and "\n" in item:
            out.append(f"{indent}{key}: |-")
            out += [f"{indent}  {line}" if line else "" for line in item.split("\n")]
        else:
            out.append(f"{indent}{key}: {yaml_scalar(item)}")
    return out


def winget_manifests(version, hashes, names, template, homepage, intros, epoch):
    """The multi-file winget manifest: {file name: manifest}."""
    japanese, english = intros
    head = {"PackageIdentifier": WINGET_ID, "PackageVersion": version}

    def tail(kind):
        return {"ManifestType": kind, "ManifestVersion": WINGET_SCHEMA}

    version_manifest = {**head, "DefaultLocale": WINGET_LOCALE, **tail("version")}
    locale = {
        **head,
        "PackageLocale": WINGET_LOCALE,
        "Publisher": "Quorvane",
        "PackageName": "Quorvane",
        "PackageUrl": homepage,
        # Unknown until publication, as in the Scoop manifest.
        "License": "Unknown",
        "ShortDescription": "Delphi IDE のランチャー / Launcher for the Delphi IDE "
                            "(Japanese user interface)",
        "Description": japanese + "\n\n" + english,
        "Moniker": WINGET_ALIAS,
        "Tags": ["delphi", "borland", "ide", "launcher"],
        **tail("defaultLocale"),
    }
    installer = {
        **head,
        "InstallerType": "zip",
        "NestedInstallerType": "portable",
        "NestedInstallerFiles": [{"RelativeFilePath": "Quorvane.exe", "PortableCommandAlias": WINGET_ALIAS}],
        # The new files replace the ones winget recorded; a Quorvane.ini the program made in
        # the package folder is none of them and stays.
        "UpgradeBehavior": "install",
        "Commands": [WINGET_ALIAS],
        "ReleaseDate": time.strftime("%Y-%m-%d", time.gmtime(epoch)),
        "Installers": [{"Architecture": WINGET_ARCH[build],
                        "InstallerUrl": expand(template, version, names[build]),
                        "InstallerSha256": hashes[build].upper()} for build, _ in BUILDS],
        **tail("installer"),
    }
    return {
        f"{WINGET_ID}.yaml": version_manifest,
        f"{WINGET_ID}.locale.{WINGET_LOCALE}.yaml": locale,
        f"{WINGET_ID}.installer.yaml": installer,
    }


def write_winget(folder, manifests):
    """Writes the manifests; returns their paths in the order written."""
    os.makedirs(folder, exist_ok=True)
    paths = []
    for name, manifest in manifests.items():
        kind = manifest["ManifestType"]
        lines = [f"# yaml-language-server: $schema=https://aka.ms/winget-manifest.{kind}.{WINGET_SCHEMA}.schema.json",
                 "# Written by scripts/package.sh for the zips beside this folder.",
                 ""] + yaml_lines(manifest)
        path = os.path.join(folder, name)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write("\n".join(lines) + "\n")
        paths.append(path)
    return paths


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
    homepage = os.environ.get("QV_HOMEPAGE") or HOMEPAGE
    with open(os.path.join(a.out, "quorvane.json"), "w", encoding="utf-8", newline="\n") as f:
        json.dump(scoop_manifest(a.version, hashes, names, template, homepage), f, indent=4, ensure_ascii=False)
        f.write("\n")
    winget = write_winget(os.path.join(a.out, "winget"),
                          winget_manifests(a.version, hashes, names, template, homepage, readme_intros(a.readme), a.epoch))
    for build, _ in BUILDS:
        print(os.path.join(a.out, names[build]))
    print(os.path.join(a.out, "SHA256SUMS"))
    print(os.path.join(a.out, "quorvane.json"))
    for path in winget:
        print(path)


if __name__ == "__main__":
    main()
