#!/usr/bin/env bash
# Installs what is missing, builds the native, win64 and win32 configurations with warnings
# as errors, and runs every test: native, and Windows ones under Wine on a private Xvfb; then
# fuzzes the settings file for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=${QV_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQV_WERROR=ON
cmake --build "$build"
status=0
ctest --test-dir "$build" --output-on-failure -j2 || status=$?
# A minute of fuzzing the settings file: a crash or a value read back wrong fails the run.
bash scripts/fuzz.sh 60 "$build" || status=$?
# Leave no Wine server behind for the test prefix.
WINEPREFIX="$PWD/$build/win64/wineprefix" wineserver -k 2>/dev/null || true
exit $status
