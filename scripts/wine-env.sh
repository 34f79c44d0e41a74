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
# Nothing started under the lock may inherit its descriptor, or the lock would outlive us.
qv_boot_prefix() {
  mkdir -p "$(dirname "$WINEPREFIX")"
  [ -f "$WINEPREFIX/.qv-setup" ] && return 0
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.qv-booted" ]; then
      wineboot -i >/dev/null 2>&1 9>&- || true
      touch "$WINEPREFIX/.qv-booted"
    fi
    if [ ! -f "$WINEPREFIX/.qv-setup" ]; then
      # The Japanese system fonts the program names, mapped to the IPA fonts installed here
      # (fontconfig alone would hand Wine a font without Japanese glyphs). QV_FONT_REPLACEMENTS=0
      # leaves them out: a plain prefix, as a new user's.
      local r='HKCU\Software\Wine\Fonts\Replacements' f
      [ "${QV_FONT_REPLACEMENTS:-1}" = 0 ] ||
      for f in "ＭＳ Ｐゴシック=IPAPGothic" "MS PGothic=IPAPGothic" "ＭＳ ゴシック=IPAGothic" \
               "MS Gothic=IPAGothic" "MS UI Gothic=IPAPGothic"; do
        wine reg add "$r" /v "${f%%=*}" /d "${f#*=}" /f >/dev/null 2>&1 9>&- || true
      done
      wineserver -w 9>&-
      touch "$WINEPREFIX/.qv-setup"
    fi
  ) 9>"$WINEPREFIX.lock"
}

# qv_unmanaged_windows: for test prefixes on Xvfb, where no window manager runs: with
# managed windows Wine waits two seconds for one at every destruction of a top-level window.
qv_unmanaged_windows() {
  [ -f "$WINEPREFIX/.qv-unmanaged" ] && return 0
  (
    flock 9
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 9>&- || true
    wineserver -w 9>&-
    touch "$WINEPREFIX/.qv-unmanaged"
  ) 9>"$WINEPREFIX.lock"
}

# qv_start_xvfb DISPLAY: starts Xvfb on DISPLAY unless a server answers there already.
qv_start_xvfb() {
  local d=$1
  (
    flock 9
    if ! DISPLAY=$d xdotool getdisplaygeometry >/dev/null 2>&1; then
      rm -f "/tmp/.X${d#:}-lock" "/tmp/.X11-unix/X${d#:}"
      setsid Xvfb "$d" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 9>&- &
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
