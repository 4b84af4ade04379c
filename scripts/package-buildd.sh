#!/usr/bin/env bash
# Builds the source package as a distribution's build machine does: in a fresh minimal Debian 12
# (debootstrap --variant=minbase), as an unprivileged user, without /dev/fuse, with only what
# `apt-get build-dep` installs, the suite on; twice, in two folders, which must give the same .deb
# bytes. Then lintian over the .changes and the .dsc, the package's Depends and Recommends, and
# the autopkgtest of debian/tests against the installed package. Every test must pass or skip
# with its reason (the build log lists them). Needs root and Debian's package mirror, taken from
# apt's own sources. Not run by CI: it downloads a whole system.
# Usage: scripts/package-buildd.sh [OUT-FOLDER]   (the logs, the source and the .debs go there)
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "needs root (debootstrap, chroot)" >&2; exit 1; }
scripts/setup.sh debootstrap lintian
out=$(realpath -m "${1:-$(mktemp -d)}")
mkdir -p "$out"
jobs=${VOSTREL_JOBS:-6}
scripts/package.sh --source >"$out/source.log" 2>&1
cp build/package/vostrel_* "$out/"
dsc=$(cd "$out" && echo vostrel_*.dsc)
source scripts/debian-root.sh

step() { echo "== $*"; }
step "debootstrap --variant=minbase bookworm"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$out/debootstrap.log" 2>&1
# debootstrap's own /dev holds the usual nodes and no FUSE device; terminals and shared memory
# are the system's own, as on a build machine.
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts" && mounted+=("$root/dev/pts")
ln -sf pts/ptmx "$root/dev/ptmx"
mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm" && mounted+=("$root/dev/shm")
cp /etc/resolv.conf "$root/etc/resolv.conf"
in_root sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends dpkg-dev' \
    >"$out/base.log" 2>&1
in_root useradd -m -s /bin/bash builder
as_builder() { in_root su builder -c "$*"; }

sums=()
for place in one second/place; do
    step "$place: apt-get build-dep ./, then dpkg-buildpackage -us -uc -b as builder"
    dir=/home/builder/$place
    mkdir -p "$root$dir"
    cp "$out"/vostrel_*.orig.tar.* "$out"/vostrel_*.debian.tar.* "$out/$dsc" "$root$dir/"
    in_root chown -R builder: /home/builder
    as_builder "cd $dir && dpkg-source -x $dsc src" >/dev/null
    in_root sh -c "cd $dir/src && DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq ./" >"$out/build-dep.log" 2>&1
    start=$SECONDS
    status=0
    as_builder "cd $dir/src && DEB_BUILD_OPTIONS=parallel=$jobs dpkg-buildpackage -us -uc -b" \
        >"$out/build-${place%%/*}.log" 2>&1 || status=$?
    echo "   $((SECONDS - start)) s, status $status"
    grep -E 'tests passed|tests failed out of' "$out/build-${place%%/*}.log" | sed 's/^/   /'
    awk '/^skipped, by reason/ { on = 1; print "   " $0; next } on && /^ +[0-9]+ / { print "   " $0; next } { on = 0 }' \
        "$out/build-${place%%/*}.log"
    ((status == 0)) || { tail -n 30 "$out/build-${place%%/*}.log" >&2; exit 1; }
    deb=$(cd "$root$dir" && echo vostrel_*_*.deb)
    sums+=("$(sha256sum <"$root$dir/$deb" | cut -d' ' -f1)")
    echo "   $deb: ${sums[-1]}"
done
[ "${sums[0]}" = "${sums[1]}" ] || { echo "the two builds differ: ${sums[0]}, ${sums[1]}" >&2; exit 1; }
echo "   the same bytes from both folders"
cp "$root/home/builder/one/"*.deb "$root/home/builder/one/"*.changes "$root/home/builder/one/"*.buildinfo "$out/"

step "lintian --pedantic, the binary .changes and the .dsc"
rc=0
(cd "$out" && lintian --fail-on error,warning --pedantic --info vostrel_*_amd64.changes "$dsc") >"$out/lintian.log" 2>&1 || rc=$?
grep -v '^running with root privileges' "$out/lintian.log" | grep -v '^N:' | sed 's/^/   /' || echo "   no tag"
((rc == 0)) || { echo "lintian found errors or warnings" >&2; exit 1; }

step "Depends and Recommends"
dpkg-deb --field "$out/$deb" Depends Recommends | sed 's/^/   /'
! dpkg-deb --field "$out/$deb" Depends | grep -qw qt6-wayland || { echo "qt6-wayland is a dependency" >&2; exit 1; }
dpkg-deb --field "$out/$deb" Recommends | grep -qw qt6-wayland || { echo "qt6-wayland is not recommended" >&2; exit 1; }

step "autopkgtest debian/tests, against the installed package"
cp "$out/$deb" "$root/tmp/"
tests=$(sed -n 's/^Tests: //p' "$root/home/builder/one/src/debian/tests/control")
needs=$(sed -n 's/^Depends: //p' "$root/home/builder/one/src/debian/tests/control" | tr -d ',' | sed 's/@\|\bvostrel\b//g')
in_root sh -c "DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends /tmp/$deb $needs" \
    >"$out/test-install.log" 2>&1
for test in $tests; do
    as_builder "cd /home/builder/one/src && debian/tests/$test" >"$out/autopkgtest-$test.log" 2>&1 ||
        { cat "$out/autopkgtest-$test.log" >&2; echo "$test failed" >&2; exit 1; }
    echo "   $test: $(tail -n 1 "$out/autopkgtest-$test.log")"
done
echo "package-buildd: passed; logs in $out"
