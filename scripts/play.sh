#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it under Wine on your display.
#
#   bash scripts/play.sh            the release program (PE32, win32 preset) under the WoW64
#                                   Wine (scripts/wine-run.sh)
#   bash scripts/play.sh --twin     the x86-64 twin (win64 preset) under bookworm's wine64
#
# In German: LC_ALL=de_DE.UTF-8 bash scripts/play.sh
# The Wine prefix is build/play-wine/prefix (build/play-wine-twin for the twin), made on the first
# start; nothing of Wine is written to ~/.wine. QUANDOR_PLAY_BUILD names another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

preset=win32 twin=() state=build/play-wine
if [[ ${1-} == --twin ]]; then
    preset=win64 twin=(--twin) state=build/play-wine-twin
elif [[ $# -gt 0 ]]; then
    echo "usage: bash scripts/play.sh [--twin]" >&2
    exit 2
fi
if [[ -z ${DISPLAY-} ]]; then
    echo "play: no display (DISPLAY is not set); start it from a graphical session" >&2
    exit 1
fi
# Installing and making the Wine root need root.
as_root() {
    if [[ $(id -u) -eq 0 ]]; then
        "$@"
    else
        command -v sudo >/dev/null || return 1
        sudo "$@"
    fi
}
bash scripts/install-tools.sh 2>/dev/null || as_root bash scripts/install-tools.sh
if [[ $preset == win32 ]]; then
    bash scripts/wow64-root.sh >/dev/null 2>&1 || as_root bash scripts/wow64-root.sh >/dev/null
fi
build=${QUANDOR_PLAY_BUILD:-build/$preset}
cmake --preset "$preset" -B "$build" >/dev/null
cmake --build "$build" --target Quandor

# On a desktop the window manager frames and moves the window. The game's session opens with it
# and closes when it ends.
QUANDOR_WINE_MANAGED=1 exec bash scripts/wine-run.sh "${twin[@]}" --dir "$state" \
    "$build/bin/Quandor.exe"
