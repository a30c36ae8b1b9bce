#!/usr/bin/env bash
# Runs a Windows program of a build folder, PE32 or x86-64, under the WoW64 Wine of the root
# that scripts/wow64-root.sh makes: the release program's runner and the win32 preset's
# cross-compiling emulator for CTest. "wine32-run.sh --help" tells what it takes.
#
# Each Wine process starts in a bubblewrap sandbox of its own: the root's /usr and /etc
# read-only on an empty root, the machine's /dev, /proc and /tmp (the X and wineserver sockets
# live there), and the project, STATE and the program's folder as they are. The mounts belong to
# the sandbox and end with it; nothing is mounted on the machine itself. The session, its display
# and its throwaway prefix are described in wine-session.sh.
set -euo pipefail

readonly WOW64_LOADER=/usr/lib/x86_64-linux-gnu/wine/wine
readonly WOW64_SERVER=/usr/lib/x86_64-linux-gnu/wine/wineserver

scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
project=$(dirname "$scripts")
root=""

runner_name=wine32-run
# This Wine looks a face's links up by its full name: the panel's heavy Inconsolata is "Inconsolata
# Bold"; the message boxes' face is Wine's own Tahoma, whose links this Wine also gives every face.
linked_faces=("Inconsolata Bold" Tahoma)
wine_check() {
    command -v bwrap >/dev/null || die "bwrap is missing (package bubblewrap)"
    root=$(bash "$scripts/wow64-root.sh") || exit 125
    [[ -x $root$WOW64_LOADER ]] || die "$root has no $WOW64_LOADER"
}

# The folders the programs see at their own paths, each once.
shared_folders() {
    local folders=("$project" "$state") folder
    if [[ $action != --* ]]; then
        folder=$(dirname "$action")
        [[ -d $folder ]] && folders+=("$(cd "$folder" && pwd)")
    fi
    printf '%s\n' "${folders[@]}" | sort -u
}

in_root() {
    local binds=() folder
    while IFS= read -r folder; do
        binds+=(--bind "$folder" "$folder")
    done < <(shared_folders)
    mkdir -p "$state/home"
    bwrap --tmpfs / \
        --ro-bind "$root/usr" /usr --ro-bind "$root/etc" /etc --ro-bind "$root/var" /var \
        --symlink usr/bin /bin --symlink usr/sbin /sbin \
        --symlink usr/lib /lib --symlink usr/lib64 /lib64 \
        --dev /dev --proc /proc --bind /tmp /tmp "${binds[@]}" \
        --setenv HOME "$state/home" --die-with-parent "$@"
}
run_wine() { in_root "$WOW64_LOADER" "$@"; }
run_wineserver() { in_root "$WOW64_SERVER" "$@"; }
# Wine 10 in WoW64 mode now and then crashes in its own teardown of a PE32 program's threads,
# after the program has ended: the loader dies with SIGSEGV (status 139) although Windows has
# recorded the exit code. start.exe waits for the program and ends with that recorded code.
run_program() {
    local program=$1
    shift
    if [[ -f $program ]]; then
        run_wine start /wait /b /unix "$program" "$@"
    else
        run_wine "$program" "$@"
    fi
}

source "$scripts/wine-session.sh"
