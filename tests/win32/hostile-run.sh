#!/usr/bin/env bash
# The real vostrel.exe under Wine against what a user's files can do to it, driven by keys: a
# folder named with "&", a FIFO through Z:\ as the archive and as the destination, a device
# name as the destination, a second drive letter onto the archive, a read-only destination, a
# missing folder; that the window has the keyboard focus after every box (the next key works at
# its first press); Home and End in the list; a row wider than the list cut at its edge; the dialog's "All files" filter listing a
# file with no extension. First without a window manager, then under openbox, where the frame's
# place counts.
# Runs inside scripts/with-wine.sh. Usage: tests/win32/hostile-run.sh BUILD_DIR
set -euo pipefail
build=$1
work=$VOSTREL_WINE_TMP/hostile
reader=$build/tests/win32/list_reader.exe
rm -rf "$work"
mkdir -p "$work/R&F dir"

wine_script="win32 hostile"
key_delay=120 key_settle=0.4
source "$(dirname "$0")/../../scripts/lib/wine.sh"
boxes() { timeout 30 wine "$reader" boxes | tr -d '\r'; }
rows() { timeout 30 wine "$reader" | tr -d '\r'; }
# The box that must be on the screen within the given seconds; then closed with Enter.
box_says() {
  local text=$1 seconds=${2:-10} seen=
  for _ in $(seq $((seconds * 5))); do
    seen=$(boxes)
    grep -qxF -- "$text" <<<"$seen" && { keys Return; return 0; }
    sleep 0.2
  done
  fail "no box \"$text\" within $seconds s; on the screen: ${seen:-nothing}"
}
# A window opened at one press of the keys: a retry would hide a lost focus.
opens_at_first_press() { opens 1 "$@"; }
# Types a name into the Open dialog opened by the keys.
choose() {
  local path=$1
  shift
  opens_at_first_press Open "$@"
  xdotool type --delay 15 "$(winpath "$path")"
  keys Return
}
close_help() {
  keys Return
  within 5 gone QuickHelp || fail "QuickHelp stayed open"
}

python3 - "$work" "$(dirname "$0")/../../fuzz" <<'PY'
import os, sys
sys.path.insert(0, sys.argv[2])
from make_seeds import archive
work = sys.argv[1]
long_name = b"progs/" + b"x" * 46 + b".mdl"
entries = [(b"maps/start.bsp", b"first"), (b"gfx/\xd0\xfe.lmp", bytes(range(256)) * 300), (long_name, b"long"),
           (b"W" * 56, b"last")]
open(os.path.join(work, "R&F dir", "a.pak"), "wb").write(archive(entries))
os.mkdir(os.path.join(work, "any"))
open(os.path.join(work, "any", "noext"), "wb").write(archive([(b"all/files.bsp", b"seen")]))
open(os.path.join(work, "short.pak"), "wb").write(b"PACK\0\0\0\0\0\0")
open(os.path.join(work, "kept.bin"), "wb").write(b"kept as it was")
PY
cp "$work/R&F dir/a.pak" "$work/a.pak.before"
mkfifo "$work/pipe.pak" "$work/pipe.wav"
chmod a-w "$work/kept.bin"
# A second drive letter onto the same folder, as a user's mapped folder would be.
ln -s "$work" "$WINEPREFIX/dosdevices/y:"
pak="Z:$work/R&F dir/a.pak"

run_program() { start_program "$build" 300; }
end_program() { exit_program "$program" 1; }

hostile_cases() {
  step "a folder named with \"&\": the archive lists, Home and End select the ends"
  choose "$pak" alt+f o
  expected=$'  maps/start.bsp\n  gfx/\xc4\x9e\xc5\x9f.lmp\n  progs/'"$(printf 'x%.0s' $(seq 46))"$'.mdl\n  '"$(printf 'W%.0s' $(seq 56))"
  [ "$(rows)" = "$expected" ] || fail "rows were: $(rows)"
  step "a row wider than the list is cut at its edge, with no horizontal scroll bar"
  edge=$(timeout 30 wine "$reader" edge 3 | tr -d '\r')
  [ "$edge" = "scroll bar: no, text at the edge: yes" ] || fail "the widest row: $edge"
  edge=$(timeout 30 wine "$reader" edge 0 | tr -d '\r')
  [ "$edge" = "scroll bar: no, text at the edge: no" ] || fail "a short row: $edge"
  # Home first: with no row selected, Wine's list box takes any first move key to the top.
  keys Home
  [ "$(rows | sed -n 1p | cut -c1-2)" = "* " ] || fail "Home did not select the first row: $(rows)"
  keys End
  [ "$(rows | sed -n 4p | cut -c1-2)" = "* " ] || fail "End did not select the last row: $(rows)"
  keys Home
  [ "$(rows | sed -n 1p | cut -c1-2)" = "* " ] || fail "Home did not select the first row"

  step "a FIFO as the archive is refused at once; the window keeps the focus"
  choose "Z:$work/pipe.pak" alt+f o
  box_says "vostrel: This name is a device or a pipe, not a file: choose a file on a disk." 5
  opens_at_first_press QuickHelp F1
  close_help

  step "a header cut short: Reading Error!, and the window has the focus again"
  choose "Z:$work/short.pak" alt+f o
  box_says "vostrel: Reading Error!"
  opens_at_first_press QuickHelp F1
  close_help

  choose "$pak" alt+f o
  keys Home Down
  step "a FIFO as the destination is refused at once"
  choose "Z:$work/pipe.wav" alt+f e
  box_says "vostrel: This name is a device or a pipe, not a file: choose a file on a disk." 5
  step "a device name with an extension as the destination is refused at once"
  choose "Z:$work/com1.txt" alt+f e
  box_says "vostrel: This name is a device or a pipe, not a file: choose a file on a disk." 5
  [ ! -e "$work/com1.txt" ] || fail "a file com1.txt was made"
  step "the archive itself through a second drive letter is refused and left whole"
  choose "Y:/R&F dir/a.pak" alt+f e
  box_says "vostrel: Cannot extract a file over its own archive: choose another destination."
  cmp -s "$work/R&F dir/a.pak" "$work/a.pak.before" || fail "the archive was changed"
  step "a read-only destination is refused and kept"
  choose "Z:$work/kept.bin" alt+f e
  box_says "vostrel: File access denied."
  [ "$(cat "$work/kept.bin")" = "kept as it was" ] || fail "the read-only file was changed"
  step "a destination in a missing folder"
  choose "Z:$work/none/out.bin" alt+f e
  box_says "vostrel: Invalid filename."
  [ ! -e "$work/none" ] || fail "the missing folder was made"
  step "after the boxes, an extraction still works"
  choose "Z:$work/out.bin" alt+f e
  within 5 test -s "$work/out.bin" || true
  python3 -c 'import sys; sys.exit(open(sys.argv[1], "rb").read() != bytes(range(256)) * 300)' "$work/out.bin" ||
    fail "the extracted bytes differ"
  rm -f "$work/out.bin"

  step "the \"All files\" filter lists a file with no extension, and it opens from the dialog's list"
  opens_at_first_press Open alt+f o
  xdotool type --delay 15 "$(winpath "Z:$work/any/")"
  keys Return
  # The filter's box, its second entry, then back past the name to the file list's first file.
  keys alt+t Down
  keys shift+Tab shift+Tab Home Return
  listed() { [ "$(rows)" = "  all/files.bsp" ]; }
  within 5 listed && return 0
  fail "the file with no extension was not opened from the list; rows: $(rows)"
}

# The window's place is the stored one as the system keeps it. Under a window manager Wine
# draws no frame of its own: the manager's frame lies round the client area where Windows'
# own frame would, so its corner is off by the difference of the two borders.
check_place() {
  local place
  place=$(timeout 30 wine "$reader" place | tr -d '\r')
  [ "$place" = "190,105" ] || fail "the window is at $place, not 190,105"
}

step "without a window manager"
run_program
check_place
frame=$(xdotool search --onlyvisible --name '^Vostrel$' | head -1)
corner=$(xwininfo -id "$frame" | sed -n 's/.*Absolute upper-left [XY]: *//p' | tr '\n' , )
[ "$corner" = "190,105," ] || fail "the window is drawn at $corner"
hostile_cases
end_program

step "under openbox"
timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d Y /f >/dev/null 2>&1
timeout 60 wineserver -w
openbox >"$work/openbox.log" 2>&1 &
openbox_pid=$!
# The cases that follow in the same prefix have no window manager: Wine's windows unmanaged again,
# or every window they open waits for one.
trap 'kill $openbox_pid 2>/dev/null || true
  timeout 60 wine reg add "HKCU\Software\Wine\X11 Driver" /v Managed /d N /f >/dev/null 2>&1 || true' EXIT
sleep 1
run_program
check_place
hostile_cases
end_program
echo "win32 hostile: passed"
