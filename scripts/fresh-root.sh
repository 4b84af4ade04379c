#!/usr/bin/env bash
# Follows the README from the top on a fresh minimal Debian 12 (debootstrap --variant=minbase,
# then only git, sudo and ca-certificates), as a newcomer would: first as a user who has sudo,
# then as root, each with a clone of this checkout's HEAD and no display. Both of the README's
# commands must work, the first ending with the program's line about the display, and neither may
# print a compiler warning. Needs root and Debian's package mirror, taken from apt's own sources.
# Not run by CI: it downloads a whole system.
# Usage: scripts/fresh-root.sh [OUT-FOLDER]   (the logs go there)
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "needs root (debootstrap, chroot)" >&2; exit 1; }
scripts/setup.sh debootstrap
out=$(realpath -m "${1:-$(mktemp -d)}")
mkdir -p "$out"
source scripts/debian-root.sh

step() { echo "== $*"; }
timed() { # LOG COMMAND...: runs it, keeps its output in LOG, prints how long it took
  local log=$1 start=$SECONDS status=0
  shift
  "$@" >"$log" 2>&1 || status=$?
  echo "   $((SECONDS - start)) s, status $status; last lines:"
  tail -n 3 "$log" | sed 's/^/   | /'
  return 0
}

step "debootstrap --variant=minbase bookworm"
timed "$out/debootstrap.log" debootstrap --variant=minbase bookworm "$root" "$mirror"
for m in proc sys dev dev/pts; do
  mount --bind "/$m" "$root/$m" && mounted+=("$root/$m")
done
mount -t tmpfs tmpfs "$root/tmp" && mounted+=("$root/tmp")
# What every booted machine has mounted there, for the programs' shared memory (a Wayland
# compositor's and its clients' buffers among them).
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm" && mounted+=("$root/dev/shm")
cp /etc/resolv.conf "$root/etc/resolv.conf"
step "apt-get install git sudo ca-certificates"
timed "$out/base.log" in_root sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends git sudo ca-certificates'
in_root useradd -m -s /bin/bash newcomer
echo 'newcomer ALL=(ALL) NOPASSWD: ALL' >"$root/etc/sudoers.d/newcomer"

git clone -q --no-hardlinks "$PWD" "$root/home/newcomer/vostrel"
chroot "$root" chown -R newcomer: /home/newcomer/vostrel
git clone -q --no-hardlinks "$PWD" "$root/root/vostrel"

as() { # USER FOLDER COMMAND: a login shell of USER in FOLDER, without a display
  local user=$1 dir=$2
  shift 2
  chroot "$root" su - "$user" -c "cd $dir && env -u DISPLAY -u WAYLAND_DISPLAY $*"
}
check() { # LOG WHAT: the log's verdict
  local log=$1 what=$2
  if grep -nE 'warning:' "$log" | grep -v '/usr/include' | head -n 5 | grep -q .; then
    echo "   FAIL: $what printed a compiler warning" && grep -nE 'warning:' "$log" | head -n 5
  fi
}

for who in newcomer root; do
  home=/home/newcomer
  [ "$who" = root ] && home=/root
  step "$who: scripts/start.sh (no display)"
  timed "$out/$who-start.log" as "$who" "$home/vostrel" scripts/start.sh
  if grep -q 'needs a graphical display' "$out/$who-start.log"; then
    echo "   the program's own message came"
  else
    echo "   FAIL: scripts/start.sh did not reach the program's message"
  fi
  check "$out/$who-start.log" "scripts/start.sh"
  step "$who: scripts/test.sh"
  timed "$out/$who-test.log" as "$who" "$home/vostrel" scripts/test.sh
  grep -E 'tests passed|tests failed' "$out/$who-test.log" | sed 's/^/   /'
  check "$out/$who-test.log" "scripts/test.sh"
  git -c safe.directory='*' -C "$root$home/vostrel" status --porcelain | sed 's/^/   left in the checkout: /'
  grep -q 'tests passed' "$out/$who-test.log" || echo "   FAIL: scripts/test.sh gave no summary"
  cp "$root$home/vostrel/build/dev/tests/wayland-session/"*.log "$out/" 2>/dev/null || true
done
echo "logs: $out"
