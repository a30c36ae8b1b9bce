#!/usr/bin/env bash
# Makes docs/screenshot.png: the release program's window as it opens, on an Xvfb display of its
# own, under the WoW64 Wine of scripts/wine32-run.sh.
#
#   bash scripts/screenshot.sh [FILE]
#
# Needs what scripts/install-tools.sh installs, and ImageMagick's import and xwininfo
# (packages imagemagick and x11-utils). Builds into build/screenshot (QUANDOR_SCREENSHOT_BUILD
# names another folder); the Wine session, prefix and display live in its screenshot-wine/.
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in import xwininfo; do
    command -v "$tool" >/dev/null || {
        echo "screenshot: $tool is missing (packages imagemagick, x11-utils)" >&2
        exit 1
    }
done
build=${QUANDOR_SCREENSHOT_BUILD:-build/screenshot}
out=${1:-docs/screenshot.png}
runner=scripts/wine32-run.sh
cmake --preset win32 -B "$build" >/dev/null
cmake --build "$build" --target Quandor

state=$(realpath -m "$build")/screenshot-wine
unset DISPLAY # the session brings its own Xvfb
bash "$runner" --dir "$state" --start
game=""
# Ends the game with every other program of the throwaway prefix, then the session.
finish() {
    bash "$runner" --dir "$state" --kill
    [[ -z $game ]] || wait "$game" 2>/dev/null || true
}
trap finish EXIT
display=$(bash "$runner" --dir "$state" --display)

bash "$runner" --dir "$state" "$build/bin/Quandor.exe" 2>/dev/null &
game=$!
window=""
for _ in $(seq 300); do
    window=$(xwininfo -display "$display" -name "Quandor (Ombrisk)" 2>/dev/null |
        sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p') || true
    [[ -n $window ]] && break
    sleep 0.1
done
[[ -n $window ]] || {
    echo "screenshot: the game's window did not appear" >&2
    exit 1
}
sleep 2 # the first paint
mkdir -p "$(dirname "$out")"
import -display "$display" -window "$window" "$out"
echo "screenshot: $out"
