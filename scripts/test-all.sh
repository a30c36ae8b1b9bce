#!/usr/bin/env bash
# Installs what is missing, then runs every tier: each is one workflow preset (configure, build
# and test), from the portable core to the 10-second fuzz runs.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-tools.sh
# The release program's Windows tests need the WoW64 Wine; without it they cannot run, and the
# run stops here with the reason in one line instead of leaving that tier out.
bash scripts/wow64-root.sh >/dev/null

# Both cores for every build and every test run.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
for preset in native native-asan win32 win64 fuzz; do
    echo "== $preset"
    cmake --workflow --preset "$preset"
done
