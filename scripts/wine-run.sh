#!/usr/bin/env bash
# Runs a Windows program of a build folder under bookworm's wine64: the x86-64 twin's runner and
# the win64 preset's cross-compiling emulator for CTest. "wine-run.sh --help" tells what it
# takes; the session, its display and its throwaway prefix are described in wine-session.sh.
set -euo pipefail

readonly WINE64_LOADER=/usr/lib/wine/wine64
readonly WINE64_SERVER=/usr/lib/wine/wineserver64

runner_name=wine-run
wine_check() {
    [[ -x $WINE64_LOADER ]] || die "$WINE64_LOADER is missing (package wine64)"
}
run_wine() { "$WINE64_LOADER" "$@"; }
run_wineserver() { "$WINE64_SERVER" "$@"; }
# This Wine looks a face's links up by its family name: the panel's Inconsolata, and DejaVu Sans,
# which fontconfig offers for the message boxes' Tahoma, as this Wine finds no Tahoma of its own.
linked_faces=(Inconsolata "DejaVu Sans")

source "$(dirname "${BASH_SOURCE[0]}")/wine-session.sh"
