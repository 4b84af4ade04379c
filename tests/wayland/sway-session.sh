#!/usr/bin/env bash
# The Wayland compositor the Wayland cases share: sway on its headless backend, one 1280x800
# output, no input devices but the virtual keyboards `wtype` makes, no bar, no XWayland.
# Usage: sway-session.sh start DIR   starts it; DIR/env is then the session's environment
#        sway-session.sh stop DIR    ends the sway started in DIR, by its pid
# sway refuses to run as root: as root it runs as the user vostrel-session, made here when
# missing. Where it cannot start, start still succeeds but writes why to DIR/unavailable, and the
# cases that need the session skip with that reason.
# The sockets live in DIR, not under /tmp: the endings test gives itself a /tmp of its own.
set -euo pipefail

action=$1
dir=$(realpath -m "$2")
user=vostrel-session

unavailable() {
  echo "$*" >"$dir/unavailable"
  echo "no Wayland session: $*"
  exit 0
}

# Gone, or only a zombie its new parent has not yet reaped.
running() { [ -r "/proc/$1/stat" ] && ! grep -q '^[0-9]* (.*) Z' "/proc/$1/stat" 2>/dev/null; }

stop() {
  local file pid
  for file in "$dir/keyboard.pid" "$dir/pid"; do
    [ -s "$file" ] || continue
    pid=$(cat "$file")
    # The keyboard's loop leads a process group of its own, with its wtype in it.
    kill -- -"$pid" 2>/dev/null || kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do running "$pid" || break; sleep 0.1; done
    running "$pid" && { kill -KILL -- -"$pid" 2>/dev/null || kill -KILL "$pid" 2>/dev/null; } || true
    rm -f "$file"
  done
}

case $action in
stop)
  stop
  exit 0
  ;;
start) ;;
*)
  echo "usage: $0 start|stop DIR" >&2
  exit 2
  ;;
esac

stop
rm -rf "$dir"
mkdir -p "$dir/run" "$dir/client"
chmod 700 "$dir/run" "$dir/client"

command -v sway >/dev/null || unavailable "sway is not installed (scripts/setup.sh installs it)"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  if ! id "$user" >/dev/null 2>&1; then
    # Another build's fixture may be making it at the same moment.
    useradd --system --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user" \
      2>"$dir/useradd.log" || id "$user" >/dev/null 2>&1 || unavailable "cannot make the user $user: $(cat "$dir/useradd.log")"
  fi
  chown "$user:" "$dir/run"
  as_user=(setpriv --reuid "$user" --regid "$user" --clear-groups)
  # sway must be able to reach its folder.
  "${as_user[@]}" test -w "$dir/run" || unavailable "the user $user cannot write to $dir/run (a folder above it is closed to others)"
fi

cat >"$dir/config" <<'EOF'
xwayland disable
output HEADLESS-1 resolution 1280x800 position 0 0 scale 1
focus_follows_mouse no
EOF

# The pixman renderer: a machine with no GPU has no render node for the default one.
setsid "${as_user[@]}" env -i PATH="$PATH" HOME="$dir/run" XDG_RUNTIME_DIR="$dir/run" \
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  sway -c "$dir/config" </dev/null >"$dir/sway.log" 2>&1 &
echo $! >"$dir/pid"
pid=$!

socket= ipc=
for _ in $(seq 100); do
  running "$pid" || break
  socket=$(find "$dir/run" -maxdepth 1 -type s -name 'wayland-*' | head -n 1)
  ipc=$(find "$dir/run" -maxdepth 1 -type s -name 'sway-ipc.*' | head -n 1)
  [ -n "$socket" ] && [ -n "$ipc" ] && SWAYSOCK=$ipc swaymsg -t get_outputs >/dev/null 2>&1 && break
  socket= ipc=
  sleep 0.1
done
if [ -z "$socket" ]; then
  stop
  unavailable "sway did not start: $(grep -v '^$' "$dir/sway.log" | tail -n 3 | tr '\n' ' ')"
fi
# A keyboard that stays plugged in, as on a desktop. With none, the seat has no keyboard between
# two presses: each wtype's keyboard then comes and goes, the program is told each time that the
# keyboard left, and an open menu closes.
# wtype's sleep is at most 71 minutes (its microseconds are 32 bits), so it sleeps again.
if command -v wtype >/dev/null; then
  WAYLAND_DISPLAY=$socket setsid bash -c 'while wtype -s 3600000; do :; done' </dev/null >"$dir/keyboard.log" 2>&1 &
  echo $! >"$dir/keyboard.pid"
fi
ln -sf "$socket" "$dir/wayland"
ln -sf "$ipc" "$dir/ipc"
# What a client of this session is given; DISPLAY is unset by whoever reads this.
cat >"$dir/env" <<EOF
export WAYLAND_DISPLAY=$dir/wayland
export SWAYSOCK=$dir/ipc
export XDG_RUNTIME_DIR=$dir/client
export QT_QPA_PLATFORM=wayland
unset DISPLAY
EOF
echo "sway $(sway --version | awk '{ print $3 }') on $socket, pid $pid$( ((${#as_user[@]})) && echo ", as $user")"
