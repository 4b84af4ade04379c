#!/usr/bin/env bash
# The second paths to one folder that the Windows alias suite (ArchiveAliasTest.cpp) extracts
# through, made in the prefix of scripts/with-wine.sh before the suite and undone after it,
# however it ended. $VOSTREL_WINE_TMP/aliases, reached through Z:, holds the plain folder real/
# and the Linux second mounts; C:\aliases holds a bind mount of real/ and a symlink to it; drive
# X: is a second drive letter onto lettered/ beside it.
#   alias-mounts.sh mount | unmount
# A mount this machine cannot make (not root, no usable /dev/fuse, a FUSE server not installed)
# leaves aliases/NAME.cannot saying why, and the suite skips the rows that need NAME.
set -euo pipefail
verb=$1
: "${WINEPREFIX:?run inside scripts/with-wine.sh}" "${VOSTREL_WINE_TMP:?run inside scripts/with-wine.sh}"
root=$VOSTREL_WINE_TMP/aliases
cside=$WINEPREFIX/drive_c/aliases
letter=$WINEPREFIX/dosdevices/x:
# Undone in the reverse order.
mount_points=("$cside/bind" "$root/bind" "$root/lower" "$root/merged" "$root/bindfs" "$root/bindfs-noxattr"
              "$root/mergerfs" "$root/unionfs" "$root/flower" "$root/fmerged")

fail() {
  echo "alias-mounts.sh: $*" >&2
  exit 1
}
source "$(dirname "$0")/../../scripts/lib/fuse.sh"

unmount_all() {
  local i at pidfile pid
  for ((i = ${#mount_points[@]} - 1; i >= 0; i--)); do
    at=${mount_points[i]}
    if mounted "$at"; then fusermount3 -u "$at" 2>/dev/null || umount "$at" 2>/dev/null || umount -l "$at"; fi
  done
  for pidfile in "$root"/*.pid; do
    [ -e "$pidfile" ] || continue
    read -r pid <"$pidfile"
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
  done
  for at in "${mount_points[@]}"; do
    ! mounted "$at" || fail "$at is still mounted"
  done
  rm -f "$letter"
  rm -rf --one-file-system "$root" "$cside"
}

# NAME cannot be mounted here: why, for the suite.
cannot() {
  echo "$2" >"$root/$1.cannot"
  echo "not mounted: $1: $2"
}

# A kernel mount at $root/NAME or at PATH; only a missing privilege or file system is the
# machine's, any other failure the fixture's.
kernel_mount() {
  local name=$1 at=$2 said
  shift 2
  if [ "$(id -u)" != 0 ]; then
    cannot "$name" "kernel mounts for the tests are made as root"
    return 1
  fi
  if ! said=$(mount "$@" "$at" 2>&1); then
    case $said in
    *"ermission denied"* | *"unknown filesystem type"* | *"not permitted"*)
      cannot "$name" "mount $*: $said"
      return 1
      ;;
    esac
    fail "mount $* $at: $said"
  fi
  echo "mounted $name: $*"
}

# A FUSE server in the foreground, its pid kept to end it; it mounts at $root/NAME.
serve() {
  local name=$1 why
  shift
  why=$(why_no_fuse)
  if [ -n "$why" ]; then
    cannot "$name" "$why"
    return 0
  elif ! command -v "$1" >/dev/null; then
    cannot "$name" "$1 is not installed (scripts/setup-win32.sh installs it)"
    return 0
  fi
  serve_at "$root" "$name" "$root/$name" "" "$@"
}

case $verb in
unmount)
  unmount_all
  ;;
mount)
  unmount_all
  for folder in real lettered bind lower upper work merged bindfs bindfs-noxattr mergerfs unionfs flower fupper fwork fmerged; do
    mkdir -p "$root/$folder"
  done
  mkdir -p "$cside/bind"
  trap 'status=$?; [ "$status" = 0 ] || unmount_all; exit "$status"' EXIT
  ln -s "$root/real" "$cside/link"
  ln -s "$root/lettered" "$letter"

  # The suite's archive (PakOf in ArchiveAliasTest.cpp) in the overlays' lower layers, which the
  # suite cannot write: fuse-overlayfs never sees a lower file change once it has mounted.
  write_archive() {
    python3 -B - "$(dirname "$0")/../../fuzz" "$@" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from make_seeds import archive
for path in sys.argv[2:]:
    open(path, "wb").write(archive([(b"maps/e1m1.bsp", b"e" * 70000 + b"end"), (b"gfx.wad", b"wad")]))
PY
  }

  kernel_mount drive-c-bind "$cside/bind" --bind "$root/real" || true
  kernel_mount bind "$root/bind" --bind "$root/real" || true
  # The overlay's lower layer on ramfs, which keeps no extended attributes.
  if kernel_mount merged "$root/lower" -t ramfs none; then
    write_archive "$root/lower/a.pak"
    kernel_mount merged "$root/merged" -t overlay overlay \
      -o "lowerdir=$root/lower,upperdir=$root/upper,workdir=$root/work" || true
  fi
  serve bindfs bindfs -f "$root/real" "$root/bindfs"
  serve bindfs-noxattr bindfs -f --xattr-none "$root/real" "$root/bindfs-noxattr"
  serve mergerfs mergerfs -f "$root/real" "$root/mergerfs"
  serve unionfs unionfs -f "$root/real=RW" "$root/unionfs"
  if kernel_mount fmerged "$root/flower" -t ramfs none; then
    write_archive "$root/flower/a.pak"
    serve fmerged fuse-overlayfs -f -o "lowerdir=$root/flower,upperdir=$root/fupper,workdir=$root/fwork" \
      "$root/fmerged"
  fi
  ;;
*)
  fail "usage: alias-mounts.sh mount | unmount"
  ;;
esac
