#!/usr/bin/env bash
# Builds the release program and puts the release into one folder (default dist/):
# Quandor.exe, QuandorSetup.exe (the same bytes) and SHA256SUMS. Check it with
#   (cd dist && sha256sum -c SHA256SUMS)
# Usage: bash scripts/release.sh [FOLDER]   (after bash scripts/install-tools.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

folder=${1:-dist}
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target Quandor
cmake --install build/win32 --prefix "$folder" --component release
