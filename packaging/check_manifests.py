#!/usr/bin/env python3
"""Checks the release's package manifests as the package managers would take them: the winget
manifests in winget/ against winget's own JSON schemas (with no field the schema does not
know), and both them and the Scoop manifest quorvane.json against the zips beside them: the
version, the hashes and the download addresses. Prints what it found wrong and exits 1."""
import argparse
import copy
import glob
import hashlib
import json
import os
import sys

BUILDS = {"win64": ("x64", "64bit"), "win32": ("x86", "32bit")}
WINGET_ID = "Quorvane.Quorvane"
SCHEMA_VERSION = "1.10.0"
# The file of each manifest type, as winget's community repository lays a package out.
WINGET_FILES = {
    "version": f"{WINGET_ID}.yaml",
    "defaultLocale": f"{WINGET_ID}.locale.ja-JP.yaml",
    "installer": f"{WINGET_ID}.installer.yaml",
}
DEFAULT_SCHEMAS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "shared", "schemas",
                               f"winget-{SCHEMA_VERSION}")


def closed(schema):
    """The schema with every object that lists its properties closed to others: winget refuses
    a field it does not know, where the published schemas let it through."""
    schema = copy.deepcopy(schema)

    def close(node):
        if isinstance(node, dict):
            if "properties" in node and "additionalProperties" not in node:
                node["additionalProperties"] = False
            for value in node.values():
                close(value)
        elif isinstance(node, list):
            for value in node:
                close(value)

    close(schema)
    return schema


def load_yaml(path):
    import yaml
    with open(path, "rb") as f:
        raw = f.read()
    if raw.startswith(b"\xef\xbb\xbf"):
        return None, f"{path}: starts with a byte-order mark"
    try:
        return yaml.safe_load(raw.decode("utf-8")), None
    except (UnicodeDecodeError, yaml.YAMLError) as e:
        return None, f"{path}: not readable YAML ({e})"


def zip_hashes(dist, version):
    hashes = {}
    for build in BUILDS:
        path = os.path.join(dist, f"Quorvane-{version}-{build}.zip")
        if os.path.isfile(path):
            with open(path, "rb") as f:
                hashes[build] = hashlib.sha256(f.read()).hexdigest()
    return hashes


def check_winget(dist, version, schemas, hashes, faults):
    """Returns each architecture's download address, as the installer manifest states it."""
    import jsonschema
    folder = os.path.join(dist, "winget")
    found = sorted(os.path.basename(p) for p in glob.glob(os.path.join(folder, "*")))
    if found != sorted(WINGET_FILES.values()):
        faults.append(f"{folder}: holds {found}, not {sorted(WINGET_FILES.values())}")
    manifests = {}
    for kind, name in WINGET_FILES.items():
        path = os.path.join(folder, name)
        schema_path = os.path.join(schemas, f"manifest.{kind}.{SCHEMA_VERSION}.json")
        if not os.path.isfile(path):
            faults.append(f"{path}: missing")
            continue
        if not os.path.isfile(schema_path):
            faults.append(f"{schema_path}: no schema to check {name} against")
            continue
        data, error = load_yaml(path)
        if error:
            faults.append(error)
            continue
        with open(schema_path, encoding="utf-8") as f:
            schema = closed(json.load(f))
        validator = jsonschema.Draft7Validator(schema, format_checker=jsonschema.FormatChecker())
        for e in sorted(validator.iter_errors(data), key=lambda e: list(e.absolute_path)):
            where = "/".join(str(p) for p in e.absolute_path) or "(top)"
            faults.append(f"{name}: {where}: {e.message}")
        if not isinstance(data, dict):
            continue
        manifests[kind] = data
        if data.get("ManifestType") != kind:
            faults.append(f"{name}: ManifestType {data.get('ManifestType')!r}, not {kind!r}")
        if data.get("PackageIdentifier") != WINGET_ID:
            faults.append(f"{name}: PackageIdentifier {data.get('PackageIdentifier')!r}")
        if data.get("PackageVersion") != version:
            faults.append(f"{name}: PackageVersion {data.get('PackageVersion')!r}, not the release's {version}")

    if "version" in manifests and "defaultLocale" in manifests:
        if manifests["version"].get("DefaultLocale") != manifests["defaultLocale"].get("PackageLocale"):
            faults.append("winget: the version manifest's DefaultLocale is not the default locale manifest's")
    description = str(manifests.get("defaultLocale", {}).get("Description"))
    if not ("ランチャー" in description and "launcher for the Delphi IDE" in description):
        faults.append("winget: the description is not in Japanese and English")

    urls = {}
    installer = manifests.get("installer", {})
    if installer.get("InstallerType") != "zip" or installer.get("NestedInstallerType") != "portable":
        faults.append("winget: not a zip holding a portable program")
    nested = installer.get("NestedInstallerFiles") or []
    if [n.get("RelativeFilePath") for n in nested if isinstance(n, dict)] != ["Quorvane.exe"] or \
            not all(isinstance(n, dict) and n.get("PortableCommandAlias") for n in nested):
        faults.append(f"winget: NestedInstallerFiles {nested!r} is not Quorvane.exe with a command alias")
    entries = [i for i in installer.get("Installers") or [] if isinstance(i, dict)]
    archs = [i.get("Architecture") for i in entries]
    if sorted(archs) != sorted(a for a, _ in BUILDS.values()):
        faults.append(f"winget: installers for {archs}")
    for build, (arch, _) in BUILDS.items():
        entry = next((i for i in entries if i.get("Architecture") == arch), None)
        if entry is None:
            continue
        if str(entry.get("InstallerSha256", "")).lower() != hashes.get(build):
            faults.append(f"winget: the {arch} InstallerSha256 is not the hash of the {build} zip")
        url = str(entry.get("InstallerUrl", ""))
        if not url.endswith(f"/Quorvane-{version}-{build}.zip"):
            faults.append(f"winget: the {arch} InstallerUrl {url} does not name the {build} zip")
        urls[build] = url
    return urls


def check_scoop(dist, version, hashes, faults):
    path = os.path.join(dist, "quorvane.json")
    try:
        with open(path, encoding="utf-8") as f:
            manifest = json.load(f)
    except (OSError, ValueError) as e:
        faults.append(f"{path}: {e}")
        return {}
    if manifest.get("version") != version:
        faults.append(f"scoop: version {manifest.get('version')!r}, not the release's {version}")
    urls = {}
    for build, (_, scoop) in BUILDS.items():
        entry = manifest.get("architecture", {}).get(scoop, {})
        if entry.get("hash") != hashes.get(build):
            faults.append(f"scoop: the {scoop} hash is not the hash of the {build} zip")
        url = entry.get("url", "")
        if not url.endswith(f"/Quorvane-{version}-{build}.zip"):
            faults.append(f"scoop: the {scoop} url {url} does not name the {build} zip")
        urls[build] = url
        update = manifest.get("autoupdate", {}).get("architecture", {}).get(scoop, {}).get("url", "")
        if update.replace("$version", version) != url:
            faults.append(f"scoop: the {scoop} autoupdate url {update} does not give {url}")
    if manifest.get("bin") != "Quorvane.exe":
        faults.append("scoop: bin is not Quorvane.exe")
    if manifest.get("shortcuts") != [["Quorvane.exe", "Quorvane"]]:
        faults.append("scoop: the shortcut is not Quorvane.exe")
    if manifest.get("persist") != "Quorvane.ini":
        faults.append("scoop: does not keep Quorvane.ini")
    return urls


def check_manifests(dist, version, schemas=DEFAULT_SCHEMAS):
    """Everything found wrong with the release's manifests, as messages."""
    faults = []
    hashes = zip_hashes(dist, version)
    for build in BUILDS:
        if build not in hashes:
            faults.append(f"{dist}: no {build} zip of version {version}")
    winget = check_winget(dist, version, schemas, hashes, faults)
    scoop = check_scoop(dist, version, hashes, faults)
    for build in BUILDS:
        if build in winget and build in scoop and winget[build] != scoop[build]:
            faults.append(f"the {build} zip's address differs: winget {winget[build]}, scoop {scoop[build]}")
    return faults


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--version", required=True)
    p.add_argument("--schemas", default=DEFAULT_SCHEMAS, help="the folder of winget's manifest schemas")
    p.add_argument("dist")
    a = p.parse_args()
    faults = check_manifests(a.dist, a.version, a.schemas)
    for fault in faults:
        print("manifests: " + fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
