#!/usr/bin/env bash
# Builds the release program and puts the release into one folder (default dist/):
# Quandor.exe, QuandorSetup.exe (the same bytes) and SHA256SUMS. Check it with
#   (cd dist && sha256sum -c SHA256SUMS)
#
# Given a key, it signs Quandor.exe once (Authenticode, SHA-256, with osslsigncode), with the
# product's name and the maker's web address as the signature's description and URL;
# QuandorSetup.exe is a copy of the signed file and SHA256SUMS lists the signed files. The
# signing time is the commit's time, so the same commit and the same RSA key give the same bytes.
# Without a key the release is the install step's alone, unsigned.
#
# Usage: bash scripts/release.sh [FOLDER] [KEY [--timestamp URL]] [--build DIR]
#   KEY is one of
#     --pkcs12 FILE --password-file FILE
#         a PKCS#12 file with the signing certificate and its key, and a file whose first line
#         is its password
#     --pkcs11-module MODULE --key ID --certs FILE [--password-file FILE]
#         a key on a token through the token's PKCS#11 module; ID names the key, as a PKCS#11
#         URI ("pkcs11:token=...;object=..."); FILE holds the signing certificate first, then
#         those that chain it to a root, in PEM; the password file, if given, holds the PIN
#   --timestamp URL  also a timestamp from the RFC 3161 server at URL: the signature then
#                    outlives the certificate, but the signed files differ from run to run
#   --build DIR      the program as it was built in the build folder DIR, instead of building
#                    the win32 preset's (the tests sign the program they check)
# FOLDER is taken from the project's folder; the other paths from where the script is started.
# A refused key (a wrong password, a missing file, a certificate not for code signing) or a
# failed signing ends with a message and exit code 1, and FOLDER gets no file. Run
# bash scripts/install-tools.sh first.
set -euo pipefail

die() {
    echo "release: $*" >&2
    exit 1
}
usage_error() {
    echo "release: $*" >&2
    echo "usage: bash scripts/release.sh [FOLDER] [KEY [--timestamp URL]] [--build DIR]" >&2
    exit 2
}
# The path of a file named on the command line, from where the script was started.
from_start() {
    [[ $1 == /* ]] && echo "$1" || echo "$PWD/$1"
}

folder="" build="" pkcs12="" password_file="" module="" key="" certs="" timestamp=""
while [[ $# -gt 0 ]]; do
    case $1 in
    --build | --pkcs12 | --password-file | --pkcs11-module | --key | --certs | --timestamp)
        [[ $# -ge 2 && -n $2 ]] || usage_error "$1 needs a value"
        case $1 in
        --build) build=$(from_start "$2") ;;
        --pkcs12) pkcs12=$(from_start "$2") ;;
        --password-file) password_file=$(from_start "$2") ;;
        --pkcs11-module) module=$(from_start "$2") ;;
        --key) key=$2 ;;
        --certs) certs=$(from_start "$2") ;;
        --timestamp) timestamp=$2 ;;
        esac
        shift 2
        ;;
    -*) usage_error "unknown option $1" ;;
    *)
        [[ -z $folder ]] || usage_error "one folder only, not $folder and $1"
        folder=$1
        shift
        ;;
    esac
done
folder=${folder:-dist}

if [[ -n $pkcs12 ]]; then
    [[ -z $module$key$certs ]] || usage_error "--pkcs12 or --pkcs11-module, not both"
    [[ -n $password_file ]] || usage_error "--pkcs12 needs --password-file"
    form=pkcs12
elif [[ -n $module$key$certs ]]; then
    [[ -n $module && -n $key && -n $certs ]] ||
        usage_error "--pkcs11-module, --key and --certs go together"
    form=pkcs11
else
    [[ -z $password_file && -z $timestamp ]] ||
        usage_error "--password-file and --timestamp need a key (--pkcs12 or --pkcs11-module)"
    form=none
fi

cd "$(dirname "$0")/.."

# The build folder: the win32 preset's, built now, or the one given, as it is.
if [[ -z $build ]]; then
    build=build/win32
    build_now=1
else
    [[ -f $build/CMakeCache.txt ]] || die "$build is no configured build folder"
    build_now=0
fi
build_release_program() {
    if [[ $build_now -eq 1 ]]; then
        cmake --preset win32 >/dev/null
        cmake --build --preset win32 --target Quandor
    fi
}

if [[ $form == none ]]; then
    build_release_program
    cmake --install "$build" --prefix "$folder" --component release
    exit 0
fi

# Everything about the key is checked before anything is built or written.
command -v osslsigncode >/dev/null || die "osslsigncode is missing; run scripts/install-tools.sh"
need_file() {
    [[ -f $2 && -r $2 ]] || die "$1 $2 is missing or cannot be read"
}
if [[ $form == pkcs12 ]]; then
    need_file "the PKCS#12 file" "$pkcs12"
    need_file "the password file" "$password_file"
    # The certificate that belongs to the key; OpenSSL 3 opens files with older ciphers only
    # through its legacy provider.
    certificate=$(openssl pkcs12 -in "$pkcs12" -passin "file:$password_file" -nokeys -clcerts \
        2>/dev/null ||
        openssl pkcs12 -legacy -in "$pkcs12" -passin "file:$password_file" -nokeys -clcerts \
            2>/dev/null) ||
        die "the password in $password_file does not open $pkcs12 (or it is no PKCS#12 file)"
    key_options=(-pkcs12 "$pkcs12" -readpass "$password_file")
else
    need_file "the PKCS#11 module" "$module"
    need_file "the certificate file" "$certs"
    [[ -z $password_file ]] || need_file "the password file" "$password_file"
    certificate=$(openssl x509 -in "$certs" 2>/dev/null) ||
        die "$certs holds no certificate in PEM format"
    key_options=(-pkcs11module "$module" -key "$key" -certs "$certs")
    [[ -z $password_file ]] || key_options+=(-readpass "$password_file")
fi
[[ -n $certificate ]] || die "no certificate goes with the key"
subject=$(openssl x509 -noout -subject <<<"$certificate")
subject=${subject#subject=}
# Windows accepts a program's signature only from a certificate made for code signing.
key_usage=$(openssl x509 -noout -ext extendedKeyUsage <<<"$certificate" 2>/dev/null) || true
grep -Eq '(^ *|, )Code Signing(,|$)' <<<"$key_usage" ||
    die "the certificate is not for code signing (no Code Signing in its extended key usage):" \
        "$subject"
# Only RSA signs the same bytes twice; ECDSA takes a fresh random number for each signature.
key_text=$(openssl x509 -noout -text <<<"$certificate")
grep -q 'Public Key Algorithm: rsaEncryption' <<<"$key_text" ||
    echo "release: the key is not RSA, so its signature differs from run to run" >&2
signing_time=$(git log -1 --format=%ct 2>/dev/null) && [[ -n $signing_time ]] ||
    die "the signing time is the commit's time, and $PWD is no git checkout with a commit"

build_release_program
product_value() {
    sed -n "s/^#define $1 \"\(.*\)\"\$/\1/p" "$build/generated/res/product.h"
}
product_name=$(product_value QUANDOR_PRODUCT_NAME)
about_address=$(product_value QUANDOR_ABOUT_ADDRESS)
[[ -n $product_name && -n $about_address ]] ||
    die "$build/generated/res/product.h names no product or web address"

# The release is made and signed beside FOLDER and moved into it only when it is whole.
parent=$(dirname "$folder")
mkdir -p "$parent"
stage=$(mktemp -d "$parent/.quandor-release.XXXXXX")
trap 'rm -rf "$stage"' EXIT
log=$(cmake --install "$build" --prefix "$stage" --component release 2>&1) ||
    { printf '%s\n' "$log" >&2; die "the install step failed"; }
cmp -s "$stage/Quandor.exe" "$stage/QuandorSetup.exe" ||
    die "the install step gave two different program files"

sign_options=(-h sha256 -n "$product_name" -i "$about_address" -time "$signing_time")
[[ -z $timestamp ]] || sign_options+=(-ts "$timestamp")
log=$(osslsigncode sign "${key_options[@]}" "${sign_options[@]}" \
    -in "$stage/Quandor.exe" -out "$stage/Quandor.signed.exe" 2>&1) || {
    printf '%s\n' "$log" >&2
    die "osslsigncode could not sign Quandor.exe; $folder is unchanged"
}
mv -f "$stage/Quandor.signed.exe" "$stage/Quandor.exe"
cp "$stage/Quandor.exe" "$stage/QuandorSetup.exe"
cmake -D RELEASE_FOLDER="$stage" -P cmake/release_sums.cmake >/dev/null

mkdir -p "$folder"
for name in Quandor.exe QuandorSetup.exe SHA256SUMS; do
    mv -f "$stage/$name" "$folder/$name"
done
signed="signed by $subject at $(date -u -d "@$signing_time" '+%F %T UTC')"
[[ -z $timestamp ]] || signed+=", with a timestamp from $timestamp"
echo "release: $signed"
echo "release: $folder holds Quandor.exe, QuandorSetup.exe (the same bytes) and SHA256SUMS"
