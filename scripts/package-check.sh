#!/usr/bin/env bash
# Builds the Debian package and holds it to the distribution's checkers: lintian with no error,
# warning or informational tag (pedantic ones are shown), the desktop entry, the metainfo and its
# screenshot, the manual page; and builds it again from two clean clones in two other folders,
# which must give the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh lintian desktop-file-utils appstream man-db python3
scripts/package.sh >/dev/null
deb=$(echo build/package/vostrel_*.deb)
echo "== $deb"
dpkg-deb --field "$deb" Depends Recommends
# The Wayland platform is a recommendation: an X11-only machine needs none of its libraries.
! dpkg-deb --field "$deb" Depends | grep -qw qt6-wayland || { echo "qt6-wayland is a dependency" >&2; exit 1; }
dpkg-deb --field "$deb" Recommends | grep -qw qt6-wayland || { echo "qt6-wayland is not recommended" >&2; exit 1; }

echo "== lintian"
rc=0
tags=$(lintian --fail-on error,warning,info --info --pedantic --display-experimental "$deb" 2>&1) || rc=$?
tags=$(grep -v '^running with root privileges' <<<"$tags" || true)
echo "${tags:-no tag}"
((rc == 0))

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb --extract "$deb" "$root"

echo "== hardening of usr/bin/vostrel"
# lintian looks at four of these; the stack protector it does not check.
bin=$root/usr/bin/vostrel
elf=$(readelf -hldW "$bin") symbols=$(nm -D "$bin")
grep -q 'Type:.*DYN' <<<"$elf" || { echo "not a position-independent executable" >&2; exit 1; }
grep -q GNU_RELRO <<<"$elf" || { echo "no RELRO segment" >&2; exit 1; }
grep -q 'FLAGS.*BIND_NOW' <<<"$elf" || { echo "not bound at load time" >&2; exit 1; }
grep -q '__[a-z]*_chk@' <<<"$symbols" || { echo "no fortified function" >&2; exit 1; }
grep -q '__stack_chk_fail@' <<<"$symbols" || { echo "no stack protector" >&2; exit 1; }
echo "PIE, RELRO, BIND_NOW, fortified functions, stack protector"

echo "== one copyright file"
# debian/ must carry its own; cmake --install ships doc/'s. They are one text.
cmp doc/copyright debian/copyright || { echo "doc/copyright and debian/copyright differ" >&2; exit 1; }

echo "== one version everywhere"
version=$(dpkg-deb --field "$deb" Version)
zcat "$root/usr/share/doc/vostrel/changelog.Debian.gz" >"$root/changelog.Debian"
[ "$(dpkg-parsechangelog -l "$root/changelog.Debian" -S Version)" = "$version" ] ||
    { echo "changelog.Debian.gz does not start with $version" >&2; exit 1; }
version=${version%-*}
zcat "$root/usr/share/doc/vostrel/changelog.gz" >"$root/changelog"
for place in "changelog $(dpkg-parsechangelog -l "$root/changelog" -S Version)" \
             "manual-page $(zcat "$root/usr/share/man/man1/vostrel.1.gz" | sed -n 's/^\.TH .*"vostrel \([^"]*\)".*/\1/p')" \
             "metainfo $(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$root/usr/share/metainfo/vostrel.metainfo.xml" | head -1)"; do
    [ "${place#* }" = "$version" ] || { echo "the ${place% *} says ${place#* }, the package is $version" >&2; exit 1; }
done
echo "package (Debian revision aside), changelog, manual page and metainfo: $version"

echo "== desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/vostrel.desktop"

echo "== appstreamcli validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/vostrel.metainfo.xml"
# The screenshot the metainfo names is the one in the tree, at the size it states.
python3 - "$root/usr/share/metainfo/vostrel.metainfo.xml" <<'EOS'
import struct, sys, xml.etree.ElementTree as ET
for image in ET.parse(sys.argv[1]).iter("image"):
    path = image.text.split("/", 3)[3]
    with open(path, "rb") as png:
        width, height = struct.unpack(">II", png.read(24)[16:24])
    stated = (int(image.get("width")), int(image.get("height")))
    if stated != (width, height):
        sys.exit(f"{path} is {width}x{height}, the metainfo says {stated[0]}x{stated[1]}")
    print(f"{path}: {width}x{height}")
EOS

echo "== man -l"
page=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/vostrel.1.gz" 2>"$root/man-warnings")
if [ -s "$root/man-warnings" ] || ! grep -q '^ *vostrel - view and extract' <<<"$page"; then
    cat "$root/man-warnings" >&2
    echo "the manual page does not format cleanly" >&2
    exit 1
fi
echo "$(wc -l <<<"$page") lines, no formatter warning"

echo "== the same bytes from two clean clones"
work=$(mktemp -d "${TMPDIR:-/tmp}/vostrel-package.XXXXXX")
trap 'rm -rf "$root" "$work"' EXIT
sums=()
for clone in "$work/one/vostrel" "$work/second/place/src"; do
    mkdir -p "$(dirname "$clone")"
    git clone -q --no-hardlinks "$PWD" "$clone"
    (cd "$clone" && scripts/package.sh >/dev/null)
    sums+=("$(sha256sum <"$(echo "$clone"/build/package/vostrel_*.deb)" | cut -d' ' -f1)")
done
if [ "${sums[0]}" != "${sums[1]}" ]; then
    echo "the two builds differ: ${sums[0]}, ${sums[1]}" >&2
    exit 1
fi
echo "$(basename "$deb"): ${sums[0]} (both builds)"
echo "package checks passed"
