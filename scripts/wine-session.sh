# The session handling shared by the Wine runners; sourced by scripts/wine-run.sh (x86-64 under
# bookworm's wine64) and scripts/wine32-run.sh (PE32 under a WoW64 Wine in a root of its own).
# Before sourcing, the runner defines:
#   runner_name           the name its messages begin with
#   wine_check            a function that dies when its Wine is not there
#   run_wine ARGS...      runs its Wine loader
#   run_wineserver ARGS...  runs the wineserver of that Wine
#   linked_faces          the faces that its Wine draws the panel's and the message boxes' text
#                         in, as that Wine names them when it looks up their links (below)
# and may define
#   run_program PROGRAM ARGS...  how a program of a build folder is started (default: run_wine)
# The functions are called only after state is known, so they may use it. What a runner takes is
# in usage below, the one text both print for --help.
#
# A session is an Xvfb display (started only when DISPLAY is not given) and a persistent
# wineserver on a throwaway prefix STATE/prefix, made once with "wineboot -i". STATE defaults to
# the folder "wine" of the build folder (the one holding CMakeCache.txt) that holds PROGRAM.
# Several runs may share a session at once: each holds a shared lock while its program runs, and
# the last one out closes the session unless --start asked to keep it. Nothing of Wine is
# written outside STATE, and the only processes ever stopped are the session's own Xvfb (by its
# pid) and the wineserver of the throwaway prefix.
#
# QUANDOR_WINE_MANAGED=1 leaves the windows to the display's window manager, for playing on a
# desktop; the tests' displays have none, so by default Wine manages its windows itself.

die() {
    echo "$runner_name: $*" >&2
    exit 125
}

usage() {
    cat <<EOF
usage: $runner_name.sh [--dir STATE] PROGRAM [ARGS...]  run PROGRAM, exit with its exit code
       $runner_name.sh [--dir STATE] --start            open a session and keep it
       $runner_name.sh [--dir STATE] --stop             close the kept session
       $runner_name.sh [--dir STATE] --kill             end the session's programs, then close it
       $runner_name.sh [--dir STATE] --display          print the display of the open session
       $runner_name.sh --help                           this text
EOF
}

if [[ ${1-} == --help ]]; then
    usage
    exit 0
fi
state=""
if [[ ${1-} == --dir ]]; then
    [[ $# -ge 2 ]] || die "--dir needs a folder"
    state=$2
    shift 2
fi
if [[ $# -lt 1 || ($1 == --* && ! $1 =~ ^--(start|stop|kill|display)$) ]]; then
    usage >&2
    exit 125
fi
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
declare -F run_program >/dev/null || run_program() { run_wine "$@"; }
wine_check
mkdir -p "$state"
state=$(cd "$state" && pwd)
prefix=$state/prefix

# The caller's display, if any, is used as it is; otherwise the session brings its own.
given_display=${DISPLAY-}

export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# Lock descriptors: 8 guards the session files, 9 is held shared while a program runs. Every
# process started here runs without them, so no wine process or Xvfb keeps a lock alive.
exec 8>"$state/session.lock"
lock_session() { flock 8; }
unlock_session() { flock -u 8; }
without_locks() { "$@" 8>&- 9>&-; }

xvfb_alive() {
    local pid
    [[ -f $state/xvfb.pid ]] || return 1
    pid=$(<"$state/xvfb.pid")
    [[ -n $pid && -r /proc/$pid/comm && $(</proc/"$pid"/comm) == Xvfb ]]
}

# A session made for another display than the caller's does not count.
session_alive() {
    [[ -f $state/session ]] || return 1
    local session
    session=$(<"$state/session")
    if [[ -n $given_display ]]; then
        [[ $session == "given $given_display" ]]
    else
        [[ $session == own ]] && xvfb_alive
    fi
}

stop_session() {
    without_locks run_wineserver -k 2>/dev/null || true
    without_locks run_wineserver -w 2>/dev/null || true
    if xvfb_alive; then
        local pid
        pid=$(<"$state/xvfb.pid")
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do
            [[ -d /proc/$pid ]] || break
            sleep 0.1
        done
    fi
    rm -f "$state/session" "$state/xvfb.pid" "$state/display"
}

# True once the started Xvfb has written its display number.
start_xvfb() {
    rm -f "$state/display"
    # exec, so that the pid is Xvfb's own and not that of a shell around it.
    without_locks exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$state/display" \
        </dev/null >>"$state/xvfb.log" 2>&1 &
    local pid=$!
    echo "$pid" >"$state/xvfb.pid"
    for _ in $(seq 100); do
        [[ -s $state/display ]] && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    kill "$pid" 2>/dev/null
    return 1
}

start_session() {
    # A session whose display died may leave wine processes bound to it behind.
    stop_session
    if [[ -n $given_display ]]; then
        echo "given $given_display" >"$state/session"
    else
        # Xvfb picks the first free display itself; one started at the same moment by someone
        # else may take it from under it, so a few tries.
        : >"$state/xvfb.log"
        for _ in 1 2 3 4 5; do
            start_xvfb && break
        done
        [[ -s $state/display ]] || die "Xvfb gave no display (see $state/xvfb.log)"
        echo own >"$state/session"
    fi
    session_display
    if [[ $(cat "$prefix/.quandor-ready" 2>/dev/null) != "$(prefix_stamp)" ]]; then
        make_prefix
        # Its wineserver saves the registry when it ends by itself.
        without_locks run_wineserver -w 2>/dev/null || true
    fi
    # Kept up between programs, so each test does not pay for Wine's own start-up.
    without_locks run_wineserver -p </dev/null >/dev/null 2>&1 || true
}

# Changing what make_prefix does changes this, so older prefixes are made again.
readonly PREFIX_VERSION=5
managed=${QUANDOR_WINE_MANAGED:-0}
prefix_stamp() { echo "$PREFIX_VERSION managed=$managed"; }

# Fonts of a Windows desktop that Wine lacks, from Debian's free ones (on the machine through
# scripts/install-tools.sh, in the WoW64 root through scripts/wow64-root.sh). The panel's
# "Consolas" becomes Inconsolata, narrow and monospaced like it. Fonts linked to the faces that
# draw the panel and the message boxes hold what those faces lack:
# - the fraktur letters of cheat mode, surrogate pairs that both Wines look up one UTF-16 unit at
#   a time: a font made from STIX Math by scripts/fraktur-font.py, into the prefix's Fonts folder
#   (Wine reads every font there), maps each unit to a letter or to nothing;
# - the rules box's discs and tab key: a STIX math font. Each Debian release has another STIX;
#   Wine passes over a link whose file it lacks.
# A link on a face that its Wine lacks would make that face the linked font itself, so each runner
# names only faces its Wine has.
readonly FRAKTUR_FILE=quandor-fraktur.ttf
readonly FONT_LINKS=("$FRAKTUR_FILE,Quandor Fraktur" "STIXMath-Regular.otf,STIX Math"
    "STIXTwoMath-Regular.otf,STIX Two Math")
# The fraktur font's source on the machine: bookworm's STIX Math, or a later release's.
readonly FRAKTUR_SOURCES=(/usr/share/fonts/opentype/stix-word/STIXMath-Regular.otf
    /usr/share/fonts/opentype/stix/STIXTwoMath-Regular.otf)
scripts_folder=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

fraktur_source() {
    local source
    for source in "${FRAKTUR_SOURCES[@]}"; do
        [[ -f $source ]] && echo "$source" && return 0
    done
    return 1
}

make_prefix() {
    local source log=$state/wineboot.log
    source=$(fraktur_source) ||
        die "no STIX math font to make the fraktur font from; run scripts/install-tools.sh"
    rm -rf "$prefix"
    without_locks run_wine wineboot -i </dev/null >"$log" 2>&1 ||
        die "wineboot -i failed (see $log)"
    # Debian's python3-fonttools is for Debian's own Python.
    /usr/bin/python3 "$scripts_folder/fraktur-font.py" "$source" \
        "$prefix/drive_c/windows/Fonts/$FRAKTUR_FILE" >>"$log" 2>&1 ||
        die "the fraktur font was not made (see $log)"
    prefix_settings >"$state/prefix.reg"
    without_locks run_wine reg import "$state/prefix.reg" </dev/null >>"$log" 2>&1 ||
        die "the prefix's settings were not taken (see $log)"
    prefix_stamp >"$prefix/.quandor-ready"
}

# What make_prefix writes into the registry, as a file for "reg import".
prefix_settings() {
    printf 'REGEDIT4\n\n'
    # Windows unknown to a window manager: without one on the display, Wine would otherwise
    # wait two seconds for each window it hides, every closed message box among them.
    if [[ $managed != 1 ]]; then
        printf '[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\n"Managed"="N"\n\n'
    fi
    # A crashing program ends instead of waiting for someone to close Wine's crash dialog.
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\n"ShowCrashDialog"=dword:00000000\n\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\n"Consolas"="Inconsolata"\n\n'
    local face
    local key='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
    printf '[%s]\n' "$key"
    for face in "${linked_faces[@]}"; do
        printf '"%s"=hex(7):%s\n' "$face" "$(multi_sz "${FONT_LINKS[@]}")"
    done
}

# The strings as REG_MULTI_SZ data in a REGEDIT4 file: their bytes, each string ended by a zero,
# and a zero after the last.
multi_sz() {
    printf '%s\0' "$@" | od -An -v -tx1 | tr -s ' \n' ',' | sed 's/^,//; s/$/00/'
}

session_display() {
    if [[ -n $given_display ]]; then
        export DISPLAY=$given_display
    else
        export DISPLAY=:$(head -n1 "$state/display" | tr -dc 0-9)
    fi
}

ensure_session() {
    if session_alive; then
        session_display
    else
        start_session
    fi
}

# Called with the session lock held and no lock of our own on users.lock.
stop_when_unused() {
    [[ ! -f $state/keep && -f $state/session ]] || return 0
    if flock -n -x 7 7>"$state/users.lock"; then
        stop_session
    fi
}

case $action in
--start)
    lock_session
    ensure_session
    touch "$state/keep"
    unlock_session
    ;;
--stop)
    lock_session
    rm -f "$state/keep"
    stop_when_unused
    unlock_session
    ;;
--kill)
    lock_session
    rm -f "$state/keep"
    [[ ! -f $state/session ]] || stop_session
    unlock_session
    ;;
--display)
    lock_session
    session_alive || die "no session is open in $state"
    session_display
    echo "$DISPLAY"
    unlock_session
    ;;
*)
    lock_session
    ensure_session
    exec 9>"$state/users.lock"
    flock -s 9
    unlock_session
    # Wine may start its own helper processes (explorer, services) from this program; they
    # inherit its output and outlive it. Files, not CTest's pipes, keep CTest from waiting
    # for them. A run that is killed leaves its output in STATE/out.* and STATE/err.*.
    out=$(mktemp "$state/out.XXXXXX")
    err=$(mktemp "$state/err.XXXXXX")
    rc=0
    without_locks run_program "$action" "$@" >"$out" 2>"$err" </dev/null || rc=$?
    cat "$out"
    cat "$err" >&2
    rm -f "$out" "$err"
    exec 9>&-
    lock_session
    stop_when_unused
    unlock_session
    exit "$rc"
    ;;
esac
