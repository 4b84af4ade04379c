#!/usr/bin/env bash
# Runs a command inside a fresh 32-bit Wine prefix with its own virtual display, then ends the
# prefix's processes and the display. Usage: scripts/with-wine.sh COMMAND [ARG...]
# The command sees WINEPREFIX, WINEARCH, DISPLAY and VOSTREL_WINE_TMP (a scratch folder that
# is removed afterwards). Every wine call made here is bounded by timeout.
set -euo pipefail

session=$(mktemp -d "${TMPDIR:-/tmp}/vostrel-wine.XXXXXX")
export WINEPREFIX=$session/prefix WINEARCH=win32 WINEDEBUG=-all VOSTREL_WINE_TMP=$session
# No Mono or Gecko installers: nothing here needs them, and their questions would block.
export WINEDLLOVERRIDES="mscoree,mshtml="
xvfb_pid=

finish() {
  local rc=$?
  if [ -d "$WINEPREFIX" ]; then
    timeout 30 wineserver -k 2>/dev/null || true
    timeout 30 wineserver -w 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$session"
  exit "$rc"
}
trap finish EXIT
trap 'exit 130' INT TERM

# The display comes first: a prefix booted without one cannot open windows later.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$session/display" >"$session/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$session/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start:" >&2; cat "$session/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
[ -s "$session/display" ] || { echo "Xvfb gave no display number" >&2; exit 1; }
export DISPLAY=:$(tr -d '[:space:]' <"$session/display")

wine_script=with-wine
source "$(dirname "$0")/lib/wine.sh"
boot_prefix "$session/boot.log"

"$@"
