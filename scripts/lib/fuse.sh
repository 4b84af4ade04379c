# Sourced by the fixtures that mount FUSE servers for the Windows suites (tests/win32/*.sh), once
# they have defined fail.

mounted() { findmnt -rn -M "$1" >/dev/null 2>&1; }

# Why this machine cannot mount the tests' FUSE servers; nothing when it can.
why_no_fuse() {
  if [ ! -c /dev/fuse ] || [ ! -r /dev/fuse ] || [ ! -w /dev/fuse ]; then
    echo "no usable FUSE device /dev/fuse"
  elif [ "$(id -u)" != 0 ]; then
    echo "FUSE servers for the tests are mounted as root"
  fi
}

# Starts the server (the words after NOTE) in a session of its own, its output in DIR/NAME.log and
# its process id and NOTE in DIR/NAME.pid, and waits until it has mounted AT; fails with what it
# said when it ends first or takes more than five seconds.
serve_at() {
  local dir=$1 name=$2 at=$3 note=$4
  shift 4
  setsid "$@" </dev/null >"$dir/$name.log" 2>&1 &
  echo "$! $note" >"$dir/$name.pid"
  for _ in $(seq 100); do
    mounted "$at" && { echo "served $name: $*"; return 0; }
    kill -0 "$!" 2>/dev/null || break
    sleep 0.05
  done
  fail "$1 did not mount $at: $(cat "$dir/$name.log")"
}
