# Sourced by the scripts that drive the real vostrel.exe under Wine (inside scripts/with-wine.sh)
# and by the Windows benchmarks. Set wine_script (the name the script's lines begin with) before
# sourcing; key_delay and key_settle, the milliseconds between keys and the seconds after them,
# may be set too.

# Makes the prefix WINEPREFIX names, on the display DISPLAY names, as every run here has it; the
# boot's output goes to LOG.
boot_prefix() {
  local log=$1
  timeout 180 wineboot --init >"$log" 2>&1 || { echo "wineboot failed:" >&2; cat "$log" >&2; exit 1; }
  # Without a window manager, focus reaches a Wine window only when Wine manages none of them.
  timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  timeout 60 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  timeout 60 wineserver -w
  if compgen -G '/usr/share/wine/fonts/*.ttf' >/dev/null; then
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  fi
}

step() { echo "$wine_script: $*"; }
fail() {
  echo "$wine_script FAILED: $*" >&2
  exit 1
}

# A path of this machine as the program sees it, through Wine's drive Z:; a path that names its
# drive already keeps it.
winpath() {
  case $1 in /*) set -- "Z:$1" ;; esac
  echo "$1" | tr / '\\'
}

keys() {
  xdotool key --delay "${key_delay:-150}" "$@"
  sleep "${key_settle:-0.5}"
}

# Windows are found by their exact title (an extended regular expression), on screen.
window_count() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }
wait_window() {
  timeout "${2:-20}" xdotool search --sync --onlyvisible --name "^$1\$" >/dev/null 2>&1 || fail "no window \"$1\""
}
# Until the command succeeds, for at most the seconds given, looking ten times a second.
within() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}
shown() { [ "$(window_count "$1")" != 0 ]; }
gone() { [ "$(window_count "$1")" = 0 ]; }
wait_gone() { within 10 gone "$1" || fail "window \"$1\" stayed open"; }

# Presses the keys of a menu command until the window it opens is there, at most TRIES times: a
# key pressed before the menu has opened is lost, and a slow machine may need another try. With
# one try, a window that does not open means the keys did not reach the program.
opens() {
  local tries=$1 window=$2
  shift 2
  for ((try = 1; try <= tries; try++)); do
    keys "$@"
    within 5 shown "$window" && { sleep "${key_settle:-0.5}"; return 0; }
    ((try == tries)) || keys Escape Escape
  done
  if ((tries == 1)); then
    fail "\"$*\" did not open \"$window\" at its first press: the window had no keyboard focus"
  fi
  fail "\"$*\" opened no window \"$window\""
}

# Presses the keys of a menu command that opens the file dialog, types PATH into its name box (a
# path of this machine goes through winpath) and accepts it. xdotool types a character the keymap
# lacks by lending it a spare key for a moment, which a loaded Wine may look up after the key is
# gone: where the script set list_reader, such a name is read back from the box and typed again,
# at most three times.
answer_dialog() {
  local path=$1 text try seen
  shift
  opens 3 Open "$@"
  text=$(winpath "$path")
  for try in 1 2 3; do
    xdotool type --delay 20 "$text"
    if [ -z "${list_reader:-}" ] || LC_ALL=C grep -q '^[ -~]*$' <<<"$text"; then break; fi
    seen=$(timeout 60 wine "$list_reader" typed | tr -d '\r')
    [ "$seen" = "$text" ] && break
    ((try < 3)) || fail "the name box never read \"$text\""
    echo "$wine_script: the name box read \"$seen\", not \"$text\"; typing it again"
    keys End shift+Home BackSpace
  done
  keys Return
}

# The whole screen into SHOTS/NAME.png, where the script was given a folder for its shots.
shoot() { [ -z "${shots:-}" ] || import -window root "$shots/$1.png"; }

# Starts BUILD/ui/vostrel.exe for at most SECONDS, through any wine command given after them
# ("start /max"), sets program to its process and waits for its main window.
start_program() {
  local build=$1 seconds=$2
  shift 2
  (cd "$build/ui" && timeout "$seconds" wine "$@" vostrel.exe) &
  program=$!
  wait_window Vostrel 60
  sleep 1
}

# A pulled-down menu is one more visible window of the program's, without a title.
program_windows() { xdotool search --onlyvisible --classname vostrel.exe 2>/dev/null | wc -l; }
# Presses the keys that pull a menu down (alt+f) until it is down, at most three times; false
# when it never came.
pull_menu() {
  for _ in 1 2 3; do
    keys "$@"
    [ "$(program_windows)" -ge 2 ] && return 0
    keys Escape Escape
  done
  return 1
}

ended() { ! kill -0 "$1" 2>/dev/null; }
# File > Exit, pressed at most TRIES times, and the program PID must end well.
exit_program() {
  local pid=$1 tries=$2
  for ((try = 1; try <= tries; try++)); do
    keys alt+f x
    within 5 ended "$pid" && break
    ((try == tries)) || keys Escape Escape
  done
  ended "$pid" || fail "the program did not end on Exit"
  wait "$pid" || fail "the program ended with an error"
}
