#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, skipping those already there.
# Usage: scripts/setup.sh [extra-package...]
set -euo pipefail
source "$(dirname "$0")/lib/packages.sh"

# dpkg-dev gives the release preset its hardening flags; librsvg2-bin draws our pictures into PNG
# at build time; xdotool and x11-utils drive and watch the real window in the tests on X11,
# dbus-daemon gives it a session bus there; qt6-wayland is the toolkit's Wayland platform, and
# sway, wtype and jq run, drive and watch the real window in the tests on Wayland.
install_missing g++ cmake ninja-build pkg-config dpkg-dev qt6-base-dev qt6-qpa-plugins qt6-wayland libgl-dev librsvg2-bin \
  libgtest-dev fonts-dejavu-core fontconfig xvfb xauth openbox xdotool x11-utils dbus-daemon sway wtype jq bindfs fuse3 \
  libfuse3-dev mergerfs unionfs-fuse fuse-overlayfs "$@"
