#!/usr/bin/env bash
# Builds one of the Windows benchmarks for win64 and runs it under Wine on the test display.
#   scripts/bench.sh RunnerBench [iterations]
#   scripts/bench.sh RegistryBench [rounds]
#   scripts/bench.sh StartupBench [rounds] [another Quorvane.exe to compare, or ""] [start-up-only]
#     Quorvane.exe against the same window in plain Win32 calls (FlatWindow, the yardstick:
#     at most 1.05 times its time and peak working set) and one empty window (BareWindow);
#     then, against FlatWindow, the first start (no settings file anywhere yet) and a start
#     whose settings file is in the application data folder
#   scripts/bench.sh WindowSettingsBench [rounds]
#   scripts/bench.sh DensityBench [rounds]
#   scripts/bench.sh LaunchBench [runs]
#   scripts/bench.sh DirectStartBench [runs]
#   scripts/bench.sh RemoveMissingBench
# Build dir: QV_BENCH_BUILD_DIR, default build-bench-w64.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
target=$1; shift
build=${QV_BENCH_BUILD_DIR:-build-bench-w64}
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DQV_WERROR=ON >/dev/null
cmake --build "$build" --target "$target" >/dev/null
# The pointer in the display's corner, away from where the windows open: a window made under
# it gets hit tests, hundreds under Wine at each start, as many as the pointer's place makes.
# Xvfb puts it back in the middle whenever its last client leaves, so the client that moves
# it stays connected for the run.
source scripts/wine-env.sh
(qv_test_display && exec timeout 7200 xdotool mousemove 0 0 sleep 7200) >/dev/null 2>&1 &
pointer=$!
status=0
scripts/wine-run "$PWD/$build/wineprefix" "$build/bench/win/$target.exe" "$@" || status=$?
kill $pointer 2>/dev/null || true
WINEPREFIX="$PWD/$build/wineprefix" wineserver -k 2>/dev/null || true
exit $status
