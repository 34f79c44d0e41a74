#!/usr/bin/env bash
# read-only-folder.sh QUORVANE_EXE
# The program installed where its folder cannot be written (Program Files), later made
# writable, and a settings file beside it that the user may not write: run by a user who may
# not write there, with a Wine prefix of that user's own. Root may write anywhere, so the
# run is made as "nobody" (uid 65534); without root there is no such user to become: skipped.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
exe=$1
[ "$(id -u)" = 0 ] || { echo "needs root to run as another user: skipped"; exit 77; }
# Under /tmp, which the user can reach wherever the build tree is; one per build tree, so that
# the user's prefix is booted once.
work=/tmp/quorvane-ro-$(realpath "$exe" | md5sum | cut -c1-8)
mkdir -p "$work"
chmod 0755 "$work"
source "$here/scripts/wine-env.sh"
qv_test_display

user=65534
home=$work/nobody
prefix=$home/prefix
mkdir -p "$home"
chown "$user:$user" "$home"
as_user() {
  setpriv --reuid=$user --regid=$user --clear-groups env -i HOME="$home" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin \
    WINEPREFIX="$prefix" WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all "$@"
}
if [ ! -f "$home/booted" ]; then
  as_user wineboot -i >/dev/null 2>&1 || true
  as_user wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  as_user wineserver -w
  touch "$home/booted"
fi
roaming=$prefix/drive_c/users/nobody/AppData/Roaming/Quorvane
program=$work/Program\ Files/Quorvane
rm -rf "$work/Program Files" "$roaming"
mkdir -p "$program"
cp "$exe" "$program/Quorvane.exe"
chmod 0755 "$work/Program Files" "$program"
chmod 0644 "$program/Quorvane.exe"

fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; fail=1; fi; }

# Starts the program as the user, waits for its window, types the keys given (a change, such
# as alt+o alt+m to tick the heap monitor), closes it with Esc as a user would, and waits for
# the program to end: an error box at the close would keep it running.
run_and_close() {
  as_user wine "$program/Quorvane.exe" &
  local pid=$! wid
  wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Delphi $' | head -n 1)
  sleep 0.5
  xdotool windowfocus --sync "$wid"
  sleep 0.3
  xdotool key --delay 30 shift ${1:-} Escape
  for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then echo "FAILED: the program did not end"; kill $pid; fail=1; fi
  wait $pid || true
}

# No file beside the program, and none can be made there: the first close saves under the
# application data folder, making its folder.
run_and_close
check "nothing was written beside the program" '[ "$(ls "$program")" = Quorvane.exe ]'
check "the settings were saved in the application data folder" '[ -f "$roaming/Quorvane.ini" ]'

# What is there is what the next start restores: a change made to it comes back at the next
# close (a start that read nothing would write its defaults).
sed -i 's/^HM=0\r$/HM=1\r/' "$roaming/Quorvane.ini"
printf 'C:\\Work\\Kept.dpr\r\n\r\n' >> "$roaming/Quorvane.ini"
run_and_close
check "the next start restored from there (HM=1 kept)" 'grep -q "^HM=1" "$roaming/Quorvane.ini"'
check "the next start restored from there (the project kept)" 'grep -q "^C:\\\\Work\\\\Kept.dpr" "$roaming/Quorvane.ini"'

# The folder made writable later (by the user or an administrator): the settings stay where
# they are, and no new file appears beside the program.
chmod 0777 "$program"
run_and_close "alt+o alt+m"
check "the folder made writable: nothing new beside the program" '[ "$(ls "$program")" = Quorvane.exe ]'
check "the folder made writable: the application data file still used (HM=0 saved)" \
  'grep -q "^HM=0" "$roaming/Quorvane.ini" && grep -q "^C:\\\\Work\\\\Kept.dpr" "$roaming/Quorvane.ini"'
chmod 0755 "$program"

# A writable settings file in the read-only folder wins, and is saved in place.
printf '; written by hand\r\n[DelphiOption]\r\nHV=1\r\n' > "$program/Quorvane.ini"
chmod 0666 "$program/Quorvane.ini"
roamingBefore=$(md5sum < "$roaming/Quorvane.ini")
run_and_close
check "the file beside the program was saved (comment gone, HV=1 kept)" \
  '! grep -q "written by hand" "$program/Quorvane.ini" && grep -q "^HV=1" "$program/Quorvane.ini"'
check "no temporary file was left beside it" '[ "$(ls "$program" | sort | tr "\n" " ")" = "Quorvane.exe Quorvane.ini " ]'
check "the application data folder's file was left alone" '[ "$(md5sum < "$roaming/Quorvane.ini")" = "$roamingBefore" ]'

# A file beside the program that the user may not write (as copied into Program Files): left
# byte for byte, the run's change and the user's list in application data, no error box.
rm -rf "$roaming"
printf '[DelphiOption]\r\nHV=1\r\n[Actives]\r\n\x92\xca\x8f\xed\x8b\x4e\x93\xae\r\nC:\\Work\\Listed.dpr\r\n' > "$program/Quorvane.ini"
chmod 0644 "$program/Quorvane.ini"
besideBefore=$(md5sum < "$program/Quorvane.ini")
run_and_close "alt+o alt+m"
check "a file the user may not write: left byte for byte" '[ "$(md5sum < "$program/Quorvane.ini")" = "$besideBefore" ]'
check "a file the user may not write: the change in application data (HM=1)" 'grep -q "^HM=1" "$roaming/Quorvane.ini"'
check "a file the user may not write: its list carried over" \
  'grep -q "^HV=1" "$roaming/Quorvane.ini" && grep -q "^C:\\\\Work\\\\Listed.dpr" "$roaming/Quorvane.ini"'
run_and_close "alt+o alt+m"
check "a file the user may not write: the next start restored from application data (HM=0 saved)" \
  'grep -q "^HM=0" "$roaming/Quorvane.ini" && [ "$(md5sum < "$program/Quorvane.ini")" = "$besideBefore" ]'

# The same writable file in a folder that takes no new file, on a disk that is full: the save
# that must grow the file past its last page fails, the file keeps its old bytes, and the box
# says so (the program waits for it to be answered). A small file system of its own, unmounted
# however the script ends.
full=$work/full
mkdir -p "$full"
trap 'umount "$full" 2>/dev/null || umount -l "$full" 2>/dev/null || true' EXIT
mount -t tmpfs -o size=6m tmpfs "$full"
mkdir -p "$full/Quorvane"
cp "$exe" "$full/Quorvane/Quorvane.exe"
chmod 0755 "$full" "$full/Quorvane"
chmod 0644 "$full/Quorvane/Quorvane.exe"
# Ten pages exactly, in the program's form but without "Splash=0", which the save adds. Made
# whole first and cut afterwards: a writer cut off by head would end the script (pipefail).
{
  printf '[DelphiOption]\r\nNP=0\r\nHM=0\r\nHV=0\r\n\r\n[BootOption]\r\nActiveItemIndex=0\r\nLastUseIDE=\r\n\r\n'
  printf '[Path]\r\nBootSnd=\r\n\r\n[Actives]\r\n\x92\xca\x8f\xed\x8b\x4e\x93\xae\r\n'
  for n in $(seq 1 2000); do printf 'C:\\Work\\Project%04d\\P.dpr\r\n' "$n"; done
} > "$work/long.ini"
head -c 40958 "$work/long.ini" > "$full/Quorvane/Quorvane.ini"
printf '\r\n' >> "$full/Quorvane/Quorvane.ini"
chmod 0666 "$full/Quorvane/Quorvane.ini"
dd if=/dev/zero of="$full/fill" bs=4k 2>/dev/null || true
dd if=/dev/zero of="$full/fill" bs=1 oflag=append conv=notrunc 2>/dev/null || true
fullBefore=$(md5sum < "$full/Quorvane/Quorvane.ini")
as_user wine "$full/Quorvane/Quorvane.exe" &
pid=$!
wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^Delphi $' | head -n 1 || true)
check "a full disk: the window shows" '[ -n "$wid" ]'
sleep 0.5
[ -n "$wid" ] && timeout 20 xdotool windowfocus --sync "$wid" || true
sleep 0.3
timeout 20 xdotool key --delay 30 shift Escape || true
box=$(timeout 30 xdotool search --sync --onlyvisible --name '^Quorvane$' | head -n 1 || true)
check "a full disk: the close shows a box" '[ -n "$box" ]'
if [ -n "$box" ]; then
  sleep 0.5
  timeout 20 xdotool windowfocus --sync "$box" || true
  sleep 0.3
  timeout 20 xdotool key --delay 30 shift Return || true
fi
for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then echo "FAILED: the program did not end"; kill $pid; fail=1; fi
wait $pid || true
check "a full disk: the file keeps its old bytes" '[ "$(md5sum < "$full/Quorvane/Quorvane.ini")" = "$fullBefore" ]'
check "a full disk: no temporary file left" '[ "$(ls "$full/Quorvane" | sort | tr "\n" " ")" = "Quorvane.exe Quorvane.ini " ]'
exit $fail
