#!/usr/bin/env bash
# The real program on the Wayland session of sway-session.sh, driven only by key presses that
# `wtype` makes, as a user at the keyboard would: File > Open Pak File and its dialog, an
# extraction whose bytes are compared, F1 once after every kind of box and dialog, an error box,
# three times over, then File > Exit. Which window is up and has the keyboard is what sway says
# it shows. Usage: keyed-run.sh PROGRAM SESSION_DIR
# Exits 77 (a skip) when the session could not start.
set -euo pipefail

program=$(realpath "$1")
session=$(realpath "$2")
. "$(dirname "${BASH_SOURCE[0]}")/session-or-skip.sh"
needs wtype swaymsg jq
# shellcheck source=/dev/null
. "$session/env"

work=$(mktemp -d "${TMPDIR:-/tmp}/keyed-run.XXXXXX")
app_pid=
finish() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

# Little-endian 32-bit integers and an archive laid out as the game tools do: header, data, directory.
le32() { printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255)))"; }
names=(maps/e1m1.bsp sound/items/r_item1.wav progs.dat gfx/palette.lmp)
sizes=(70000 1 4096 768)
mkdir "$work/data" "$work/out" "$work/home"
offset=12
directory=$work/directory
: >"$directory"
for i in "${!names[@]}"; do
  head -c "${sizes[$i]}" /dev/urandom >"$work/data/$i"
  { printf '%s' "${names[$i]}"; head -c $((56 - ${#names[$i]})) /dev/zero; le32 "$offset"; le32 "${sizes[$i]}"; } >>"$directory"
  offset=$((offset + sizes[$i]))
done
archive=$work/game.pak
{ printf PACK; le32 "$offset"; le32 $((64 * ${#names[@]})); } >"$archive"
for i in "${!names[@]}"; do cat "$work/data/$i" >>"$archive"; done
cat "$directory" >>"$archive"

# As root the program runs as the session's own user, the owner of the compositor, as on a desktop.
as_user=()
runtime=$XDG_RUNTIME_DIR
if [ "$(id -u)" -eq 0 ]; then
  owner=$(stat -c %U "$session/run")
  as_user=(setpriv --reuid "$owner" --regid "$owner" --clear-groups)
  runtime=$session/run
  chown -R "$owner:" "$work"
fi

windows() {
  swaymsg -t get_tree | jq -r --argjson pid "$app_pid" \
    '.. | objects | select(.pid? == $pid) | "\(if .focused then "*" else " " end)\(.name)"' 2>/dev/null || true
}
# Whether the program's windows become exactly WANT (names, the focused one starred, one a line)
# within TENTHS of a second; a window that is there ends the wait at once. The default wait is
# long because a sanitizer build on a loaded two-core machine takes seconds to show the file dialog.
tenths=300
shows() {
  local want=$1 wait=${2:-$tenths}
  for _ in $(seq "$wait"); do
    got=$(windows | sort)
    [ "$got" = "$(sort <<<"$want")" ] && return 0
    sleep 0.1
  done
  return 1
}
# Waits for the program's windows to be exactly WANT, or fails saying WHAT was not seen.
expect() {
  local want=$1 what=$2
  shows "$want" && return 0
  echo "FAIL: $what: sway shows" >&2
  printf '  %s\n' "$got" >&2
  echo "where this was wanted:" >&2
  printf '  %s\n' "$want" >&2
  cat "$work/program.log" >&2
  exit 1
}
# One press of a key with its modifiers, or one text typed, through a virtual keyboard of its own.
key() { wtype -s 100 "$@"; }
main=$'*Vostrel'
over_main() { printf ' Vostrel\n*%s' "$1"; }

quick_help_after() {
  key -k F1
  expect "$(over_main QuickHelp)" "F1 after $1"
  key -k Return
  expect "$main" "the quick help box closed with Enter (after $1)"
}
# Chooses the item ITEM of the menu MENU (their access keys) and waits for the window TITLE over
# the main one. On a loaded machine sway now and then takes back the menu's popup before the
# item's key reaches it (the main window keeps the keyboard): Escape then leaves whatever menu is
# open and the keys are pressed again, at most three times in all, and the log says so.
choose() {
  local menu=$1 item=$2 title=$3 what=$4 attempt
  for attempt in 1 2 3; do
    key -M alt -k "$menu" -m alt
    key -k "$item"
    shows "$(over_main "$title")" 150 && return 0
    [ "$got" = "$main" ] || break
    echo "note: $what: nothing came of the keys (attempt $attempt)" >&2
    # Out of a menu left open, and out of the menu bar.
    key -k Escape
    key -k Escape
  done
  expect "$(over_main "$title")" "$what"
}
# Types NAME into the file dialog the menu item ACCESS of File opens, and accepts it.
through_dialog() {
  choose f "$1" Open "File > $1 shows the file dialog"
  key -d 5 "$2"
  key -k Return
}

env -u DISPLAY HOME="$work/home" XDG_RUNTIME_DIR="$runtime" "${as_user[@]}" "$program" >"$work/program.log" 2>&1 &
app_pid=$!
expect "$main" "the main window appears with the keyboard"

rows=(0 2 3)
for round in 1 2 3; do
  echo "round $round"
  quick_help_after "the window appeared or the last round ended"
  quick_help_after "the quick help box"

  choose h a About... "Help > About shows the About box"
  key -k Return
  expect "$main" "the About box closed with Enter"
  quick_help_after "the About box"

  through_dialog o "$archive"
  expect "$main" "the archive was opened"
  quick_help_after "the file dialog (open)"

  row=${rows[$((round - 1))]}
  key -k Home
  for _ in $(seq "$row"); do key -k Down; done
  out=$work/out/entry$round
  through_dialog e "$out"
  expect "$main" "the entry was extracted"
  for _ in $(seq "$tenths"); do [ -s "$out" ] && break; sleep 0.1; done
  cmp "$work/data/$row" "$out" || { echo "FAIL: round $round: row $row did not give the bytes of ${names[$row]}" >&2; exit 1; }
  quick_help_after "the file dialog (extract)"

  through_dialog o "$work/not-there.pak"
  expect "$(over_main vostrel)" "a missing archive shows the error box"
  key -k Return
  expect "$main" "the error box closed with Enter"
  quick_help_after "the error box"
done

key -M alt -k f -m alt
key -k x
for _ in $(seq "$tenths"); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] || { echo "FAIL: File > Exit ended the program with status $status" >&2; cat "$work/program.log" >&2; exit 1; }
echo "three rounds: every first F1 worked, rows 0, 2 and 3 gave their entries' bytes, File > Exit ended the program"
