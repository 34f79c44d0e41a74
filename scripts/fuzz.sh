#!/usr/bin/env bash
# fuzz.sh [SECONDS] [BUILD_DIR]
# Runs every fuzz target, SECONDS in all (default 60): half for the settings file's, the rest
# shared by the other decoders of outside input (the hand-over block, the command line, comma
# text, the jump list's links). The targets come from the fuzz sub-build of the native build in
# BUILD_DIR (default $QV_BUILD_DIR, else build). Fails on a crash, a sanitizer report or a value
# that does not come back as written; the input that did it is kept in
# BUILD_DIR/fuzz-run/artifacts. Each target's executions are printed as "TARGET: N executions".
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${2:-${QV_BUILD_DIR:-build}}
others=(handover commandline commatext jumplist)
for t in ini "${others[@]}"; do
  if [ ! -x "$build/fuzz/fuzz/${t}_fuzz" ]; then
    echo "fuzz: $build/fuzz/fuzz/${t}_fuzz is not built (build the native configuration first)" >&2
    exit 2
  fi
done
work=$build/fuzz-run
mkdir -p "$work/artifacts"
# The settings file's target saves a file per input; in memory, its flush costs nothing.
tmp=$(mktemp -d /dev/shm/qvfuzz-XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# run TARGET SECONDS [libFuzzer options...]
run() {
  local t=$1 s=$2 log
  shift 2
  mkdir -p "$work/corpus-$t"
  log=$work/$t.log
  local seeds=()
  # Only the settings file has hand-made seeds.
  [ "$t" = ini ] && seeds=(fuzz/corpus)
  if TMPDIR=$tmp "$build/fuzz/fuzz/${t}_fuzz" -max_total_time="$s" -print_final_stats=1 \
      -artifact_prefix="$work/artifacts/$t-" "$@" "$work/corpus-$t" "${seeds[@]}" >"$log" 2>&1; then
    echo "$t: $(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}') executions"
  else
    tail -n 40 "$log"
    echo "$t: failed (log in $log)"
    return 1
  fi
}

status=0
share=$(( seconds / 2 / ${#others[@]} ))
[ "$share" -ge 1 ] || share=1
run ini $(( seconds - share * ${#others[@]} )) -max_len=4096 -dict=fuzz/ini.dict || status=1
for t in "${others[@]}"; do run "$t" "$share" -max_len=4096 || status=1; done
exit $status
