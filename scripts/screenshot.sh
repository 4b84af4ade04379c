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
mkdir "$work/mymod"
scripts/sample-pak.py "$work/mymod/pak0.pak"

cat >"$work/inner.sh" <<'EOS'
#!/usr/bin/env bash
set -euo pipefail
program=$1 archive=$2 out=$3
# Qt's file dialog writes its settings under HOME: a throw-away one.
export HOME=$(dirname "$(dirname "$archive")") XDG_RUNTIME_DIR=$(dirname "$(dirname "$archive")")
QT_SCALE_FACTOR=2 "$program" & app=$!
trap 'kill "$app" 2>/dev/null || true' EXIT
win=$(xdotool search --sync --limit 1 --onlyvisible --pid "$app" --name '^Vostrel$')
xdotool windowfocus --sync "$win"
xdotool key --delay 150 alt+f o
sleep 1
xdotool type --delay 20 "$archive"
xdotool key Return
sleep 1
xdotool windowfocus --sync "$win"
xdotool key --delay 150 Down Down Down
sleep 0.5
import -window "$win" "$out"
EOS
chmod +x "$work/inner.sh"
timeout 60 xvfb-run -a -s '-screen 0 1024x768x24' "$work/inner.sh" "$PWD/build/release/ui/vostrel" "$work/mymod/pak0.pak" "$out"
echo "saved $out"
