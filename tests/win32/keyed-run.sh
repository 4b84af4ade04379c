#!/usr/bin/env bash
# A short run of the real vostrel.exe under Wine, driven by keys as a user would: open an
# archive, read the list through the system, extract an entry and compare its bytes, About, F1
# (and F1 inside a pulled-down menu, which does nothing), an error box, Exit; then a start that
# asks for the window maximised; then archives, destinations and the executable named outside the
# system's ANSI code page.
# Runs inside scripts/with-wine.sh. Usage: tests/win32/keyed-run.sh BUILD_DIR [SHOTS_DIR]
set -euo pipefail
build=$1
shots=${2:-}
work=$VOSTREL_WINE_TMP/smoke
mkdir -p "$work"

wine_script="win32 smoke"
list_reader=$build/tests/win32/list_reader.exe
source "$(dirname "$0")/../../scripts/lib/wine.sh"

python3 -B - "$work/sample.pak" "$(dirname "$0")/../../fuzz" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from make_seeds import archive
entries = [(b"maps/start.bsp", b"first entry"), (b"progs/player.mdl", bytes(i % 251 for i in range(200000))),
           (b"gfx/\xd0\xfe.lmp", b"third")]
open(sys.argv[1], "wb").write(archive(entries))
open(sys.argv[1] + ".entry2", "wb").write(entries[1][1])
PY

step "start"
start_program "$build" 180
shoot window

step "open the archive"
keys alt+f
shoot file-menu
keys Escape Escape
answer_dialog "$work/sample.pak" alt+f o
wait_gone Open
sleep 1
rows=$(timeout 60 wine "$list_reader" | tr -d '\r')
expected=$'  maps/start.bsp\n  progs/player.mdl\n  gfx/\xc4\x9e\xc5\x9f.lmp'
[ "$rows" = "$expected" ] || fail "rows were: $rows"
shoot listed

step "extract the second entry"
keys Home Down
answer_dialog "$work/out.bin" alt+f e
wait_gone Open
within 10 cmp -s "$work/out.bin" "$work/sample.pak.entry2" || fail "the extracted bytes differ"

step "About"
keys alt+h
shoot help-menu
keys Escape Escape
opens 3 'About\.\.\.' alt+h a
shoot about
keys Return
wait_gone 'About\.\.\.'

step "F1"
opens 3 QuickHelp F1
keys Return
wait_gone QuickHelp
pull_menu alt+h || fail "the Help menu did not open"
keys F1
sleep 1
[ "$(window_count QuickHelp)" = 0 ] || fail "F1 inside the pulled-down menu ran Help"
keys Escape Escape

step "an error box"
answer_dialog "$work/none.pak" alt+f o
# The box is titled with the application's title, "vostrel" (the executable's name); xdotool
# matches titles without regard to case, so the main window counts too.
boxed() { [ "$(window_count vostrel)" -ge 2 ]; }
within 5 boxed || fail "no error box"
shoot error-box
keys Return
main_alone() { [ "$(window_count vostrel)" = 1 ]; }
within 5 main_alone || fail "the error box stayed open"

step "Exit"
exit_program "$program" 3

step "a start asked to show the window maximised"
start_program "$build" 60 start /wait /max
width=$(xdotool getwindowgeometry "$(xdotool search --onlyvisible --name '^Vostrel$' | head -1)" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
[ "${width:-0}" -ge 1000 ] || fail "the window is $width pixels wide, not maximised"
exit_program "$program" 3

# Names the system's ANSI code page (1252 in this prefix) cannot hold, typed as characters. The
# best-fit table would make "Łódź" the user's "Lódz" beside it, and "日本" the invalid "??".
step "names outside the code page, under an executable named 日本.exe"
names=$work/names
mkdir -p "$names"
python3 -B - "$names" "$(dirname "$0")/../../fuzz" <<'PY'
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
  answer_dialog "$names/$name.pak" alt+f o
  wait_gone Open
  sleep 1
  rows=$(timeout 60 wine "$list_reader" | tr -d '\r')
  [ "$rows" = $'  maps/start.bsp\n  data.bin' ] || fail "$name.pak: rows were: $rows"
  caption=$(timeout 60 wine "$list_reader" caption | tr -d '\r')
  [ "$caption" = "$(winpath "$names/$name.pak")" ] || fail "the caption reads \"$caption\""
  keys Home Down
  answer_dialog "$names/$name.bin" alt+f e
  wait_gone Open
  for _ in $(seq 100); do cmp -s "$names/$name.bin" "$names/$name.entry" && break; sleep 0.1; done
  cmp -s "$names/$name.bin" "$names/$name.entry" || fail "$name.bin holds \"$(head -c 64 "$names/$name.bin")\""
done
cmp "$names/Lódz.bin" "$work/Lódz.bin.before" || fail "the user's Lódz.bin was changed"
listed=$(cd "$names" && ls | LC_ALL=C sort | tr '\n' ' ')
expected=$(printf '%s\n' Lódz.bin Lódz.pak Łódź.bin Łódź.entry Łódź.pak 日本.bin 日本.entry 日本.exe 日本.pak |
  LC_ALL=C sort | tr '\n' ' ')
[ "$listed" = "$expected" ] || fail "the folder holds: $listed"
answer_dialog "$names/none.pak" alt+f o
seen=
for _ in $(seq 50); do
  seen=$(timeout 30 wine "$list_reader" boxes | tr -d '\r')
  [ -n "$seen" ] && break
  sleep 0.2
done
[ "$seen" = "日本: File not found." ] || fail "the error box was: ${seen:-none}"
keys Return
exit_program "$program" 3
echo "win32 smoke: 1 passed, 0 failed"
