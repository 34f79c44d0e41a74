#!/usr/bin/env bash
# check-groups.sh WINE_RUN PREFIX E2E_TESTS NAME=FILTER...
# Fails when a case of the end-to-end suite is in none of the groups that ctest runs.
set -euo pipefail
run=$1 prefix=$2 exe=$3; shift 3
filter=EndOfSession.*
for group in "$@"; do filter="$filter:${group#*=}"; done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Into files, not pipes: a Wine server started by the run would hold a pipe open after it.
"$run" "$prefix" "$exe" --gtest_list_tests >"$tmp/all" 2>/dev/null
"$run" "$prefix" "$exe" --gtest_list_tests "--gtest_filter=$filter" >"$tmp/grouped" 2>/dev/null
tr -d '\r' <"$tmp/all" >"$tmp/all.txt"
tr -d '\r' <"$tmp/grouped" >"$tmp/grouped.txt"
echo "cases: $(grep -c '^  ' "$tmp/all.txt"), in groups: $(grep -c '^  ' "$tmp/grouped.txt")"
if ! diff "$tmp/all.txt" "$tmp/grouped.txt"; then
  echo "cases in no group (above, marked <)"
  exit 1
fi
