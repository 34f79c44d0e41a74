#!/usr/bin/env bash
# bench-ini.sh [BUILD_DIR]
# Builds and runs the settings file benchmark of the native build in BUILD_DIR (default
# $QV_BUILD_DIR, else build): load and save against libinih at 10,000 and 100,000 lines.
# Each figure is the fastest of five repetitions. The files live in memory (/dev/shm, or
# QV_BENCH_TMP) so that the figures are the program's work and not the disk's flush, which
# takes milliseconds more per save on a busy disk.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-${QV_BUILD_DIR:-build}}
cmake --build "$build" --target ini_bench
tmp=$(mktemp -d "${QV_BENCH_TMP:-/dev/shm}/qvbench-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
TMPDIR=$tmp "$build/bench/native/ini_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
