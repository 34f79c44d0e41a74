#!/usr/bin/env python3
"""The manifest check passes the manifests make_package.py writes and fails each of them
broken the ways a hand edit or a stale release breaks them. Runs on two small stand-in
zips: what is checked is the manifests, not the program."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from check_manifests import DEFAULT_SCHEMAS, check_manifests  # noqa: E402

VERSION = "1.0.0"
INSTALLER = "winget/Quorvane.Quorvane.installer.yaml"
LOCALE = "winget/Quorvane.Quorvane.locale.ja-JP.yaml"
VERSION_FILE = "winget/Quorvane.Quorvane.yaml"
SCOOP = "quorvane.json"


class ManifestCheckTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="qv-manifests-")
        for name in ("a.exe", "b.exe"):
            with open(os.path.join(cls.work, name), "wb") as f:
                f.write(b"MZ" + name.encode() * 100)
        cls.release = os.path.join(cls.work, "release")
        subprocess.run([sys.executable, os.path.join(HERE, "make_package.py"), "--version", VERSION,
                        "--epoch", "1700000000", "--readme", os.path.join(HERE, "README.txt"),
                        "--out", cls.release, "--win64", os.path.join(cls.work, "a.exe"),
                        "--win32", os.path.join(cls.work, "b.exe")],
                       check=True, stdout=subprocess.DEVNULL)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work)

    def broken(self, file, pattern, replacement):
        """The faults found in a copy of the release with one edit made to one file."""
        dist = tempfile.mkdtemp(dir=self.work)
        shutil.rmtree(dist)
        shutil.copytree(self.release, dist)
        path = os.path.join(dist, file)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        edited, count = re.subn(pattern, replacement, text, count=1, flags=re.MULTILINE)
        self.assertEqual(count, 1, f"{pattern} not found in {file}")
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(edited)
        return check_manifests(dist, VERSION, DEFAULT_SCHEMAS)

    def test_the_written_manifests_pass(self):
        self.assertEqual(check_manifests(self.release, VERSION, DEFAULT_SCHEMAS), [])

    def test_each_break_is_found(self):
        # (file, what is changed, into what, words the fault must say)
        cases = [
            (INSTALLER, r'Architecture: "x64"', 'Architecture: "amd64"', "'amd64' is not one of"),
            (INSTALLER, r'^  InstallerSha256: "[0-9A-F]', '  InstallerSha256: "G', "does not match"),
            (INSTALLER, r'(InstallerSha256: "[0-9A-F]{63})[0-9A-F]"', r'\g<1>0"', "InstallerSha256 is not the hash"),
            (INSTALLER, r'^  InstallerSha256: ".*"\n', "", "'InstallerSha256' is a required property"),
            (INSTALLER, r'^NestedInstallerType: "portable"', 'NestedInstallerType: "zip"', "'zip' is not one of"),
            (INSTALLER, r'RelativeFilePath: "Quorvane.exe"', 'RelativeFilePath: "Quorvane64.exe"',
             "is not Quorvane.exe"),
            (INSTALLER, r'^UpgradeBehavior:', "UpgradeBehaviour:", "'UpgradeBehaviour' was unexpected"),
            (INSTALLER, r'^ReleaseDate: "[0-9-]+"', 'ReleaseDate: "2023-13-01"', "is not a 'date'"),
            (INSTALLER, r'InstallerUrl: "https://', 'InstallerUrl: "ftp://', "does not match"),
            (VERSION_FILE, r'^PackageVersion: "1.0.0"', 'PackageVersion: "1.0.1"', "not the release's 1.0.0"),
            (VERSION_FILE, r'^DefaultLocale: "ja-JP"', 'DefaultLocale: "en-US"', "DefaultLocale is not"),
            (LOCALE, r'^License: "Unknown"\n', "", "'License' is a required property"),
            (LOCALE, r'^PackageIdentifier: "Quorvane.Quorvane"', 'PackageIdentifier: "Quorvane"', "does not match"),
            (LOCALE, r'^  Quorvane is a launcher', "  Quorvane is a tool", "not in Japanese and English"),
            (SCOOP, r'"version": "1.0.0"', '"version": "1.0.1"', "scoop: version '1.0.1'"),
            (SCOOP, r'("hash": "[0-9a-f]{63})[0-9a-f]"', r'\g<1>x"', "scoop: the 64bit hash"),
            (SCOOP, r'"url": "https://PUBLICATION-HOST/', '"url": "https://ELSEWHERE/', "address differs"),
        ]
        for file, pattern, replacement, fault in cases:
            with self.subTest(file=file, change=replacement):
                faults = self.broken(file, pattern, replacement)
                self.assertTrue(any(fault in f for f in faults), f"{fault!r} not among {faults}")

    def test_a_missing_manifest_or_schema_fails(self):
        dist = os.path.join(self.work, "missing")
        shutil.copytree(self.release, dist)
        os.remove(os.path.join(dist, LOCALE))
        self.assertTrue(any("missing" in f for f in check_manifests(dist, VERSION, DEFAULT_SCHEMAS)))
        faults = check_manifests(self.release, VERSION, os.path.join(self.work, "no-schemas"))
        self.assertTrue(any("no schema" in f for f in faults), faults)


if __name__ == "__main__":
    unittest.main()
