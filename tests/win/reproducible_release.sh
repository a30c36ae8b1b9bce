#!/usr/bin/env bash
# reproducible_release.sh SOURCE PROGRAM: builds the release a second time, from a copy of the
# sources in another folder, at another time, and checks that it is PROGRAM byte for byte: so
# neither the time of the build nor a source or build path reaches the file. The second build
# goes through the release step, so its folder is checked too: both program files and a
# SHA256SUMS that sha256sum accepts.
set -uo pipefail
source=$1 program=$2
work=$(mktemp -d /tmp/quandor-release.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "reproducible_release: $*"
    failures=$((failures + 1))
}

# The files of the checkout as they are now, committed or not.
mkdir "$work/copy of the sources"
(cd "$source" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 tar -cf - --no-recursion) | tar -xf - -C "$work/copy of the sources" ||
    { echo "reproducible_release: cannot copy $source"; exit 1; }
copy=$work/copy\ of\ the\ sources
(cd "$copy" && cmake --preset win32 -B "$work/another build" >"$work/configure.log" 2>&1 &&
    cmake --build "$work/another build" --target Quandor >"$work/build.log" 2>&1 &&
    cmake --install "$work/another build" --prefix "$work/dist" --component release \
        >"$work/install.log" 2>&1) ||
    { cat "$work"/*.log; echo "reproducible_release: the second build failed"; exit 1; }

for name in Quandor.exe QuandorSetup.exe; do
    if [[ ! -f $work/dist/$name ]]; then
        fail "the release has no $name"
    elif ! cmp "$program" "$work/dist/$name"; then
        fail "$name differs from $program"
    fi
done
[[ $(ls "$work/dist") == $'Quandor.exe\nQuandorSetup.exe\nSHA256SUMS' ]] ||
    fail "the release holds: $(ls "$work/dist" | tr '\n' ' ')"
(cd "$work/dist" && sha256sum -c SHA256SUMS) || fail "SHA256SUMS does not check"
[[ $(wc -l <"$work/dist/SHA256SUMS") -eq 2 ]] || fail "SHA256SUMS does not list exactly two files"

[[ $failures -eq 0 ]] || exit 1
echo "reproducible_release: ok"
