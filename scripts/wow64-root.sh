#!/usr/bin/env bash
# Makes, once, the root that holds the Wine able to run PE32 programs on this machine, and
# prints its folder.
#
#   wow64-root.sh            the root, made first when it is missing or holds something else
#
# Bookworm's Wine 8 runs 64-bit programs only; Debian unstable's wine64 (10.0) runs PE32 code in
# its new WoW64 mode, inside the 64-bit process, with no 32-bit Linux library. That Wine lives
# in a Debian unstable root made by mmdebstrap in the project's build/wow64-root
# (QUANDOR_WOW64_ROOT names another folder); scripts/wine-run.sh enters it with bubblewrap.
# The root's .quandor-stamp records what it was made from; when that differs from what this
# script would make, the root is made again. Making it needs root and the package server.
set -euo pipefail

project=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
root=${QUANDOR_WOW64_ROOT:-$project/build/wow64-root}

# What the root holds: the Wine, and the fonts that its prefixes put in place of Windows' own
# (scripts/wine-run.sh). The package server reached from here serves a fixed snapshot of the
# unstable suite whose release file has expired, hence the validity option.
readonly SUITE=sid
readonly PACKAGES=wine64,fonts-inconsolata,fonts-stix
readonly APT_OPTION='Acquire::Check-Valid-Until "false"'
stamp="mmdebstrap --variant=apt --include=$PACKAGES --aptopt='$APT_OPTION' $SUITE"

die() {
    echo "wow64-root: $*" >&2
    exit 125
}

current() {
    [[ -f $root/.quandor-stamp && $(head -n1 "$root/.quandor-stamp") == "$stamp" ]]
}

# A folder with something mounted below it must never be removed.
has_mounts_below() {
    local path=$1 mount_point
    while read -r _ _ _ _ mount_point _; do
        [[ $mount_point == "$path" || $mount_point == "$path"/* ]] && return 0
    done </proc/self/mountinfo
    return 1
}

remove_folder() {
    [[ -e $1 ]] || return 0
    has_mounts_below "$1" && die "$1 has something mounted below it; not removed"
    rm -rf "$1"
}

make_root() {
    [[ $(id -u) -eq 0 ]] || die "making the Wine root in $root needs root (mmdebstrap)"
    command -v mmdebstrap >/dev/null && command -v bwrap >/dev/null ||
        die "mmdebstrap and bwrap are missing; run scripts/install-tools.sh"
    local fresh=$root.new log=$root.log
    remove_folder "$fresh"
    echo "wow64-root: making $root ($stamp), about a minute" >&2
    if ! mmdebstrap --variant=apt --include="$PACKAGES" --aptopt="$APT_OPTION" "$SUITE" \
        "$fresh" >"$log" 2>&1; then
        remove_folder "$fresh"
        die "mmdebstrap could not make the Wine root (no package server?): $(tail -n1 "$log")"
    fi
    local version
    version=$(chroot "$fresh" dpkg-query -W -f='${Version}' wine64 2>/dev/null || echo unknown)
    printf '%s\nwine64 %s\n' "$stamp" "$version" >"$fresh/.quandor-stamp"
    remove_folder "$root"
    mv "$fresh" "$root"
}

mkdir -p "$(dirname "$root")"
if ! current; then
    # One maker at a time; the others wait and then find it made.
    exec 7>"$root.lock"
    flock 7
    current || make_root
    exec 7>&-
fi
echo "$root"
