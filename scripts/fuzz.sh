#!/usr/bin/env bash
# fuzz.sh [SECONDS] [BUILD_DIR]
# Runs the settings file's fuzz target for SECONDS (default 60) from the fuzz sub-build of the
# native build in BUILD_DIR (default $QV_BUILD_DIR, else build). Fails on a crash, a sanitizer
# report or a value that does not come back as written; the input that did it is kept in
# BUILD_DIR/fuzz-run/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${2:-${QV_BUILD_DIR:-build}}
fuzzer=$build/fuzz/fuzz/ini_fuzz
if [ ! -x "$fuzzer" ]; then
  echo "fuzz: $fuzzer is not built (build the native configuration first)" >&2
  exit 2
fi
work=$build/fuzz-run
mkdir -p "$work/corpus" "$work/artifacts"
# The target saves a file per input; in memory, its flush costs nothing.
tmp=$(mktemp -d /dev/shm/qvfuzz-XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$tmp"' EXIT
TMPDIR=$tmp "$fuzzer" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
  -dict=fuzz/ini.dict -artifact_prefix="$work/artifacts/" "$work/corpus" fuzz/corpus
