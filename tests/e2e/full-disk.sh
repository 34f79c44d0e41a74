#!/usr/bin/env bash
# full-disk.sh WINE_RUN PREFIX E2E_TESTS [GTEST_FILTER]
# Mounts a small file system (6 MiB, few files), which the FullDisk cases fill and save on, and
# runs them with its place in QV_FULL_DISK. Only root may mount: otherwise skipped. The file
# system is unmounted however the run ends.
set -euo pipefail
wine_run=$1 prefix=$2 tests=$3 filter=${4:-FullDisk.*}
[ "$(id -u)" = 0 ] || { echo "needs root to mount a small file system: skipped"; exit 77; }
disk=$(mktemp -d /tmp/quorvane-full-XXXXXX)
cleanup() {
  umount "$disk" 2>/dev/null || umount -l "$disk" 2>/dev/null || true
  rmdir "$disk" 2>/dev/null || true
}
trap cleanup EXIT INT TERM
mount -t tmpfs -o size=6m,nr_inodes=64 tmpfs "$disk"
chmod 0777 "$disk"
QV_FULL_DISK=$disk "$wine_run" "$prefix" "$tests" --gtest_filter="$filter"
