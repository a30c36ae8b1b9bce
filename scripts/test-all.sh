#!/usr/bin/env bash
# Installs what is missing, then configures, builds and runs every test of every build.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-tools.sh
# The release program's Windows tests need the WoW64 Wine; without it they cannot run, and the
# run stops here with the reason in one line instead of leaving that tier out.
bash scripts/wow64-root.sh >/dev/null

jobs=$(nproc)
for preset in native native-asan win32 win64; do
    echo "== $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done

echo "== fuzz"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
bash scripts/run-fuzz.sh 10
