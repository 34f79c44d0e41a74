#!/usr/bin/env bash
# Builds the process runner's benchmark for win64 and runs it under Wine: SpawnAndWait with
# wmExit against a bare CreateProcessW + WaitForSingleObject of the same program.
#   scripts/bench-runner.sh [iterations]      (build dir: QV_BENCH_BUILD_DIR, default build-bench-w64)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${QV_BENCH_BUILD_DIR:-build-bench-w64}
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DQV_WERROR=ON >/dev/null
cmake --build "$build" --target RunnerBench >/dev/null
status=0
scripts/wine-run "$PWD/$build/wineprefix" "$build/bench/win/RunnerBench.exe" "$@" || status=$?
WINEPREFIX="$PWD/$build/wineprefix" wineserver -k 2>/dev/null || true
exit $status
