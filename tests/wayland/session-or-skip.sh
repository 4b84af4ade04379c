# Sourced by the cases that may run on the tests' Wayland session: with SESSION set to the
# session's folder (empty on X11), a session that could not start skips the case with its reason
# (CTest's skip status 77); so does a case that needs a program that is not installed.
needs() {
  local program
  for program in "$@"; do
    command -v "$program" >/dev/null 2>&1 || { echo "skipped: $program is not installed"; exit 77; }
  done
}
if [ -n "${session:-}" ] && [ -e "$session/unavailable" ]; then
  echo "skipped: $(cat "$session/unavailable")"
  exit 77
fi
