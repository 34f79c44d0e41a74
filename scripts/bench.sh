#!/usr/bin/env bash
# Builds one of the Windows benchmarks for win64 and runs it under Wine on the test display.
#   scripts/bench.sh RunnerBench [iterations]
#   scripts/bench.sh RegistryBench [rounds]
#   scripts/bench.sh StartupBench [rounds] [another Quorvane.exe to compare] [start-up-only]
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
status=0
scripts/wine-run "$PWD/$build/wineprefix" "$build/bench/win/$target.exe" "$@" || status=$?
WINEPREFIX="$PWD/$build/wineprefix" wineserver -k 2>/dev/null || true
exit $status
