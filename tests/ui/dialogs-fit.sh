#!/usr/bin/env bash
# Every box and dialog of the real program, frame included, lies wholly on a 1280x800 screen at the
# scale factor given: the quick help and About boxes, the file dialog and the error box, opened by
# keys as a user opens them. On X11 the screen is an Xvfb of the run's own with a window manager,
# and the frame is the one the window manager drew; on Wayland it is the output of the session
# (tests/wayland/sway-session.sh) and the place and size are the compositor's.
# Usage: dialogs-fit.sh PROGRAM SCALE [WAYLAND_SESSION]   (exit 77, a skip, without a session)
set -euo pipefail

program=$(realpath "$1")
scale=$2
session=${3:+$(realpath "$3")}
. "$(dirname "${BASH_SOURCE[0]}")/../wayland/session-or-skip.sh"
if [ -n "$session" ]; then needs swaymsg jq wtype; else needs Xvfb openbox xprop xwininfo xdotool; fi

work=$(mktemp -d "${TMPDIR:-/tmp}/dialogs-fit.XXXXXX")
app_pid= xvfb_pid= wm_pid=
finish() {
  for pid in $app_pid $wm_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
mkdir "$work/home" "$work/wm-home"

if [ -n "$session" ]; then
  # shellcheck source=/dev/null
  . "$session/env"
  screen=$(swaymsg -t get_outputs | jq -r '.[0].rect | "\(.width)x\(.height)"')
  press() { wtype -s 100 "$@"; }
  # The focused window of the program: its name, then x y width height with the title bar.
  focused() {
    swaymsg -t get_tree | jq -r --argjson pid "$app_pid" \
      '.. | objects | select(.pid? == $pid and .focused) | "\(.name)\n\(.rect.x) \(.rect.y) \(.rect.width) \(.rect.height)"' 2>/dev/null || true
  }
else
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "Xvfb gave no display" >&2; exit 1; }
  export DISPLAY=:$(tr -d '[:space:]' <"$work/display")
  unset WAYLAND_DISPLAY
  export QT_QPA_PLATFORM=xcb
  HOME=$work/wm-home openbox >/dev/null 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  screen=1280x800
  press() {
    case $1 in
    -k) xdotool key "$2" ;;
    -M) xdotool key "alt+$4" ;;
    *) xdotool type --delay 10 "$1" ;;
    esac
  }
  focused() {
    local id info extents
    id=$(xdotool getactivewindow 2>/dev/null) || return 0
    info=$(xwininfo -id "$id" 2>/dev/null) || return 0
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ,)
    read -r l r t b <<<"${extents:-0 0 0 0}"
    xprop -id "$id" _NET_WM_NAME 2>/dev/null | sed -n 's/.* = "\(.*\)"$/\1/p'
    awk -v l="$l" -v r="$r" -v t="$t" -v b="$b" '
      /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
      /Width:/ { w = $NF } /Height:/ { h = $NF }
      END { print x - l, y - t, w + l + r, h + t + b }' <<<"$info"
  }
fi
screen_w=${screen%x*} screen_h=${screen#*x}

# Waits for the window NAME to have the keyboard, then holds its outer rectangle to the screen.
fits() {
  local name=$1 got=
  for _ in $(seq 300); do
    got=$(focused)
    [ "$(head -n 1 <<<"$got")" = "$name" ] && break
    sleep 0.1
  done
  [ "$(head -n 1 <<<"$got")" = "$name" ] || { echo "FAIL: the window '$name' never had the keyboard (last: ${got:-none})" >&2; exit 1; }
  read -r x y w h < <(tail -n 1 <<<"$got")
  if ((x < 0 || y < 0 || x + w > screen_w || y + h > screen_h)); then
    echo "FAIL: at scale $scale '$name' is ${w}x${h} at $x,$y, not wholly on the ${screen} screen" >&2
    failed=1
  else
    echo "'$name' ${w}x${h} at $x,$y"
  fi
}

failed=0
QT_SCALE_FACTOR=$scale HOME=$work/home "$program" >"$work/program.log" 2>&1 &
app_pid=$!
fits Vostrel
press -k F1
fits QuickHelp
press -k Return
fits Vostrel
press -M alt -k h -m alt
press -k a
fits About...
press -k Return
fits Vostrel
press -M alt -k f -m alt
press -k o
fits Open
press "$work/not-there.pak"
press -k Return
fits vostrel
press -k Return
fits Vostrel
exit "$failed"
