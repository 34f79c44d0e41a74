#!/usr/bin/env bash
# bench-ini.sh [BUILD_DIR]
# Builds and runs the settings file benchmark of the native build in BUILD_DIR (default
# $QV_BUILD_DIR, else build): load and save against libinih at 10,000 and 100,000 lines.
# Each figure is the fastest of five repetitions.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-${QV_BUILD_DIR:-build}}
cmake --build "$build" --target ini_bench
"$build/bench/native/ini_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
