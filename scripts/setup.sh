#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, skipping those already there.
# Usage: scripts/setup.sh [extra-package...]
set -euo pipefail

# dpkg-dev gives the release preset its hardening flags; librsvg2-bin draws our pictures into PNG
# at build time; xdotool and x11-utils drive and watch the real window in the tests on X11,
# dbus-daemon gives it a session bus there; qt6-wayland is the toolkit's Wayland platform, and
# sway, wtype and jq run, drive and watch the real window in the tests on Wayland.
packages=(g++ cmake ninja-build pkg-config dpkg-dev qt6-base-dev qt6-qpa-plugins qt6-wayland libgl-dev librsvg2-bin libgtest-dev
          fonts-dejavu-core fontconfig xvfb xauth openbox xdotool x11-utils dbus-daemon sway wtype jq bindfs fuse3
          libfuse3-dev mergerfs unionfs-fuse fuse-overlayfs "$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
((${#missing[@]})) || exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
