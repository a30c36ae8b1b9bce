#!/usr/bin/env bash
# Installs the build and test tools that are missing, from Debian's packages. Safe to repeat:
# with everything present it changes nothing and asks no package server.
#
#   install-tools.sh                the tools of the builds and their tests
#   install-tools.sh --screenshot   and those of scripts/screenshot.sh
set -euo pipefail

packages=(
    # native build, tests and benchmarks; the layout check of every source
    cmake ninja-build g++ googletest libgtest-dev libbenchmark-dev clang-format
    # libFuzzer targets with AddressSanitizer and UndefinedBehaviorSanitizer
    clang libclang-rt-14-dev
    # the Windows builds (mingw-w64, windres, objdump) and their tests under Wine on a
    # virtual display; Wine's own fonts (Marlett for the caption buttons; bookworm's Wine 8 does
    # not load them, the root's Wine 10 does)
    g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine64 fonts-wine xvfb
    # the fonts that the Wine prefixes put in place of Windows' own (scripts/wine-run.sh),
    # and what makes their fraktur font (scripts/fraktur-font.py)
    fonts-inconsolata fonts-stix fonts-dejavu-core python3-fonttools
    # the root of the WoW64 Wine that runs the PE32 release program (scripts/wow64-root.sh)
    mmdebstrap bubblewrap
    # the release test copies the checkout's files as git lists them
    git
    # the release's Authenticode signature (scripts/release.sh); its tests make throwaway keys
    # with openssl and keep one on a software token reached through the PKCS#11 engine
    osslsigncode openssl softhsm2 libengine-pkcs11-openssl
)
case ${1-} in
'') ;;
--screenshot)
    # a window's picture (import), its id (xwininfo), clicks and keys for it (xdotool)
    packages+=(imagemagick x11-utils xdotool)
    ;;
*)
    echo "usage: bash scripts/install-tools.sh [--screenshot]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
if [[ ${#missing[@]} -eq 0 ]]; then
    exit 0
fi
echo "installing: ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then
    echo "install-tools: run as root to install the missing packages" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y --no-install-recommends "${missing[@]}"
