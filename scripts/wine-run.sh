#!/usr/bin/env bash
# Runs a Windows program of a build folder under Wine, in a session of its own: an Xvfb display
# (unless DISPLAY is given), a wineserver and a throwaway prefix STATE/prefix.
#
#   wine-run.sh [--twin] [--dir STATE] PROGRAM [ARGS...]   run PROGRAM, exit with its exit code
#   wine-run.sh [--twin] --dir STATE --start               open a session and print its display
#   wine-run.sh [--twin] --dir STATE --stop                end its programs, close the session
#
# Without --twin the Wine is the WoW64 Wine of the root that scripts/wow64-root.sh makes, which
# runs PE32 and x86-64 programs: the release program's. With --twin it is bookworm's wine64,
# which runs the x86-64 twin only. STATE defaults to the folder "wine" of the build folder (the
# one holding CMakeCache.txt) that holds PROGRAM.
#
# Who opens a session closes it. The tests' fixtures open one with --start, run their programs
# in it, several at once, and close it with --stop. A program run while no session is open opens
# one for itself and closes it when it ends; such runs of one STATE take turns. Nothing of Wine
# is written outside STATE, and the only processes ever stopped are the session's own Xvfb (by
# its pid) and the wineserver of its prefix.
#
# QUANDOR_WINE_MANAGED=1 leaves the windows to the display's window manager, for playing on a
# desktop; the tests' displays have none, so by default Wine manages its windows itself.
set -euo pipefail

scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
project=$(dirname "$scripts")

die() {
    echo "wine-run: $*" >&2
    exit 125
}
usage() {
    sed -n 's/^#   //p' "${BASH_SOURCE[0]}" | head -n3
    exit "$1"
}

twin=0 state=""
while [[ $# -gt 0 ]]; do
    case $1 in
    --twin) twin=1 ;;
    --dir) [[ $# -ge 2 ]] || die "--dir needs a folder"; state=$2; shift ;;
    --help) usage 0 ;;
    *) break ;;
    esac
    shift
done
[[ $# -ge 1 && ($1 != --* || $1 =~ ^--(start|stop)$) ]] || usage 125 >&2
action=$1
shift

if [[ -z $state ]]; then
    [[ $action != --* ]] || die "$action needs --dir"
    dir=$(dirname "$action")
    [[ -d $dir ]] && dir=$(cd "$dir" && pwd) || dir=/
    while [[ $dir != / && ! -f $dir/CMakeCache.txt ]]; do
        dir=$(dirname "$dir")
    done
    [[ -f $dir/CMakeCache.txt ]] || die "$action is not inside a build folder; pass --dir"
    state=$dir/wine
fi
mkdir -p "$state"
state=$(cd "$state" && pwd)
export WINEPREFIX=$state/prefix WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# The two Wines. Each looks a face's links up by another name (see prefix_settings): bookworm's
# by the family, DejaVu Sans standing in for the message boxes' Tahoma, which it lacks; the
# WoW64 one by the full name, "Inconsolata Bold" for the panel, and it has a Tahoma of its own.
if [[ $twin == 1 ]]; then
    [[ -x /usr/lib/wine/wine64 ]] || die "/usr/lib/wine/wine64 is missing (package wine64)"
    linked_faces=(Inconsolata "DejaVu Sans")
    wine() { /usr/lib/wine/wine64 "$@"; }
    wineserver() { /usr/lib/wine/wineserver64 "$@"; }
    program() { wine "$@"; }
else
    command -v bwrap >/dev/null || die "bwrap is missing (package bubblewrap)"
    root=$(bash "$scripts/wow64-root.sh") || exit 125
    linked_faces=("Inconsolata Bold" Tahoma)
    # Each Wine process runs in a bubblewrap sandbox of its own: the root's /usr, /etc and /var
    # read-only on an empty root, the machine's /dev, /proc and /tmp (the X and wineserver
    # sockets live there), and the project, STATE and the program's folder as they are. The
    # mounts belong to the sandbox and end with it; nothing is mounted on the machine itself.
    in_root() {
        local binds=() folder folders=("$project" "$state")
        [[ $action == --* || ! -d $(dirname "$action") ]] ||
            folders+=("$(cd "$(dirname "$action")" && pwd)")
        while IFS= read -r folder; do
            binds+=(--bind "$folder" "$folder")
        done < <(printf '%s\n' "${folders[@]}" | sort -u)
        mkdir -p "$state/home"
        bwrap --tmpfs / \
            --ro-bind "$root/usr" /usr --ro-bind "$root/etc" /etc --ro-bind "$root/var" /var \
            --symlink usr/bin /bin --symlink usr/sbin /sbin \
            --symlink usr/lib /lib --symlink usr/lib64 /lib64 \
            --dev /dev --proc /proc --bind /tmp /tmp "${binds[@]}" \
            --setenv HOME "$state/home" --die-with-parent "$@"
    }
    wine() { in_root /usr/lib/x86_64-linux-gnu/wine/wine "$@"; }
    wineserver() { in_root /usr/lib/x86_64-linux-gnu/wine/wineserver "$@"; }
    # This Wine now and then crashes in its own teardown of a PE32 program's threads, after the
    # program has ended: the loader dies with SIGSEGV (status 139) although Windows has recorded
    # the exit code. start.exe waits for the program and ends with that recorded code.
    program() {
        if [[ -f $1 ]]; then wine start /wait /b /unix "$@"; else wine "$@"; fi
    }
fi

# Descriptor 8 holds the session's lock. Nothing started here inherits it, or a wineserver or
# an Xvfb would hold it for as long as it lives.
exec 8>"$state/session.lock"
unlocked() { "$@" 8>&-; }

# The session file holds its display, then the pid of its own Xvfb (none on a given display).
xvfb_runs() { [[ -n $1 && $(cat "/proc/$1/comm" 2>/dev/null) == Xvfb ]]; }

# The display of the open session, if one is open.
open_display() {
    local pid
    [[ -f $state/session ]] || return 1
    pid=$(sed -n 2p "$state/session")
    [[ -z $pid ]] || xvfb_runs "$pid" || return 1
    sed -n 1p "$state/session"
}

open_session() {
    local pid="" display=${DISPLAY-}
    close_session
    if [[ -z $display ]]; then
        # Xvfb takes the first free display; one started at the same moment elsewhere may take
        # it from under it, so a few tries. exec, so that the pid is Xvfb's own.
        for _ in 1 2 3; do
            unlocked exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
                3>"$state/display" </dev/null >>"$state/xvfb.log" 2>&1 &
            pid=$!
            for _ in $(seq 100); do
                [[ ! -s $state/display ]] && kill -0 "$pid" 2>/dev/null || break
                sleep 0.1
            done
            [[ -s $state/display ]] && break
            kill "$pid" 2>/dev/null || true
        done
        [[ -s $state/display ]] || die "Xvfb gave no display (see $state/xvfb.log)"
        display=:$(head -n1 "$state/display" | tr -dc 0-9)
    fi
    printf '%s\n%s\n' "$display" "$pid" >"$state/session"
    export DISPLAY=$display
    [[ $(cat "$WINEPREFIX/.quandor-ready" 2>/dev/null) == "$(prefix_stamp)" ]] || make_prefix
    # Kept up between programs, so that each does not pay for Wine's own start-up.
    unlocked wineserver -p </dev/null >/dev/null 2>&1 || true
}

close_session() {
    local pid
    unlocked wineserver -k 2>/dev/null || true
    unlocked wineserver -w 2>/dev/null || true
    pid=$(sed -n 2p "$state/session" 2>/dev/null) || true
    if xvfb_runs "$pid"; then
        kill "$pid"
        for _ in $(seq 50); do
            [[ -d /proc/$pid ]] || break
            sleep 0.1
        done
    fi
    rm -f "$state/session" "$state/display"
}

# Changing what make_prefix does changes this, so that older prefixes are made again.
prefix_stamp() { echo "6 managed=${QUANDOR_WINE_MANAGED:-0} twin=$twin"; }

# Fonts of a Windows desktop that Wine lacks, from Debian's free ones (on the machine through
# scripts/install-tools.sh, in the WoW64 root through scripts/wow64-root.sh). The panel's
# "Consolas" becomes Inconsolata, narrow and monospaced like it. Fonts linked to the faces that
# draw the panel and the message boxes hold what those faces lack:
# - the fraktur letters of cheat mode, surrogate pairs that both Wines look up one UTF-16 unit at
#   a time: a font made from STIX Math by scripts/fraktur-font.py, into the prefix's Fonts folder
#   (Wine reads every font there), maps each unit to a letter or to nothing;
# - the rules box's discs and tab key: a STIX math font. Each Debian release has another STIX;
#   Wine passes over a link whose file it lacks.
# A link on a face that its Wine lacks would make that face the linked font itself, so each Wine
# names only faces it has.
readonly FRAKTUR_FILE=quandor-fraktur.ttf
readonly FONT_LINKS=("$FRAKTUR_FILE,Quandor Fraktur" "STIXMath-Regular.otf,STIX Math"
    "STIXTwoMath-Regular.otf,STIX Two Math")

make_prefix() {
    local source log=$state/wineboot.log
    # bookworm's STIX Math, or a later release's
    source=$(ls /usr/share/fonts/opentype/stix-word/STIXMath-Regular.otf \
        /usr/share/fonts/opentype/stix/STIXTwoMath-Regular.otf 2>/dev/null | head -n1) ||
        true
    [[ -n $source ]] || die "no STIX math font for the fraktur font; run scripts/install-tools.sh"
    rm -rf "$WINEPREFIX"
    unlocked wine wineboot -i </dev/null >"$log" 2>&1 || die "wineboot -i failed (see $log)"
    # Debian's python3-fonttools is for Debian's own Python.
    /usr/bin/python3 "$scripts/fraktur-font.py" "$source" \
        "$WINEPREFIX/drive_c/windows/Fonts/$FRAKTUR_FILE" >>"$log" 2>&1 ||
        die "the fraktur font was not made (see $log)"
    prefix_settings >"$state/prefix.reg"
    unlocked wine reg import "$state/prefix.reg" </dev/null >>"$log" 2>&1 ||
        die "the prefix's settings were not taken (see $log)"
    # Its wineserver saves the registry when it ends by itself.
    unlocked wineserver -w 2>/dev/null || true
    prefix_stamp >"$WINEPREFIX/.quandor-ready"
}

# What make_prefix writes into the registry, as a file for "reg import".
prefix_settings() {
    printf 'REGEDIT4\n\n'
    # Windows unknown to a window manager: without one on the display, Wine would otherwise
    # wait two seconds for each window it hides, every closed message box among them.
    [[ ${QUANDOR_WINE_MANAGED:-0} == 1 ]] ||
        printf '[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\n"Managed"="N"\n\n'
    # A crashing program ends instead of waiting for someone to close Wine's crash dialog.
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\n"ShowCrashDialog"=dword:00000000\n\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\n"Consolas"="Inconsolata"\n\n'
    printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]\n'
    # Each face's links as REG_MULTI_SZ: the strings' bytes, each ended by a zero, and a zero.
    local face links
    links=$(printf '%s\0' "${FONT_LINKS[@]}" | od -An -v -tx1 | tr -s ' \n' ',' |
        sed 's/^,//; s/$/00/')
    for face in "${linked_faces[@]}"; do
        printf '"%s"=hex(7):%s\n' "$face" "$links"
    done
}

case $action in
--start)
    flock 8
    open_display >/dev/null || open_session >/dev/null
    open_display
    ;;
--stop)
    flock 8
    close_session
    ;;
*)
    # In an open session the program runs beside the others; otherwise it opens one for itself,
    # holding the lock until it has closed it again.
    flock 8
    if display=$(open_display); then
        flock -u 8
        export DISPLAY=$display
    else
        open_session
        trap close_session EXIT
        trap 'exit 130' INT
        trap 'exit 143' TERM
    fi
    # Wine may start helper processes (explorer, services) from this program that inherit its
    # output and outlive it. Files, not CTest's pipes, keep CTest from waiting for them.
    out=$(mktemp "$state/out.XXXXXX")
    err=$(mktemp "$state/err.XXXXXX")
    rc=0
    unlocked program "$action" "$@" >"$out" 2>"$err" </dev/null || rc=$?
    cat "$out"
    cat "$err" >&2
    rm -f "$out" "$err"
    exit "$rc"
    ;;
esac
