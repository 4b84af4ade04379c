# Sourced by the scripts that work in a fresh minimal Debian 12 (debootstrap --variant=minbase):
# sets mirror (Debian's, from apt's own sources), root (an empty folder for the system) and
# mounted (what the caller mounts inside it, last first to go), and removes it all on exit.
# in_root runs a command in the system with a clean environment; its HOME is root_home when the
# caller set that (default /root).
mirror=$(apt-get indextargets --format '$(CODENAME) $(REPO_URI)' | awk '$1 == "bookworm" { print $2; exit }')
[ -n "$mirror" ] || { echo "apt's sources name no bookworm mirror" >&2; exit 1; }

root=$(mktemp -d)
chmod 755 "$root"
mounted=()
cleanup() {
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[i]}" || umount -l "${mounted[i]}"; done
    # Never remove the tree while something is still mounted inside it.
    if ! grep -q " $root/" /proc/mounts; then rm -rf --one-file-system "$root"; fi
}
trap cleanup EXIT
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="${root_home:-/root}" LANG=C.UTF-8 "$@"; }
