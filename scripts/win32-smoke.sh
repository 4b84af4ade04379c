#!/usr/bin/env bash
# A short run of the real vostrel.exe under Wine, driven by keys as a user would: open an
# archive, read the list through the system, extract an entry and compare its bytes, About, F1
# (and F1 inside a pulled-down menu, which does nothing), an error box, Exit; then a start that
# asks for the window maximised; then archives, destinations and the executable named outside the
# system's ANSI code page.
# Runs inside scripts/with-wine.sh. Usage: scripts/win32-smoke.sh BUILD_DIR [SHOTS_DIR]
set -euo pipefail
build=$1
shots=${2:-}
work=$VOSTREL_WINE_TMP/smoke
mkdir -p "$work"

step() { echo "win32 smoke: $*"; }
fail() { echo "win32 smoke FAILED: $*" >&2; exit 1; }
shoot() { [ -z "$shots" ] || import -window root "$shots/$1.png"; }
# Windows are found by their exact title; each wait is bounded.
wait_window() { timeout "${2:-20}" xdotool search --sync --onlyvisible --name "^$1\$" >/dev/null 2>&1 || fail "no window \"$1\""; }
window_count() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }
wait_gone() {
  for _ in $(seq 100); do [ "$(window_count "$1")" = 0 ] && return 0; sleep 0.1; done
  fail "window \"$1\" stayed open"
}
winpath() { echo "Z:$1" | tr / '\\'; }
keys() { xdotool key --delay 150 "$@"; sleep 0.5; }
# Presses the keys of a menu command until the window it opens is there: a key pressed before
# the menu has opened is lost, and a slow machine may need another try.
command_opens() {
  local window=$1
  shift
  for _ in 1 2 3; do
    keys "$@"
    for _ in $(seq 50); do [ "$(window_count "$window")" != 0 ] && { sleep 0.5; return 0; }; sleep 0.1; done
    keys Escape Escape
  done
  fail "\"$*\" opened no window \"$window\""
}

python3 -B - "$work/sample.pak" "$(dirname "$0")/../fuzz" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from make_seeds import archive
entries = [(b"maps/start.bsp", b"first entry"), (b"progs/player.mdl", bytes(i % 251 for i in range(200000))),
           (b"gfx/\xd0\xfe.lmp", b"third")]
open(sys.argv[1], "wb").write(archive(entries))
open(sys.argv[1] + ".entry2", "wb").write(entries[1][1])
PY

step "start"
(cd "$build/ui" && timeout 180 wine vostrel.exe) &
program=$!
wait_window Vostrel 60
sleep 1
shoot window

step "open the archive"
keys alt+f
shoot file-menu
keys Escape Escape
command_opens Open alt+f o
xdotool type --delay 20 "$(winpath "$work/sample.pak")"
keys Return
wait_gone Open
sleep 1
rows=$(timeout 60 wine "$build/tests/win32/list_reader.exe" | tr -d '\r')
expected=$'  maps/start.bsp\n  progs/player.mdl\n  gfx/\xc4\x9e\xc5\x9f.lmp'
[ "$rows" = "$expected" ] || fail "rows were: $rows"
shoot listed

step "extract the second entry"
keys Home Down
command_opens Open alt+f e
xdotool type --delay 20 "$(winpath "$work/out.bin")"
keys Return
wait_gone Open
for _ in $(seq 100); do cmp -s "$work/out.bin" "$work/sample.pak.entry2" && break; sleep 0.1; done
cmp "$work/out.bin" "$work/sample.pak.entry2" || fail "the extracted bytes differ"

step "About"
keys alt+h
shoot help-menu
keys Escape Escape
command_opens 'About\.\.\.' alt+h a
shoot about
keys Return
wait_gone 'About\.\.\.'

step "F1"
command_opens QuickHelp F1
keys Return
wait_gone QuickHelp
# A pulled-down menu is one more visible window of the program's, without a title.
program_windows() { xdotool search --onlyvisible --classname vostrel.exe 2>/dev/null | wc -l; }
pulled=
for _ in 1 2 3; do
  keys alt+h
  [ "$(program_windows)" -ge 2 ] && { pulled=1; break; }
  keys Escape Escape
done
[ -n "$pulled" ] || fail "the Help menu did not open"
keys F1
sleep 1
[ "$(window_count QuickHelp)" = 0 ] || fail "F1 inside the pulled-down menu ran Help"
keys Escape Escape

step "an error box"
command_opens Open alt+f o
xdotool type --delay 20 "$(winpath "$work/none.pak")"
keys Return
# The box is titled with the application's title, "vostrel" (the executable's name); xdotool
# matches titles without regard to case, so the main window counts too.
for _ in $(seq 50); do [ "$(window_count vostrel)" -ge 2 ] && break; sleep 0.1; done
[ "$(window_count vostrel)" -ge 2 ] || fail "no error box"
shoot error-box
keys Return
for _ in $(seq 50); do [ "$(window_count vostrel)" = 1 ] && break; sleep 0.1; done
[ "$(window_count vostrel)" = 1 ] || fail "the error box stayed open"

step "Exit"
for _ in 1 2 3; do
  keys alt+f x
  for _ in $(seq 50); do kill -0 "$program" 2>/dev/null || break 2; sleep 0.1; done
  keys Escape Escape
done
if kill -0 "$program" 2>/dev/null; then fail "the program did not end"; fi
wait "$program" || fail "the program ended with an error"

step "a start asked to show the window maximised"
(cd "$build/ui" && timeout 60 wine start /wait /max vostrel.exe) &
program=$!
wait_window Vostrel 60
sleep 1
width=$(xdotool getwindowgeometry "$(xdotool search --onlyvisible --name '^Vostrel$' | head -1)" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
[ "${width:-0}" -ge 1000 ] || fail "the window is $width pixels wide, not maximised"
for _ in 1 2 3; do
  keys alt+f x
  for _ in $(seq 50); do kill -0 "$program" 2>/dev/null || break 2; sleep 0.1; done
  keys Escape Escape
done
wait "$program" || fail "the maximised program did not end"

# Names the system's ANSI code page (1252 in this prefix) cannot hold, typed as characters. The
# best-fit table would make "Łódź" the user's "Lódz" beside it, and "日本" the invalid "??".
step "names outside the code page, under an executable named 日本.exe"
names=$work/names
mkdir -p "$names"
python3 -B - "$names" "$(dirname "$0")/../fuzz" <<'PY'
import os, sys
sys.path.insert(0, sys.argv[2])
from make_seeds import archive
names = sys.argv[1]
for name in ("Łódź", "日本"):
    entry = ("bytes of " + name).encode()
    open(os.path.join(names, name + ".pak"), "wb").write(archive([(b"maps/start.bsp", b"first"), (b"data.bin", entry)]))
    open(os.path.join(names, name + ".entry"), "wb").write(entry)
open(os.path.join(names, "Lódz.pak"), "wb").write(archive([(b"decoy/other.bsp", b"not this one")]))
open(os.path.join(names, "Lódz.bin"), "wb").write(b"the user's own bytes")
PY
cp "$names/Lódz.bin" "$work/Lódz.bin.before"
cp "$build/ui/vostrel.exe" "$names/日本.exe"
(cd "$names" && timeout 180 wine 日本.exe) &
program=$!
wait_window Vostrel 60
sleep 1
for name in Łódź 日本; do
  command_opens Open alt+f o
  xdotool type --delay 20 "$(winpath "$names/$name.pak")"
  keys Return
  wait_gone Open
  sleep 1
  rows=$(timeout 60 wine "$build/tests/win32/list_reader.exe" | tr -d '\r')
  [ "$rows" = $'  maps/start.bsp\n  data.bin' ] || fail "$name.pak: rows were: $rows"
  caption=$(timeout 60 wine "$build/tests/win32/list_reader.exe" caption | tr -d '\r')
  [ "$caption" = "$(winpath "$names/$name.pak")" ] || fail "the caption reads \"$caption\""
  keys Home Down
  command_opens Open alt+f e
  xdotool type --delay 20 "$(winpath "$names/$name.bin")"
  keys Return
  wait_gone Open
  for _ in $(seq 100); do cmp -s "$names/$name.bin" "$names/$name.entry" && break; sleep 0.1; done
  cmp -s "$names/$name.bin" "$names/$name.entry" || fail "$name.bin holds \"$(head -c 64 "$names/$name.bin")\""
done
cmp "$names/Lódz.bin" "$work/Lódz.bin.before" || fail "the user's Lódz.bin was changed"
listed=$(cd "$names" && ls | LC_ALL=C sort | tr '\n' ' ')
expected=$(printf '%s\n' Lódz.bin Lódz.pak Łódź.bin Łódź.entry Łódź.pak 日本.bin 日本.entry 日本.exe 日本.pak |
  LC_ALL=C sort | tr '\n' ' ')
[ "$listed" = "$expected" ] || fail "the folder holds: $listed"
command_opens Open alt+f o
xdotool type --delay 20 "$(winpath "$names/none.pak")"
keys Return
seen=
for _ in $(seq 50); do
  seen=$(timeout 30 wine "$build/tests/win32/list_reader.exe" boxes | tr -d '\r')
  [ -n "$seen" ] && break
  sleep 0.2
done
[ "$seen" = "日本: File not found." ] || fail "the error box was: ${seen:-none}"
keys Return
for _ in 1 2 3; do
  keys alt+f x
  for _ in $(seq 50); do kill -0 "$program" 2>/dev/null || break 2; sleep 0.1; done
  keys Escape Escape
done
wait "$program" || fail "the program named 日本.exe did not end"
echo "win32 smoke: 1 passed, 0 failed"
