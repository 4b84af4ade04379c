#!/usr/bin/env bash
# Builds the Debian package from debian/ with dpkg-buildpackage, as a distribution builds it, into
# build/package/: vostrel_<version>_<architecture>.deb and its debug symbols. The tree is copied to
# build/package/vostrel-<version>/ first, so the build leaves the checkout as it was. The suite
# is left out (DEB_BUILD_OPTIONS=nocheck) unless DEB_BUILD_OPTIONS is set. The same sources give
# the same bytes wherever they are built: the time is debian/changelog's, the build folder is
# mapped away by Debian's flags. dpkg-buildpackage's output goes to build/package/build.log.
# With --source it builds the source package instead: the upstream tarball of HEAD (without
# debian/) and the .dsc beside it.
# Usage: scripts/package.sh [--source]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh dpkg-dev debhelper file xz-utils
version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}
out=build/package
rm -rf "$out"
mkdir -p "$out/vostrel-$upstream"
if [ "${1:-}" = --source ]; then
    git archive --format=tar --prefix="vostrel-$upstream/" HEAD -- . ':(exclude)debian' |
        xz -9 >"$out/vostrel_$upstream.orig.tar.xz"
    tar -xf "$out/vostrel_$upstream.orig.tar.xz" -C "$out"
    git archive --format=tar HEAD debian | tar -x -C "$out/vostrel-$upstream"
    (cd "$out/vostrel-$upstream" && dpkg-buildpackage -us -uc -S) >"$out/build.log" 2>&1 ||
        { tail -n 40 "$out/build.log" >&2; exit 1; }
else
    git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
        [ -e "$file" ] && cp --parents -P -t "$out/vostrel-$upstream" "$file"
    done
    if [ -z "${DEB_BUILD_OPTIONS+set}" ]; then export DEB_BUILD_OPTIONS=nocheck DEB_BUILD_PROFILES=nocheck; fi
    (cd "$out/vostrel-$upstream" && dpkg-buildpackage -us -uc -b) >"$out/build.log" 2>&1 ||
        { tail -n 40 "$out/build.log" >&2; exit 1; }
fi
ls "$out"/vostrel_*
