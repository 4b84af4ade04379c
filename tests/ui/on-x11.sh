#!/usr/bin/env bash
# Runs a test program on the X11 platform, on a virtual display of its own; exit 77 (a skip)
# where there is no Xvfb.
# Usage: on-x11.sh PROGRAM [ARGUMENT...]
set -euo pipefail
if ! command -v xvfb-run >/dev/null; then
  echo "skipped: no xvfb-run (package xvfb) to give the X11 platform a display"
  exit 77
fi
QT_QPA_PLATFORM=xcb exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
