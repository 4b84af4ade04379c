#!/usr/bin/env bash
# Starts the real program on a virtual X display with a window manager, ends it one way and
# looks for anything it left on disk. Usage: run-ending.sh PROGRAM ENDING [WAYLAND_SESSION]
#   ENDING: exit (File > Exit), close (the window manager's Alt+F4), term, int, hup, kill
#           (signals), display (the X server goes away under it)
#   WAYLAND_SESSION: the folder of tests/wayland/sway-session.sh; the program then runs on that
#           compositor instead, keys come from wtype, close is the compositor's close, and display
#           ends a sway of the run's own (exit 77, a skip, when the session could not start).
# As root the whole run gets a /tmp of its own, so every file made anywhere under it is seen;
# otherwise the program's TMPDIR and HOME are fresh folders and those are what is checked. The
# program runs in a session bus of its own, as a desktop session gives every program one.
set -euo pipefail

script=$(realpath "$0")
program=$(realpath "$1")
ending=$2
session=${3:+$(realpath "$3")}
. "$(dirname "${BASH_SOURCE[0]}")/../wayland/session-or-skip.sh"
needs dbus-run-session
if [ -n "$session" ]; then needs swaymsg jq wtype; else needs Xvfb openbox xprop xdotool; fi

if [ "$(id -u)" -eq 0 ] && [ -z "${VOSTREL_OWN_TMP:-}" ] && unshare --mount true 2>/dev/null; then
  # A checkout or a build under /tmp stays in sight: the folders of /tmp that hold this script
  # and the program are bound into the new one (through a handle on the old), and not looked at.
  kept=
  for path in "$script" "$program"; do
    case $path in /tmp/*/*) top=${path#/tmp/} top=${top%%/*}; [[ " $kept " == *" $top "* ]] || kept+=" $top" ;; esac
  done
  exec env VOSTREL_OWN_TMP=1 VOSTREL_KEPT="$kept" unshare --mount --propagation private bash -c '
    set -e
    exec 9</tmp
    mount -t tmpfs run-ending /tmp
    for top in $VOSTREL_KEPT; do
      mkdir "/tmp/$top"
      mount --no-canonicalize --bind "/proc/self/fd/9/$top" "/tmp/$top"
    done
    exec 9<&-
    exec bash "$0" "$@"' "$script" "$@"
fi
if [ -z "${VOSTREL_OWN_BUS:-}" ]; then
  exec env VOSTREL_OWN_BUS=1 dbus-run-session -- bash "$script" "$@"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/run-ending.XXXXXX")
xvfb_pid= wm_pid= app_pid= own_session=
finish() {
  for pid in $app_pid $wm_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
  [ -n "$own_session" ] && bash "$(dirname "$0")/../wayland/sway-session.sh" stop "$own_session" >/dev/null
  wait 2>/dev/null || true
  rm -rf "$work" ${own_session:+"$own_session"}
}
trap finish EXIT

mkdir "$work/home" "$work/tmp" "$work/wm-home" "$work/ctl"
ctl=$work/ctl

if [ -n "$session" ]; then
  # The compositor's going is an ending of this run alone: it gets a sway of its own, in the run's
  # own folder, which the look for leftovers passes over. Not beside the shared one: in a deep
  # build folder, the path of its socket would be longer than a socket's name may be.
  if [ "$ending" = display ]; then
    own_session=$ctl/sway
    # sway runs as another user when this is root, and must reach its folder.
    [ "$(id -u)" -ne 0 ] || chmod 711 "$work" "$ctl"
    bash "$(dirname "$0")/../wayland/sway-session.sh" start "$own_session" >/dev/null
    [ -e "$own_session/unavailable" ] && { echo "FAIL: a second sway did not start: $(cat "$own_session/unavailable")" >&2; exit 1; }
    session=$own_session
  fi
  # shellcheck source=/dev/null
  . "$session/env"
  key() { wtype -s 100 "$@"; }
  app_windows() { swaymsg -t get_tree | jq -r --argjson pid "$app_pid" '.. | objects | select(.pid? == $pid) | .name' 2>/dev/null || true; }
  HOME=$work/home fc-list >/dev/null 2>&1 || true
  snapshot() {
    {
      [ -n "${VOSTREL_OWN_TMP:-}" ] && find /tmp -path "$ctl" -prune -o -print
      find "$work/home" "$work/tmp"
    } | sort -u
  }
  before=$(snapshot)
  env --default-signal=INT -u XDG_RUNTIME_DIR HOME="$work/home" TMPDIR="$work/tmp" "$program" 2>"$ctl/program.log" &
  app_pid=$!
  for _ in $(seq 300); do app_windows | grep -qx Vostrel && break; sleep 0.1; done
  app_windows | grep -qx Vostrel || { echo "the window did not appear" >&2; cat "$ctl/program.log" >&2; exit 1; }
  # The file dialog is where the toolkit keeps state of its own: open it once and cancel it.
  key -M alt -k f -m alt
  key -k o
  for _ in $(seq 300); do app_windows | grep -qx Open && break; sleep 0.1; done
  app_windows | grep -qx Open || { echo "the file dialog did not appear" >&2; exit 1; }
  key -k Escape
  for _ in $(seq 50); do app_windows | grep -qx Open || break; sleep 0.1; done
  case $ending in
  exit) key -M alt -k f -m alt && key -k x ;;
  close) swaymsg "[pid=$app_pid] kill" >/dev/null ;;
  display) bash "$(dirname "$0")/../wayland/sway-session.sh" stop "$own_session" >/dev/null ;;
  esac
fi

[ -n "$session" ] || {
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$ctl/display" 2>"$ctl/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$ctl/display" ] && break; sleep 0.1; done
[ -s "$ctl/display" ] || { echo "Xvfb gave no display" >&2; cat "$ctl/xvfb.log" >&2; exit 1; }
export DISPLAY=:$(tr -d '[:space:]' <"$ctl/display")
# The window manager must be there before the window, or it never frames it: it is there when
# the root names its check window and that window names itself, as the manager sets them once it
# has taken over the screen.
wm_ready() {
  local check
  check=$(xprop -root -notype 32x ' $0\n' _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '{ print $2 }')
  [ -n "$check" ] && [ "$(xprop -id "$check" -notype 32x ' $0\n' _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '{ print $2 }')" = "$check" ]
}
# On a loaded machine the manager now and then finds the new display not yet answering and
# gives up at once: it is started again then.
for _ in 1 2 3; do
  HOME=$work/wm-home openbox >"$ctl/wm.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 300); do wm_ready && break; kill -0 "$wm_pid" 2>/dev/null || break; sleep 0.1; done
  wm_ready && break
  kill -0 "$wm_pid" 2>/dev/null && break
  sleep 0.5
done
wm_ready || { echo "the window manager did not take over the display" >&2; cat "$ctl/wm.log" >&2; exit 1; }

# What is on disk before the program starts, the display's and the window manager's own files
# (and this script's) included; afterwards nothing may have been added.
snapshot() {
  local top prune=(-path "$work/wm-home" -o -path "$ctl")
  for top in ${VOSTREL_KEPT:-}; do prune+=(-o -path "/tmp/$top"); done
  {
    [ -n "${VOSTREL_OWN_TMP:-}" ] && find /tmp \( "${prune[@]}" \) -prune -o -print
    find "$work/home" "$work/tmp"
  } | grep -vE '^/tmp/\.X' | sort -u
}
# The system's font library keeps a cache of its own in the home folder when the system's is out
# of date; any program that draws text makes it, so it is made before the program starts.
HOME=$work/home fc-list >/dev/null 2>&1 || true
before=$(snapshot)

# A shell starts a background job with SIGINT ignored; a terminal's program has it as usual.
env --default-signal=INT -u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM HOME="$work/home" TMPDIR="$work/tmp" "$program" 2>"$ctl/program.log" &
app_pid=$!
window=
for _ in $(seq 300); do
  window=$(xdotool search --onlyvisible --name '^Vostrel$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the window did not appear" >&2; cat "$ctl/program.log" >&2; exit 1; }
# Framed by the window manager (it sets the frame's extents on the windows it manages) before
# anything activates it.
for _ in $(seq 100); do
  xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' && break
  sleep 0.1
done
xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' || { echo "the window manager did not frame the window" >&2; exit 1; }
# The file dialog is where the toolkit keeps state of its own: open it once and cancel it.
sleep 0.5
xdotool windowactivate --sync "$window" key --delay 150 alt+f o
sleep 1
xdotool key Escape
sleep 0.5

case $ending in
exit) xdotool windowactivate --sync "$window" key --delay 150 alt+f x ;;
close) xdotool windowactivate --sync "$window" key alt+F4 ;;
display) kill -TERM "$xvfb_pid" ;;
esac
}

case $ending in
exit | close | display) ;;
term) kill -TERM "$app_pid" ;;
int) kill -INT "$app_pid" ;;
hup) kill -HUP "$app_pid" ;;
kill) kill -KILL "$app_pid" ;;
*) echo "unknown ending '$ending'" >&2; exit 2 ;;
esac

for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then
  echo "the program was still running 10 s after the ending '$ending'" >&2
  exit 1
fi
status=0
wait "$app_pid" || status=$?
app_pid=
# Ended by the signal it was sent, or by its own exit; never by a crash.
case $ending:$status in
# The display's going is seen either by the toolkit, which exits, or by a write to its broken
# connection (SIGPIPE).
exit:0 | close:0 | term:143 | int:130 | hup:129 | kill:137 | display:1 | display:141) ;;
*) echo "the ending '$ending' ended the program with status $status" >&2; cat "$ctl/program.log" >&2; exit 1 ;;
esac

left=$(comm -13 <(echo "$before") <(snapshot))
if [ -n "$left" ]; then
  echo "the ending '$ending' left behind:" >&2
  echo "$left" >&2
  exit 1
fi
echo "the ending '$ending' left nothing behind"
