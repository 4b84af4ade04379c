#!/bin/sh
# Run inside an Xvfb display started with -fbdir FBDIR (and -nocursor): starts PROGRAM, opens ARCHIVE through
# File > Open Pak File as a user would, selects the third row and copies the screen to OUT.xwd.
# Used for the metainfo's screenshot and by the install check on a fresh system.
# Usage: show-archive.sh PROGRAM ARCHIVE FBDIR OUT.xwd
set -eu
program=$1 archive=$2 fbdir=$3 out=$4
"$program" &
app=$!
trap 'kill "$app" 2>/dev/null || true' EXIT
win=$(xdotool search --sync --limit 1 --onlyvisible --pid "$app" --name '^Vostrel$')
xdotool windowfocus --sync "$win"
xdotool key --delay 150 alt+f o
sleep 1
xdotool type --delay 20 "$archive"
xdotool key Return
sleep 1
xdotool windowfocus --sync "$win"
xdotool key --delay 150 Down Down Down
sleep 1
cp "$fbdir/Xvfb_screen0" "$out"
