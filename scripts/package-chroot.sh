#!/usr/bin/env bash
# Installs the package in a fresh minimal Debian 12 (debootstrap --variant=minbase) as a new user
# would, checks that every library and Qt plugin it loads came with it, starts it under xvfb-run
# and lists a sample archive through File > Open Pak File, then purges it and compares the system
# with the one before. Needs root, about 1 GiB of disk and Debian's package mirror, which it takes
# from apt's own sources. Not run by CI: it downloads a whole system.
# The package goes in twice: first with its Depends alone (--no-install-recommends), which must
# be enough to run it, then as a user types it, recommends and all; each time it is purged again.
# Usage: scripts/package-chroot.sh [OUT-FOLDER]   (screenshot, logs and lists go there)
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "needs root (debootstrap, chroot)" >&2; exit 1; }
scripts/setup.sh debootstrap python3 imagemagick
scripts/package.sh >/dev/null
deb=$(echo build/package/vostrel_*.deb)
out=$(realpath -m "${1:-$(mktemp -d)}")
mkdir -p "$out"
root_home=/tmp/home
source scripts/debian-root.sh
# What is on the system, apart from apt's and dpkg's own books and the run's scratch files.
inventory() {
    in_root dpkg-query -W -f '${Package} ${Status}\n' | sort >"$out/$1-packages.txt"
    (cd "$root" && find . -xdev \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./tmp -o -path ./run \
        -o -path ./var/lib/apt -o -path ./var/cache -o -path ./var/log -o -path ./var/lib/dpkg \) -prune \
        -o -print | sort) >"$out/$1-files.txt"
}

echo "== debootstrap --variant=minbase bookworm"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$out/debootstrap.log" 2>&1
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount --bind /dev "$root/dev" && mounted+=("$root/dev")
mount --bind /dev/pts "$root/dev/pts" && mounted+=("$root/dev/pts")
in_root apt-get update -qq
inventory before

apt_in_root() { in_root env DEBIAN_FRONTEND=noninteractive apt-get -y "$@"; }
plugins=/usr/lib/x86_64-linux-gnu/qt6/plugins
cp "$deb" "$root/tmp/"
mkdir -p "$root/tmp/home/mymod" "$root/tmp/fb"
scripts/sample-pak.py "$root/tmp/home/mymod/pak0.pak"

# Every library the binary and the plugins link is there, and with no display server installed at
# all the window comes up on the offscreen platform, its icon and glyphs read without an icon
# engine or image-format plugin.
check_runs() {
    for f in /usr/bin/vostrel $plugins/platforms/libqxcb.so $plugins/platforms/libqoffscreen.so; do
        if in_root ldd "$f" | grep 'not found'; then echo "$f: unresolved" >&2; exit 1; fi
    done
    echo "ldd: vostrel and the xcb and offscreen plugins resolve every library"
    in_root env QT_QPA_PLATFORM=offscreen QT_DEBUG_PLUGINS=1 timeout 3 vostrel >"$out/offscreen-$1.log" 2>&1 ||
        [ $? -eq 124 ]
    grep -q 'platforms/libqoffscreen.so" loaded library' "$out/offscreen-$1.log" ||
        { echo "the offscreen platform did not load" >&2; exit 1; }
    if grep -E '(iconengines|imageformats)/[^"]*" loaded library' "$out/offscreen-$1.log"; then
        echo "an icon engine or image-format plugin loaded" >&2
        exit 1
    fi
    echo "started offscreen for 3 s: the platform loaded, no icon engine or image-format plugin"
}

# Purged, the package leaves none of its files and no trace in dpkg; with what it pulled in
# removed again, the system holds the same packages as before.
check_purge() {
    in_root dpkg-query -L vostrel >"$out/vostrel-files.txt"
    apt_in_root purge vostrel >"$out/purge-$1.log"
    if in_root dpkg-query -W vostrel >/dev/null 2>&1; then echo "dpkg still knows vostrel" >&2; exit 1; fi
    left=0
    while read -r f; do
        # A folder stays while another package still has files in it; the inventory below
        # shows any that stays for no reason.
        [ -d "$root$f" ] && continue
        [ -e "$root$f" ] && { echo "left behind: $f" >&2; left=1; }
    done <"$out/vostrel-files.txt"
    ((left == 0)) || exit 1
    echo "apt-get purge vostrel: none of its files left, dpkg forgot it"
    apt_in_root autoremove --purge >>"$out/purge-$1.log"
    inventory "after-$1"
    diff -u "$out/before-packages.txt" "$out/after-$1-packages.txt" || { echo "packages differ" >&2; exit 1; }
    echo "apt-get autoremove --purge: the same $(wc -l <"$out/before-packages.txt") packages as before"
    if ! diff "$out/before-files.txt" "$out/after-$1-files.txt" >"$out/residue-$1.txt"; then
        echo "files the dependencies' own scripts left (none of them vostrel's):"
        sed -n 's/^> /  /p' "$out/residue-$1.txt"
    fi
}

echo "== apt-get install --no-install-recommends ./$(basename "$deb")"
apt_in_root install --no-install-recommends "./tmp/$(basename "$deb")" >"$out/install-depends.log"
grep -E '^[0-9]+ upgraded, [0-9]+ newly installed' "$out/install-depends.log"
check_runs depends
check_purge depends

echo "== apt-get install ./$(basename "$deb")"
apt_in_root install "./tmp/$(basename "$deb")" >"$out/install.log"
grep -E '^[0-9]+ upgraded, [0-9]+ newly installed' "$out/install.log"
in_root dpkg-query -W -f '${Package} ${Status} ${Version}\n' vostrel
check_runs all

echo "== under xvfb-run: File > Open Pak File, the sample archive"
in_root dpkg-query -W -f '${Package}\n' | sort >"$out/installed-with-vostrel.txt"
apt_in_root install --no-install-recommends xvfb xauth xdotool >"$out/tools.log"
cp scripts/show-archive.sh "$root/tmp/"
in_root env HOME=/tmp/home timeout 60 xvfb-run -a -s '-screen 0 640x400x24 -nocursor -fbdir /tmp/fb' \
    /tmp/show-archive.sh vostrel /tmp/home/mymod/pak0.pak /tmp/fb /tmp/screen.xwd 2>"$out/xvfb.log"
convert "xwd:$root/tmp/screen.xwd" -trim +repage "$out/chroot-window.png"
echo "screen: $out/chroot-window.png"
# Only what the test tools brought goes again; vostrel's own dependencies stay for its purge.
in_root dpkg-query -W -f '${Package}\n' | sort | comm -13 "$out/installed-with-vostrel.txt" - >"$out/tools.txt"
apt_in_root purge $(cat "$out/tools.txt") >"$out/tools-purge.log"

echo "== apt-get purge vostrel"
check_purge all
