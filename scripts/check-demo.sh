#!/usr/bin/env bash
# check-demo.sh DEMO_DIR: what the demo promises, checked after a run without a display: its
# three pictures exist and show something (more than a few colours), and the stand-in IDE was
# started with the project selected and the built-in splash's switch.
set -euo pipefail
demo=$1
ok=1
for picture in window.png splash.png ide.png; do
  n=$(timeout 30 identify -format '%k' "$demo/$picture" 2>/dev/null || echo 0)
  if [ "$n" -le 16 ]; then
    echo "check-demo: $picture is missing or blank ($n colours)"
    ok=0
  fi
done
expected='"C:\Borland\Delphi7\Bin\delphi32.exe" -ns "C:\Work\Sample Project\Sample.dpr"'
log=$demo/wineprefix/drive_c/Quorvane/ide.log
if [ "$(cat "$log" 2>/dev/null)" != "$expected" ]; then
  echo "check-demo: the IDE's command line is not $expected:"
  cat "$log" 2>/dev/null || echo "(no $log)"
  ok=0
fi
[ $ok = 1 ]
