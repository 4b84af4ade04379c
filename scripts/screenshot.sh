#!/usr/bin/env bash
# Takes the metainfo's screenshot from the real window: the sample archive opened through
# File > Open Pak File and one name selected, at twice the normal scale.
# Usage: scripts/screenshot.sh [OUT.png]   (default doc/screenshot.png)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-doc/screenshot.png}")
scripts/setup.sh python3 xdotool imagemagick
cmake --preset release >/dev/null
cmake --build --preset release --target vostrel >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/mymod" "$work/fb"
scripts/sample-pak.py "$work/mymod/pak0.pak"
# Qt's file dialog writes its settings under HOME: a throw-away one.
HOME=$work XDG_RUNTIME_DIR=$work QT_SCALE_FACTOR=2 timeout 60 \
    xvfb-run -a -s "-screen 0 1024x768x24 -nocursor -fbdir $work/fb" \
    scripts/show-archive.sh "$PWD/build/release/ui/vostrel" "$work/mymod/pak0.pak" "$work/fb" "$work/screen.xwd"
# The window on the empty screen, without the screen around it.
convert "xwd:$work/screen.xwd" -trim +repage "$out"
echo "saved $out"
