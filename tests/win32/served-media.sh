#!/usr/bin/env bash
# The served folders of the Windows medium suite (HostileMediumTest.cpp): the tests' FUSE server,
# built for this machine with its compiler, serving ROOT/NAME.source at ROOT/NAME for each NAME
# below. CTest mounts them before the suite and unmounts them after it, however it ended; a
# mount left by a run that was cut off is undone first.
#   served-media.sh mount ROOT SERVER_SOURCE SERVER_BINARY [COMPILER_FLAG...]
#   served-media.sh unmount ROOT
# Where this machine cannot mount (no usable /dev/fuse, or not root, as the Linux suites too
# need), ROOT/cannot-mount says why, and the suite skips with that reason.
set -euo pipefail
verb=$1
root=$2

fail() {
  echo "served-media.sh: $*" >&2
  exit 1
}
source "$(dirname "$0")/../../scripts/lib/fuse.sh"
# A server of ours is still there: its pid names our binary and it is no zombie.
serving() {
  local pid=$1 binary=$2
  [ -r "/proc/$pid/cmdline" ] && [ "$(tr '\0' '\n' <"/proc/$pid/cmdline" | head -n 1)" = "$binary" ] &&
    ! grep -q '^State:[[:space:]]*Z' "/proc/$pid/status" 2>/dev/null
}

unmount_all() {
  [ -d "$root" ] || return 0
  local dir pidfile pid binary
  # Not "$root"/*/: a mount whose server was killed cannot even be asked whether it is a folder.
  for dir in "$root"/*; do
    if mounted "$dir"; then fusermount3 -u "$dir" 2>/dev/null || umount -l "$dir"; fi
  done
  # Each server ends by itself once its folder is unmounted.
  for pidfile in "$root"/*.pid; do
    [ -e "$pidfile" ] || continue
    read -r pid binary <"$pidfile"
    for _ in $(seq 50); do
      serving "$pid" "$binary" || break
      sleep 0.1
    done
    if serving "$pid" "$binary"; then kill "$pid"; fi
  done
  for dir in "$root"/*; do
    ! mounted "$dir" || fail "$dir is still mounted"
  done
  rm -rf --one-file-system "$root"
}

errno_of() { python3 -c 'import errno, sys; print(getattr(errno, sys.argv[1]))' "$1"; }

serve() {
  local name=$1
  shift
  mkdir "$root/$name.source" "$root/$name"
  serve_at "$root" "$name" "$root/$name" "$server" "$server" "$@" "$root/$name.source" "$root/$name"
}

case $verb in
unmount)
  unmount_all
  ;;
mount)
  source=$3
  server=$4
  shift 4
  unmount_all
  mkdir -p "$root"
  why=$(why_no_fuse)
  if [ -n "$why" ]; then
    echo "$why" >"$root/cannot-mount"
    echo "not served: $why"
    exit 0
  fi
  if [ ! -x "$server" ] || [ "$source" -nt "$server" ]; then
    pkg-config --exists fuse3 || fail "the server needs libfuse3-dev and pkg-config (scripts/setup-win32.sh)"
    # shellcheck disable=SC2046 # pkg-config's flags are separate words
    g++ "$@" -O2 "$source" $(pkg-config --cflags --libs fuse3) -o "$server.new"
    mv "$server.new" "$server"
  fi
  # Whatever was mounted goes again if a later one fails.
  trap 'status=$?; [ "$status" = 0 ] || unmount_all; exit "$status"' EXIT

  # The suite's archives: one entry of 196,708 bytes from byte 12, whose bytes the failing media
  # fail, and one of 65 pieces of 64 KiB from byte 12, each read of which the slow one delays.
  entry="12:$((12 + 196708))"
  serve short --most=3
  serve eio --most=40000 "--fail=$(errno_of EIO):$entry"
  serve enetunreach --most=40000 "--fail=$(errno_of ENETUNREACH):$entry"
  serve ehostdown --most=40000 "--fail=$(errno_of EHOSTDOWN):$entry"
  serve slow "--slow=30000:12:$((12 + 65 * 65536))"

  # The server does cut transfers short, whatever Wine makes of them.
  head -c 64 /dev/zero >"$root/short.source/probe"
  got=$(python3 -c 'import os, sys; print(len(os.read(os.open(sys.argv[1], os.O_RDONLY), 64)))' "$root/short/probe")
  rm "$root/short.source/probe"
  [ "$got" = 3 ] || fail "a read of 64 bytes through $root/short got $got, not 3"
  ;;
*)
  fail "usage: served-media.sh mount ROOT SERVER_SOURCE SERVER_BINARY [COMPILER_FLAG...] | unmount ROOT"
  ;;
esac
