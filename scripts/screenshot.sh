#!/usr/bin/env bash
# Makes the README's pictures of the release program by playing it with clicks and keys, on an
# Xvfb display of its own, under the WoW64 Wine (scripts/wine-run.sh):
#
#   screenshot.png          the game as it opens
#   screenshot-cheat.png    after a first move and the reply, cheat mode with the cursor on the
#                           computer's choice
#   screenshot-result.png   that game played to its end by cheat mode's choices, the result in
#                           the status line
#
#   bash scripts/screenshot.sh [FOLDER]    into FOLDER, docs by default
#
# Installs what it needs (scripts/install-tools.sh --screenshot) and builds into build/screenshot
# (QUANDOR_SCREENSHOT_BUILD names another folder); the Wine session, prefix and display live in
# its screenshot-wine/.
set -euo pipefail
cd "$(dirname "$0")/.."

die() {
    echo "screenshot: $*" >&2
    exit 1
}

out=${1:-docs}
bash scripts/install-tools.sh --screenshot >/dev/null ||
    die "the tools are missing; run: bash scripts/install-tools.sh --screenshot (as root)"
bash scripts/wow64-root.sh >/dev/null
build=${QUANDOR_SCREENSHOT_BUILD:-build/screenshot}
runner=scripts/wine-run.sh
cmake --preset win32 -B "$build" >/dev/null
cmake --build "$build" --target Quandor

state=$(realpath -m "$build")/screenshot-wine
unset DISPLAY # the session brings its own Xvfb
display=$(bash "$runner" --dir "$state" --start)
game=""
# Ends the game with every other program of the throwaway prefix, then the session.
finish() {
    bash "$runner" --dir "$state" --stop
    [[ -z $game ]] || wait "$game" 2>/dev/null || true
}
trap finish EXIT
# The X tools on the session's display.
on_display() { DISPLAY=$display "$@"; }

bash "$runner" --dir "$state" "$build/bin/Quandor.exe" >/dev/null 2>&1 &
game=$!
window=""
for _ in $(seq 300); do
    window=$(on_display xwininfo -name "Quandor (Ombrisk)" 2>/dev/null |
        sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p') || true
    [[ -n $window ]] && break
    sleep 0.1
done
[[ -n $window ]] || die "the game's window did not appear"

# The window's pixels now, and a short fingerprint of them.
grab() { on_display import -window "$window" "$@"; }
fingerprint() { grab rgb:- | md5sum | cut -c1-32; }

# Waits until the picture stays the same for a moment; prints its fingerprint.
settled() {
    local last now
    last=$(fingerprint)
    for _ in $(seq 100); do
        sleep 0.3
        now=$(fingerprint)
        [[ $now == "$last" ]] && {
            echo "$now"
            return 0
        }
        last=$now
    done
    die "the picture does not settle"
}

# Waits, up to SECONDS, until the picture is no longer the one with fingerprint BEFORE.
changed_from() {
    local before=$1 seconds=$2
    for _ in $(seq $((seconds * 10))); do
        [[ $(fingerprint) != "$before" ]] && return 0
        sleep 0.1
    done
    return 1
}

opening=$(settled)
mkdir -p "$out"
grab "$out/screenshot.png"

# The board as found on the opening picture: the first grey pixel is the grid's top left corner,
# and the row below the top line meets the vertical lines one cell apart.
grid_colour='#C0C0C0'
corner=$(grab txt:- | grep -m1 -i "$grid_colour" | cut -d: -f1) || true
[[ $corner =~ ^([0-9]+),([0-9]+)$ ]] || die "no board on the opening picture"
left=${BASH_REMATCH[1]} top=${BASH_REMATCH[2]}
cell=$(grab png:- | convert - -crop "1000x1+$left+$((top + 2))" +repage txt:- |
    grep -i "$grid_colour" | cut -d, -f1 | sed -n 2p) || true
[[ -n $cell && $cell -gt 0 ]] || die "no second grid line on the opening picture"

# The colour in the middle of each of the 64 cells: black there is a dot of a move the human
# may make, so the dots show whose turn it is.
cell_middles() {
    local board="$((8 * cell))x$((8 * cell))+$left+$top"
    grab png:- | convert - -crop "$board" +repage -sample 8x8 txt:- | grep -v '^#' |
        awk '{ print $3 }'
}
human_to_move() { cell_middles | grep -qx '#000000'; }
click_cell() { # ROW COL
    on_display xdotool mousemove --window "$window" $((left + $2 * cell + cell / 2)) \
        $((top + $1 * cell + cell / 2)) click 1
}

# The human's turn again, or the end of the game: no dot, and nothing changes for longer than
# the computer takes to answer (a little under two seconds).
readonly QUIET_SECONDS=4
await_human() {
    local last now quiet=0
    last=$(fingerprint)
    while [[ $quiet -lt $((QUIET_SECONDS * 10)) ]]; do
        if human_to_move; then
            settled >/dev/null
            return 0
        fi
        sleep 0.1
        now=$(fingerprint)
        if [[ $now == "$last" ]]; then
            quiet=$((quiet + 1))
        else
            quiet=0
            last=$now
        fi
    done
    return 1
}

# The first move by a click (the cell left of the top white disc), then the reply.
click_cell 2 3
changed_from "$opening" 10 || die "the click played no move"
await_human || die "no reply to the first move"
# Tab turns cheat mode on; the next key puts the cursor on the computer's choice.
before=$(settled)
on_display xdotool key Tab
changed_from "$before" 10 || die "Tab changed nothing"
before=$(settled)
on_display xdotool key Right
settled >/dev/null
grab "$out/screenshot-cheat.png"

# Enter plays the choice; the computer answers; until neither side can move.
for _ in $(seq 64); do
    before=$(fingerprint)
    on_display xdotool key Return
    changed_from "$before" 10 || die "Enter played no move"
    await_human || break
done
human_to_move && die "the game did not end"
settled >/dev/null
grab "$out/screenshot-result.png"
echo "screenshot: $out/screenshot.png $out/screenshot-cheat.png $out/screenshot-result.png"
