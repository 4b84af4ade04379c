#!/usr/bin/env bash
# The real vostrel.exe started at 120, 144 and 192 DPI, the scale a user sets in the Control
# Panel (LogPixels), after a start at 96, each time listing an archive: the window's client
# area, each control's place and size and the list's row height, read through the system, are
# those at 96 DPI times the scale (to the pixel, as rounding leaves them), and every control lies
# inside the client area. The scale is set in a prefix of the run's own, so no other case starts
# at it.
# Runs inside scripts/with-wine.sh. Usage: tests/win32/dpi-run.sh BUILD_DIR [SHOTS_DIR]
set -euo pipefail
build=$1
shots=${2:-}

wine_script="win32 dpi"
source "$(dirname "$0")/../../scripts/lib/wine.sh"

export WINEPREFIX=$VOSTREL_WINE_TMP/dpi-prefix
trap 'timeout 30 wineserver -k 2>/dev/null || true; timeout 30 wineserver -w 2>/dev/null || true' EXIT
step "a prefix of its own"
boot_prefix "$VOSTREL_WINE_TMP/dpi-boot.log"

geometry=$VOSTREL_WINE_TMP/dpi-geometry
mkdir -p "$geometry"
python3 -B - "$geometry/sample.pak" "$(dirname "$0")/../../fuzz" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from make_seeds import archive
open(sys.argv[1], "wb").write(archive([(b"maps/start.bsp", b"first"), (b"progs/player.mdl", b"second"),
                                       (b"gfx/palette.lmp", b"third")]))
PY
for dpi in 96 120 144 192; do
  step "started at $dpi DPI"
  # Wine 8 reads the user's value (the machine's, under Hardware Profiles, only without it) as
  # each program starts.
  timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
  start_program "$build" 120
  answer_dialog "$geometry/sample.pak" alt+f o
  wait_gone Open
  sleep 1
  rows=$(timeout 60 wine "$build/tests/win32/list_reader.exe" | tr -d '\r')
  [ "$rows" = $'  maps/start.bsp\n  progs/player.mdl\n  gfx/palette.lmp' ] || fail "at $dpi DPI the rows were: $rows"
  timeout 60 wine "$build/tests/win32/list_reader.exe" geometry | tr -d '\r' >"$geometry/$dpi"
  shoot "window-$dpi"
  pull_menu alt+f || fail "the File menu did not open at $dpi DPI"
  shoot "file-menu-$dpi"
  keys Escape Escape
  exit_program "$program" 3
done

python3 -B - "$geometry" <<'PY' || fail "the window is not laid out at the scale"
import pathlib, sys
folder = pathlib.Path(sys.argv[1])

def read(dpi):
    shown = {}
    for line in (folder / str(dpi)).read_text().splitlines():
        name, *figures = line.split()
        shown[name] = [int(f) for f in figures]
    return shown

def described(shown):
    return ", ".join(name + " " + " ".join(map(str, figures)) for name, figures in shown.items())

base = read(96)
print(f"win32 dpi: at 96 DPI: {described(base)}")
wrong = []
for dpi in (120, 144, 192):
    shown = read(dpi)
    if shown.keys() != base.keys():
        wrong.append(f"{dpi} DPI: the window holds {sorted(shown)}, at 96 {sorted(base)}")
        continue
    for name, figures in base.items():
        # An edge is scaled and then rounded, so a size may be a pixel off either way.
        if any(abs(got - was * dpi / 96) > 1 for got, was in zip(shown[name], figures)):
            wrong.append(f"{dpi} DPI: {name} is {shown[name]}, at 96 {figures}")
    width, height = shown["TForm"][2:]
    for name, (left, top, w, h) in ((n, f) for n, f in shown.items() if n not in ("TForm", "rows")):
        if left < 0 or top < 0 or left + w > width or top + h > height:
            wrong.append(f"{dpi} DPI: {name} at {left},{top} {w}x{h} runs out of the client area {width}x{height}")
    print(f"win32 dpi: at {dpi} DPI: {described(shown)}")
for line in wrong:
    print(line, file=sys.stderr)
sys.exit(1 if wrong else 0)
PY
echo "win32 dpi: 1 passed, 0 failed"
