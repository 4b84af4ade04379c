# Sourced by scripts/setup.sh and scripts/setup-win32.sh.

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

# Installs the Debian packages named that are not there yet, as root or through sudo. A package
# of another architecture (name:arch) adds that architecture first. Other installs may run at the
# same time, so apt waits for the lock; a failed run is tried again, three times in all.
install_missing() {
  local missing=() package sudo=() apt attempt
  for package in "$@"; do installed "$package" || missing+=("$package"); done
  ((${#missing[@]})) || return 0

  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  for package in "${missing[@]}"; do
    [[ $package == *:* ]] || continue
    dpkg --print-foreign-architectures | grep -qx "${package#*:}" || "${sudo[@]}" dpkg --add-architecture "${package#*:}"
  done
  apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
  echo "Installing: ${missing[*]}"
  for attempt in 1 2 3; do
    "${apt[@]}" update -qq && "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" && return 0
    echo "apt-get failed (attempt $attempt); retrying" >&2
    sleep 10
  done
  return 1
}
