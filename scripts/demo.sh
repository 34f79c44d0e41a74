#!/usr/bin/env bash
# The main job: builds Quorvane for win64, prepares a demo Wine prefix in which two IDE
# versions are registered (their "App" is the stand-in IDE), and starts Quorvane.exe in it:
# on your display when there is one, otherwise on Xvfb, saving a screenshot.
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
if [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then
  onscreen=1
else
  onscreen=0
  export DISPLAY=:71
  qv_start_xvfb "$DISPLAY"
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

cd "$c/Quorvane"
if [ $onscreen = 1 ]; then
  echo "demo: starting Quorvane on $DISPLAY (prefix $WINEPREFIX)"
  exec wine Quorvane.exe
fi
wine Quorvane.exe &
pid=$!
for _ in $(seq 200); do
  xdotool search --onlyvisible --name '^Delphi $' >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 1
shot="$demo/screenshot.png"
import -window root "$shot"
echo "demo: no display, so Quorvane ran on Xvfb $DISPLAY; screenshot saved to $shot"
wid=$(xdotool search --onlyvisible --name '^Delphi $' | head -n 1 || true)
[ -n "$wid" ] && xdotool windowclose "$wid" 2>/dev/null || true
sleep 1
kill $pid 2>/dev/null || true
wineserver -k 2>/dev/null || true
