#!/usr/bin/env bash
# The main job: builds Quorvane for win64, prepares a demo Wine prefix in which two versions of
# the old IDE and one of the later IDE (Delphi 12, bds.exe) are registered (their "App" is the
# stand-in IDE), and starts Quorvane.exe in it,
# with a few projects in progress and a built-in splash chosen.
# On your display you press Boot yourself. Without a display it runs on Xvfb (QV_DEMO_DISPLAY,
# default :71) and shows the whole job in pictures: the window with a project selected, the
# splash over it once Boot is pressed, then the IDE's window alone once the launcher has gone;
# it prints the IDE's command line, the settings file saved and the pictures' paths, and ends
# what it started. Every wait has a limit: the run ends by itself (exit 1 when a step failed).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/setup.sh
source scripts/wine-env.sh
build=${QV_BUILD_DIR:-build}/win64
timeout 900 cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
timeout 1800 cmake --build "$build" --target Quorvane StandInIde

demo=$root/${QV_BUILD_DIR:-build}/demo
mkdir -p "$demo"
qv_wine_env "$demo/wineprefix"
xvfb=
launcher=
# Ends what this script started: the launcher, the prefix's Wine processes, and Xvfb.
cleanup() {
  [ -n "$launcher" ] && kill "$launcher" 2>/dev/null || true
  timeout 20 wineserver -k 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
}
if [ -n "${DISPLAY:-}" ] && timeout 10 xdotool getdisplaygeometry >/dev/null 2>&1; then
  onscreen=1
else
  onscreen=0
  export DISPLAY=${QV_DEMO_DISPLAY:-:71}
  trap cleanup EXIT
  if ! timeout 10 xdotool getdisplaygeometry >/dev/null 2>&1; then
    rm -f "/tmp/.X${DISPLAY#:}-lock" "/tmp/.X11-unix/X${DISPLAY#:}"
    setsid Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
      timeout 10 xdotool getdisplaygeometry >/dev/null 2>&1 && break
      sleep 0.05
    done
  fi
fi
timeout 300 bash -c 'source scripts/wine-env.sh; qv_boot_prefix'
# A fresh prefix's first window waits two seconds for a window manager at every close.
[ $onscreen = 1 ] || timeout 120 bash -c 'source scripts/wine-env.sh; qv_unmanaged_windows'

c="$WINEPREFIX/drive_c"
studio="$c/Program Files (x86)/Embarcadero/Studio/23.0/bin"
mkdir -p "$c/Quorvane" "$c/Borland/Delphi7/Bin" "$c/Borland/Delphi6/Bin" "$studio"
cp "$build/app/Quorvane.exe" "$c/Quorvane/"
cp "$build/tests/StandInIde/StandInIde.exe" "$c/Borland/Delphi7/Bin/delphi32.exe"
cp "$build/tests/StandInIde/StandInIde.exe" "$c/Borland/Delphi6/Bin/delphi32.exe"
cp "$build/tests/StandInIde/StandInIde.exe" "$studio/bds.exe"

key='HKCU\Software\Borland\Delphi'
timeout 60 wine reg delete "$key" /f >/dev/null 2>&1 || true
add() { timeout 60 wine reg add "$key\\$1" /v "$2" /t REG_SZ /d "$3" /f >/dev/null; }
add 7.0 App 'C:\Borland\Delphi7\Bin\delphi32.exe'
add '7.0\Closed Projects' File_0 "0,'C:\\Work\\Sample Project\\Sample.dpr',2"
add '7.0\Closed Projects' File_1 "0,'C:\\Work\\Tools\\Group.bpg',1"
add '7.0\Closed Projects' File_2 "0,'C:\\作業\\日本語プロジェクト\\Nihongo.dpr',3"
add 6.0 App 'C:\Borland\Delphi6\Bin\delphi32.exe'
add '6.0\Closed Projects' File_0 "0,'C:\\Work\\Old\\Legacy.dpr',0"
# The later IDE: listed after the old one as "Delphi 12 (23.0)"; beside its history it keeps
# the count of entries, a number.
later='HKCU\Software\Embarcadero\BDS\23.0'
timeout 60 wine reg delete 'HKCU\Software\Embarcadero' /f >/dev/null 2>&1 || true
timeout 60 wine reg add "$later" /v App /t REG_SZ /d 'C:\Program Files (x86)\Embarcadero\Studio\23.0\bin\bds.exe' \
  /f >/dev/null
timeout 60 wine reg add "$later\Closed Projects" /v File_0 /t REG_SZ /d "0,'C:\\Work\\Modern\\Modern.dproj',2" /f >/dev/null
timeout 60 wine reg add "$later\Closed Projects" /v 'Max Closed Files' /t REG_DWORD /d 10 /f >/dev/null

# The projects exist, so that none is greyed as missing, but for one that shows the mark.
for p in "Work/Sample Project/Sample.dpr" "Work/Tools/Group.bpg" "作業/日本語プロジェクト/Nihongo.dpr" \
  "Work/Modern/Modern.dproj"; do
  mkdir -p "$c/$(dirname "$p")"
  printf 'program %s;\r\nbegin\r\nend.\r\n' "$(basename "${p%.*}")" >"$c/$p"
done
# The settings a user who keeps three projects in progress would have, the first selected and
# built-in picture 1 (QV_DEMO_SPLASH: 1 or 2) as the splash; written in the file's code page.
cd "$c/Quorvane"
rm -f ide.log Quorvane.ini
printf '%s\r\n' '[DelphiOption]' 'NP=0' 'HM=0' 'HV=0' "Splash=${QV_DEMO_SPLASH:-1}" '' \
  '[BootOption]' 'ActiveItemIndex=1' 'LastUseIDE=7.0' '' '[Path]' 'BootSnd=' '' \
  '[Actives]' '通常起動' 'C:\Work\Sample Project\Sample.dpr' 'C:\作業\日本語プロジェクト\Nihongo.dpr' \
  'C:\Work\Tools\Group.bpg' 'C:\Work\Archive\Gone.dpr' '' | iconv -f UTF-8 -t CP932 >Quorvane.ini

# The stand-in IDE records its command line here and shows its window after three seconds,
# long enough to see the splash.
export QV_IDE_LOG='C:\Quorvane\ide.log' QV_IDE_DELAY=3000 QV_IDE_LIFETIME=60000
if [ $onscreen = 1 ]; then
  echo "demo: starting Quorvane on $DISPLAY (prefix $WINEPREFIX); press 起動(&E) to start the stand-in IDE"
  exec wine Quorvane.exe 7.0
fi

fail() {
  echo "demo: $*" >&2
  exit 1
}
# The first visible window whose title matches, within ten seconds; its id.
window() {
  local id
  for _ in $(seq 100); do
    id=$(timeout 5 xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
# A window's place on the screen as a crop geometry (WxH+X+Y); empty once it is gone.
geometry() {
  local out
  out=$(timeout 5 xdotool getwindowgeometry --shell "$1" 2>/dev/null) || return 1
  eval "$out"
  echo "${WIDTH}x${HEIGHT}+${X}+${Y}"
}
# The number of colours in a part of the screen. The root window always exists: a picture of a
# window that has gone meanwhile would never come back.
colours() { timeout 10 import -window root -crop "$1" +repage png:- 2>/dev/null | timeout 10 identify -format '%k' - 2>/dev/null || echo 0; }
# Waits up to ten seconds until the window is painted (more than a few colours), then saves
# that part of the screen, or the whole screen for "root".
picture() {
  local id=$1 file=$2 where=$3 g
  for _ in $(seq 50); do
    g=$(geometry "$id") || fail "the window to picture in $file has gone"
    [ "$(colours "$g")" -gt 8 ] && break
    sleep 0.2
  done
  [ "$where" = root ] && g=1280x1024+0+0
  timeout 20 import -window root -crop "$g" +repage "$demo/$file" || fail "no picture $file"
}

wine Quorvane.exe 7.0 &
launcher=$!
main=$(window '^Delphi $') || fail "the launcher's window did not show"
picture "$main" window.png window
# Real keys, as a user presses them: the window takes the focus once, then Enter for Boot (a
# lone Shift first: Wine drops the first key of every other xdotool run).
timeout 20 xdotool windowfocus --sync "$main" || fail "the launcher's window took no focus"
sleep 0.3
timeout 20 xdotool key --delay 80 shift Return
splash=$(window '^ShowSplash$') || fail "no splash showed after Boot"
picture "$splash" splash.png root
ide=$(window '^Delphi \(stand-in\)$') || fail "the IDE's window did not show"
for _ in $(seq 150); do
  kill -0 "$launcher" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$launcher" 2>/dev/null && fail "the launcher is still running after the IDE's window showed"
launcher=
timeout 5 xdotool search --onlyvisible --name '^ShowSplash$' >/dev/null 2>&1 &&
  fail "the splash stayed after the launcher ended"
picture "$ide" ide.png root

echo "demo: no display, so Quorvane ran on Xvfb $DISPLAY"
echo "demo: pictures:"
echo "  $demo/window.png (the launcher's window: versions, projects in progress, one selected;"
echo "    the version box lists the old IDE's 6.0 and 7.0, then the later IDE as \"Delphi 12 (23.0)\")"
echo "  $demo/splash.png (after 起動: the built-in splash over the window while the IDE loads)"
echo "  $demo/ide.png (the IDE's window, the launcher gone)"
echo "demo: the IDE's command line:"
sed 's/^/  /' ide.log
echo "demo: the settings Quorvane saved (Quorvane.ini):"
if [ -f Quorvane.ini ]; then iconv -f CP932 -t UTF-8 Quorvane.ini | tr -d '\r' | sed 's/^/  /'; else echo "  (none)"; fi
