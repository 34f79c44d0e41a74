# Shared by the scripts that run Wine: sourced, not run.

# qv_wine_env PREFIX: the environment every Wine run of ours uses.
qv_wine_env() {
  export WINEPREFIX=$1
  export WINEARCH=win64
  # Never offer to download Mono or Gecko.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEDEBUG=${WINEDEBUG:--all}
}

# qv_boot_prefix: boots $WINEPREFIX once; concurrent callers wait for the first.
qv_boot_prefix() {
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.qv-booted" ]; then
      wineboot -i >/dev/null 2>&1 || true
      wineserver -w
      touch "$WINEPREFIX/.qv-booted"
    fi
  ) 9>"$WINEPREFIX.lock"
}

# qv_start_xvfb DISPLAY: starts Xvfb on DISPLAY unless a server answers there already.
qv_start_xvfb() {
  local d=$1
  (
    flock 9
    if ! DISPLAY=$d xdotool getdisplaygeometry >/dev/null 2>&1; then
      rm -f "/tmp/.X${d#:}-lock" "/tmp/.X11-unix/X${d#:}"
      setsid Xvfb "$d" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
      for _ in $(seq 100); do
        DISPLAY=$d xdotool getdisplaygeometry >/dev/null 2>&1 && break
        sleep 0.05
      done
    fi
  ) 9>"/tmp/quorvane-xvfb${d#:}.lock"
}

# qv_test_display: the private display the tests use (QV_TEST_DISPLAY, default :73).
qv_test_display() {
  export DISPLAY=${QV_TEST_DISPLAY:-:73}
  qv_start_xvfb "$DISPLAY"
}
