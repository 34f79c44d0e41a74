#!/usr/bin/env bash
# Installs what is missing, builds the native, win64 and win32 configurations with warnings
# as errors, and runs every test: native, and Windows ones under Wine on a private Xvfb; then
# runs the demo and checks what it shows; then builds the release twice and checks it; then
# fuzzes every decoder of outside input for a minute in all. The last line sums up the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=${QV_BUILD_DIR:-build}
# The tests' private display: started here when no server answers there yet, and then ended
# when the run ends; a display that was running before is left running.
display=${QV_TEST_DISPLAY:-:73}
xvfb=
if ! DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1; then
  rm -f "/tmp/.X${display#:}-lock" "/tmp/.X11-unix/X${display#:}"
  setsid Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do
    DISPLAY=$display xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.05
  done
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_WERROR=ON
cmake --build "$build"
status=0
ctest --test-dir "$build" --output-on-failure -j2 2>&1 | tee "$build/ctest.log" || true
summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$build/ctest.log" | tail -n 1 || true)
if [ -z "$summary" ]; then
  echo "test: ctest gave no summary" >&2
  status=1
  total=0 failed=1
else
  failed=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$summary")
  total=$(sed -E 's/.* tests failed out of ([0-9]+).*/\1/' <<<"$summary")
  [ "$failed" = 0 ] || status=1
fi
# The README's main command as a newcomer runs it, on a display of its own: it must end by
# itself within its limit and show what it promises.
demo_start=$(date +%s)
if QV_BUILD_DIR=$build QV_DEMO_DISPLAY=${QV_DEMO_TEST_DISPLAY:-:74} timeout 900 env -u DISPLAY bash scripts/demo.sh \
     >"$build/demo.log" 2>&1 </dev/null &&
   bash scripts/check-demo.sh "$build/demo" >>"$build/demo.log" 2>&1; then
  echo "demo: ended by itself in $(($(date +%s) - demo_start)) s; pictures and the IDE's command line as promised"
else
  tail -n 30 "$build/demo.log"
  echo "demo: failed after $(($(date +%s) - demo_start)) s (log in $build/demo.log)"
  status=1
fi
# The release, built from scratch twice in two trees: every file the same bytes both times,
# its win64 program the very one the tests above ran, its manifests valid against winget's
# own schemas (beside the clone, in shared/) and true to the zips; and the manifest check
# itself fails manifests broken on purpose.
pkg="$build/package"
rm -rf "$pkg"
mkdir -p "$pkg"
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
if QV_PACKAGE_BUILD_DIR="$pkg/build-a" QV_DIST_DIR="$pkg/dist-a" bash scripts/package.sh >"$pkg/package.log" 2>&1 &&
  QV_PACKAGE_BUILD_DIR="$pkg/build-b" QV_DIST_DIR="$pkg/dist-b" bash scripts/package.sh >>"$pkg/package.log" 2>&1 &&
  python3 packaging/check_package.py --version "$version" --epoch "$SOURCE_DATE_EPOCH" \
    --tested-exe "$build/win64/app/Quorvane.exe" --schemas ../shared/schemas/winget-1.10.0 \
    "$pkg/dist-a" "$pkg/dist-b" 2>>"$pkg/package.log" &&
  python3 -m unittest discover -s packaging -p 'test_*.py' >>"$pkg/package.log" 2>&1; then
  :
else
  tail -n 40 "$pkg/package.log"
  echo "package: failed (log in $pkg/package.log)"
  status=1
fi
# A minute of fuzzing every decoder of outside input, the settings file for half of it: a crash
# or a value read back wrong fails the run. The running logs go to files; what was found, if
# anything, is shown.
if bash scripts/fuzz.sh 60 "$build" >"$build/fuzz.log" 2>&1; then
  echo "fuzz: no failure ($(grep -E ': [0-9]+ executions$' "$build/fuzz.log" | paste -sd, - | sed 's/,/, /g'))"
else
  tail -n 40 "$build/fuzz.log"
  echo "fuzz: failed (log in $build/fuzz.log)"
  status=1
fi
# Leave no Wine server behind for the test prefix.
WINEPREFIX="$PWD/$build/win64/wineprefix" wineserver -k 2>/dev/null || true
echo "ctest: $((total - failed)) passed, $failed failed"
exit $status
