#!/usr/bin/env bash
# Builds Quorvane.exe for win64 and win32 in Release, with the flags the tests build it with,
# and writes the release: dist/Quorvane-<version>-win64.zip and -win32.zip (the program and
# README.txt), dist/SHA256SUMS, the Scoop manifest dist/quorvane.json and the winget manifests
# in dist/winget/ (version, default locale, installer). Prints the paths.
#
# The version is the project's, as CMake states it. The zips' times are SOURCE_DATE_EPOCH,
# by default the last commit's time, so two runs from one commit give the same bytes.
# QV_PACKAGE_BUILD_DIR (default build-package) and QV_DIST_DIR (default dist) move the build
# trees and the output; QV_RELEASE_URL and QV_HOMEPAGE fill the manifests' addresses.
set -euo pipefail
cd "$(dirname "$0")/.."
builds=${QV_PACKAGE_BUILD_DIR:-build-package}
dist=${QV_DIST_DIR:-dist}
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) || {
    echo "package: no commit to take the time from; set SOURCE_DATE_EPOCH" >&2
    exit 1
  }
fi
export SOURCE_DATE_EPOCH

mkdir -p "$builds"
for arch in x86_64:win64 i686:win32; do
  triple=${arch%%:*} name=${arch##*:}
  cmake -S . -B "$builds/$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-w64-$triple.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DQV_WERROR=ON >"$builds/$name.log" 2>&1 || { cat "$builds/$name.log" >&2; exit 1; }
  cmake --build "$builds/$name" --target Quorvane >>"$builds/$name.log" 2>&1 || { tail -n 60 "$builds/$name.log" >&2; exit 1; }
done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$builds/win64/CMakeCache.txt")
[ -n "$version" ] || { echo "package: the build tree names no project version" >&2; exit 1; }

mkdir -p "$dist"
rm -f "$dist"/Quorvane-*-win64.zip "$dist"/Quorvane-*-win32.zip "$dist/SHA256SUMS" "$dist/quorvane.json"
rm -rf "$dist/winget"
python3 packaging/make_package.py --version "$version" --epoch "$SOURCE_DATE_EPOCH" \
  --readme packaging/README.txt --out "$dist" \
  --win64 "$builds/win64/app/Quorvane.exe" --win32 "$builds/win32/app/Quorvane.exe"
