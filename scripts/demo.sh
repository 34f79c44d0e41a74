#!/usr/bin/env bash
# The main job: builds Quorvane for win64, prepares a demo Wine prefix in which two IDE
# versions are registered (their "App" is the stand-in IDE), and starts Quorvane.exe in it.
# On your display you press Boot yourself. Without a display it runs on Xvfb (QV_DEMO_DISPLAY,
# default :71): it picks a built-in splash (QV_DEMO_SPLASH, 1 or 2, default 1), presses Boot,
# saves a screenshot while the splash stands over the main window and another once the
# stand-in IDE's window shows, then prints the command line the IDE received and the settings
# file saved, and ends what it started.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/setup.sh
source scripts/wine-env.sh
build=${QV_BUILD_DIR:-build}/win64
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target Quorvane StandInIde

demo=$root/${QV_BUILD_DIR:-build}/demo
qv_wine_env "$demo/wineprefix"
xvfb=
launcher=
# Ends what this script started: the launcher, the prefix's Wine processes, and Xvfb.
cleanup() {
  [ -n "$launcher" ] && kill "$launcher" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
}
if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
  onscreen=1
else
  onscreen=0
  export DISPLAY=${QV_DEMO_DISPLAY:-:71}
  trap cleanup EXIT
  if ! xdotool getdisplaygeometry >/dev/null 2>&1; then
    rm -f "/tmp/.X${DISPLAY#:}-lock" "/tmp/.X11-unix/X${DISPLAY#:}"
    Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
      xdotool getdisplaygeometry >/dev/null 2>&1 && break
      sleep 0.05
    done
  fi
fi
qv_boot_prefix

c="$WINEPREFIX/drive_c"
mkdir -p "$c/Quorvane" "$c/Borland/Delphi7/Bin" "$c/Borland/Delphi6/Bin"
cp "$build/app/Quorvane.exe" "$c/Quorvane/"
cp "$build/tests/StandInIde/StandInIde.exe" "$c/Borland/Delphi7/Bin/delphi32.exe"
cp "$build/tests/StandInIde/StandInIde.exe" "$c/Borland/Delphi6/Bin/delphi32.exe"

key='HKCU\Software\Borland\Delphi'
wine reg delete "$key" /f >/dev/null 2>&1 || true
add() { wine reg add "$key\\$1" /v "$2" /t REG_SZ /d "$3" /f >/dev/null; }
add 7.0 App 'C:\Borland\Delphi7\Bin\delphi32.exe'
add '7.0\Closed Projects' File_0 "0,'C:\\Work\\Sample Project\\Sample.dpr',2"
add '7.0\Closed Projects' File_1 "0,'C:\\Work\\Tools\\Group.bpg',1"
add '7.0\Closed Projects' File_2 "0,'C:\\作業\\日本語プロジェクト\\Nihongo.dpr',3"
add 6.0 App 'C:\Borland\Delphi6\Bin\delphi32.exe'
add '6.0\Closed Projects' File_0 "0,'C:\\Work\\Old\\Legacy.dpr',0"

# The stand-in IDE records its command line here and shows its window after three seconds,
# long enough to see the splash.
export QV_IDE_LOG='C:\Quorvane\ide.log' QV_IDE_DELAY=3000 QV_IDE_LIFETIME=20000
cd "$c/Quorvane"
rm -f ide.log
if [ $onscreen = 1 ]; then
  echo "demo: starting Quorvane on $DISPLAY (prefix $WINEPREFIX); press 起動(&E) to start the stand-in IDE"
  exec wine Quorvane.exe 7.0
fi

# Waits up to ten seconds for a visible window whose title matches; prints its id.
window() {
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 | grep . && return 0
    sleep 0.1
  done
  echo "demo: no window '$1'" >&2
  return 1
}

# From the state of a first start, so that the keys below choose the same every time.
rm -f Quorvane.ini
wine Quorvane.exe 7.0 &
launcher=$!
main=$(window '^Delphi $')
sleep 0.5
xdotool windowfocus --sync "$main"
sleep 0.3
# A lone Shift first: Wine drops the first key of every other xdotool run. Then the options
# page, the splash group, the built-in picture, and Enter for Boot.
downs=$(printf ' Down%.0s' $(seq "${QV_DEMO_SPLASH:-1}"))
xdotool key --delay 80 shift alt+o alt+s $downs
sleep 0.5
xdotool key --delay 80 shift Return
window '^ShowSplash$' >/dev/null
# Mapped is not yet painted on a busy machine; the IDE's window comes three seconds later.
sleep 1
import -window root "$demo/splash.png"
ide=$(window '^Delphi \(stand-in\)$')
for _ in $(seq 150); do
  kill -0 "$launcher" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$launcher" 2>/dev/null; then
  echo "demo: the launcher is still running" >&2
  exit 1
fi
launcher=
# Shown is not yet painted: the IDE's picture waits until the splash has gone and the IDE's
# caption bar holds more than one colour (its text on the bar).
colours() { import -window "$1" -crop 600x16+8+4 +repage png:- 2>/dev/null | identify -format '%k' - 2>/dev/null || echo 0; }
for _ in $(seq 100); do
  if ! xdotool search --onlyvisible --name '^ShowSplash$' >/dev/null 2>&1 && [ "$(colours "$ide")" -gt 2 ]; then
    break
  fi
  sleep 0.1
done
sleep 0.3
import -window root "$demo/ide.png"
echo "demo: no display, so Quorvane ran on Xvfb $DISPLAY"
echo "demo: screenshots: $demo/splash.png (the splash over the main window), $demo/ide.png (the IDE's window)"
echo "demo: the IDE's command line:"
sed 's/^/  /' ide.log
echo "demo: the settings Quorvane saved (Quorvane.ini):"
if [ -f Quorvane.ini ]; then iconv -f CP932 -t UTF-8 Quorvane.ini | tr -d '\r' | sed 's/^/  /'; else echo "  (none)"; fi
