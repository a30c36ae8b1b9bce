#!/usr/bin/env bash
# signed_release.sh CHECK SOURCE BUILD PROGRAM NAME ADDRESS [INSTALLED STATE RUNNER...]
#
# Signs the release program PROGRAM of the build folder BUILD through SOURCE's release step
# (scripts/release.sh --build BUILD), with a throwaway certificate authority and keys that
# openssl makes here and that vanish with the test, and checks one side of it:
#
#   files      a PKCS#12 file, twice: both releases verify against the authority and are the
#              same bytes; the signature holds NAME, ADDRESS and the commit's time; both program
#              files are one, SHA256SUMS checks, the unsigned program inside is PROGRAM, and a
#              copy with one byte changed fails
#   refused    keys that must be refused, each with its reason, leaving no file
#   timestamp  with a timestamp from an RFC 3161 server run here: it verifies, and the
#              unsigned program inside is still PROGRAM
#   token      the key on a software token (softhsm2) through its PKCS#11 module
#   installs   the signed setup's quiet installation under Wine (RUNNER --dir STATE ...), whose
#              installed copy, at INSTALLED on the C: drive of STATE's prefix, still verifies
set -uo pipefail
check=$1 source=$2 build=$3 program=$4 name=$5 address=$6
shift 6
work=$(mktemp -d /tmp/quandor-signing.XXXXXX)
tsa_pid=""
cleanup() {
    [[ -z $tsa_pid ]] || kill "$tsa_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
    echo "signed_release: $*"
    failures=$((failures + 1))
}
finish() {
    [[ $failures -eq 0 ]] || exit 1
    echo "signed_release: $check: ok"
    exit 0
}
release() {
    bash "$source/scripts/release.sh" "$@" --build "$build"
}

# The authority and its certificates, valid from long before the commit to long after it, so
# that they are valid at the signing time.
keys=$work/keys
mkdir -p "$keys/issued"
cat >"$keys/ca.cnf" <<EOF
[ca]
default_ca = throwaway
[throwaway]
database = $keys/index.txt
new_certs_dir = $keys/issued
serial = $keys/serial
default_md = sha256
policy = any
unique_subject = no
[any]
commonName = supplied
[authority]
basicConstraints = critical, CA:true
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[code_signing]
basicConstraints = CA:false
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
authorityKeyIdentifier = keyid
[web_server]
basicConstraints = CA:false
keyUsage = critical, digitalSignature
extendedKeyUsage = serverAuth
authorityKeyIdentifier = keyid
[time_stamping]
basicConstraints = CA:false
keyUsage = critical, digitalSignature
extendedKeyUsage = critical, timeStamping
authorityKeyIdentifier = keyid
EOF
touch "$keys/index.txt"
echo 01 >"$keys/serial"
printf 'not a real password\n' >"$keys/password"
# certificate NAME EXTENSIONS: NAME.key and NAME.pem, issued by the authority (ca: by itself)
certificate() {
    local name=$1 extensions=$2 issuer=(-cert "$keys/ca.pem")
    [[ $name == ca ]] && issuer=(-selfsign)
    openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$keys/$name.key" \
        2>/dev/null &&
        openssl req -new -key "$keys/$name.key" -subj "/CN=Throwaway $name" \
            -out "$keys/$name.csr" &&
        openssl ca -batch -config "$keys/ca.cnf" "${issuer[@]}" -keyfile "$keys/ca.key" \
            -in "$keys/$name.csr" -extensions "$extensions" -notext \
            -startdate 20000101000000Z -enddate 20991231235959Z -out "$keys/$name.pem" \
            2>/dev/null ||
        { echo "signed_release: openssl cannot make the certificate $name"; exit 1; }
}
# pkcs12 NAME: NAME.p12 with the key, its certificate and the authority's, under the password
pkcs12() {
    openssl pkcs12 -export -inkey "$keys/$1.key" -in "$keys/$1.pem" -certfile "$keys/ca.pem" \
        -passout "file:$keys/password" -out "$keys/$1.p12" ||
        { echo "signed_release: openssl cannot make $1.p12"; exit 1; }
}
certificate ca authority
certificate signing code_signing
pkcs12 signing
sign_with_file=(--pkcs12 "$keys/signing.p12" --password-file "$keys/password")

verifies() {
    osslsigncode verify -CAfile "$keys/ca.pem" "$@" >"$work/verify.log" 2>&1
}
# The program inside a signed file, its signature removed.
unsigned_inside() {
    osslsigncode remove-signature -in "$1" -out "$work/unsigned.exe" >/dev/null 2>&1 &&
        cmp -s "$work/unsigned.exe" "$program"
}
# The release folder holds the three files, both programs one, and its SHA256SUMS checks.
check_folder() {
    local folder=$1
    [[ $(ls -A "$folder" 2>/dev/null) == $'Quandor.exe\nQuandorSetup.exe\nSHA256SUMS' ]] ||
        fail "$folder holds: $(ls -A "$folder" 2>/dev/null | tr '\n' ' ')"
    cmp -s "$folder/Quandor.exe" "$folder/QuandorSetup.exe" ||
        fail "$folder: Quandor.exe and QuandorSetup.exe differ"
    (cd "$folder" && sha256sum --quiet -c SHA256SUMS) || fail "$folder: SHA256SUMS does not check"
}

check_files() {
    local run
    for run in 1 2; do
        release "$work/release$run" "${sign_with_file[@]}" >"$work/release$run.log" 2>&1 ||
            { cat "$work/release$run.log"; fail "release $run failed"; finish; }
        check_folder "$work/release$run"
        verifies "$work/release$run/QuandorSetup.exe" ||
            { cat "$work/verify.log"; fail "release $run does not verify"; }
        # A signing time taken from the clock would differ between the runs.
        [[ $run -eq 2 ]] || sleep 1
    done
    cmp "$work/release1/Quandor.exe" "$work/release2/Quandor.exe" ||
        fail "two signed releases of one commit with one key differ"
    local commit_time time_line
    commit_time=$(git -C "$source" log -1 --format=%ct)
    time_line="Signing time: $(date -u -d "@$commit_time" '+%b %e %H:%M:%S %Y GMT')"
    verifies "$work/release1/Quandor.exe"
    local line
    for line in "$time_line" "Text description: $name" "URL description: $address"; do
        grep -qF -- "$line" "$work/verify.log" || fail "the signature lacks \"$line\""
    done
    grep -q 'Message digest algorithm *: SHA256' "$work/verify.log" ||
        fail "the signature's digest is not SHA-256"
    unsigned_inside "$work/release1/Quandor.exe" ||
        fail "the signed program without its signature is not the program as built"

    # One byte of the code changed, halfway through the program.
    local changed=$work/changed.exe offset byte
    cp "$work/release1/Quandor.exe" "$changed"
    offset=$(($(stat -c %s "$program") / 2))
    byte=$(od -An -tu1 -j "$offset" -N1 "$changed" | tr -d ' ')
    printf '%b' "\\0$(printf '%03o' $((byte ^ 0x55)))" |
        dd of="$changed" bs=1 seek="$offset" conv=notrunc status=none
    cmp -s "$changed" "$work/release1/Quandor.exe" && fail "the byte at $offset did not change"
    if verifies "$changed"; then
        fail "a copy with the byte at $offset changed still verifies"
    fi
    finish
}

check_refused() {
    certificate server web_server
    pkcs12 server
    printf 'another password\n' >"$keys/wrong-password"
    # Each case: the reason the message must give, then the arguments.
    local cases=(
        "not for code signing|--pkcs12 $keys/server.p12 --password-file $keys/password"
        "does not open|--pkcs12 $keys/signing.p12 --password-file $keys/wrong-password"
        "signing.p13 is missing|--pkcs12 $keys/signing.p13 --password-file $keys/password"
        "passw0rd is missing|--pkcs12 $keys/signing.p12 --password-file $keys/passw0rd"
        # osslsigncode itself fails, after the release was made: no server answers there.
        "could not sign|${sign_with_file[*]} --timestamp http://127.0.0.1:9/"
    )
    local entry reason arguments folder n=0
    for entry in "${cases[@]}"; do
        reason=${entry%%|*} arguments=${entry#*|} n=$((n + 1))
        # The folder holds an earlier file, which must stay as it is, alone.
        folder=$work/refused$n/dist
        mkdir -p "$folder"
        echo earlier >"$folder/earlier"
        # shellcheck disable=SC2086 # the arguments hold no spaces
        if release "$folder" $arguments >"$work/refused.log" 2>&1; then
            fail "accepted: $arguments"
        elif ! grep -q -- "$reason" "$work/refused.log"; then
            cat "$work/refused.log"
            fail "refused without \"$reason\": $arguments"
        fi
        [[ $(cd "$work/refused$n" && find . -mindepth 1) == $'./dist\n./dist/earlier' &&
            $(cat "$folder/earlier") == earlier ]] ||
            fail "after \"$reason\": $(cd "$work/refused$n" && find . -mindepth 1 | tr '\n' ' ')"
    done
    finish
}

# A time-stamping server on a free port of this machine: openssl answers each request.
start_tsa() {
    certificate tsa time_stamping
    cat >>"$keys/ca.cnf" <<EOF
[tsa]
default_tsa = throwaway_tsa
[throwaway_tsa]
serial = $keys/tsa-serial
signer_cert = $keys/tsa.pem
signer_key = $keys/tsa.key
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256
ess_cert_id_alg = sha256
EOF
    echo 01 >"$keys/tsa-serial"
    python3 -c '
import http.server, subprocess, sys
class Reply(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        query = self.rfile.read(int(self.headers["Content-Length"]))
        made = subprocess.run(["openssl", "ts", "-reply", "-config", sys.argv[1],
                               "-queryfile", "/dev/stdin", "-out", "/dev/stdout"],
                              input=query, capture_output=True)
        self.send_response(200 if made.returncode == 0 else 500)
        self.send_header("Content-Type", "application/timestamp-reply")
        self.send_header("Content-Length", str(len(made.stdout)))
        self.end_headers()
        self.wfile.write(made.stdout)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Reply)
print(server.server_address[1], flush=True)
server.serve_forever()
' "$keys/ca.cnf" >"$work/tsa-port" &
    tsa_pid=$!
    for _ in $(seq 50); do
        [[ -s $work/tsa-port ]] && return 0
        sleep 0.1
    done
    echo "signed_release: the time-stamping server did not start"
    exit 1
}

check_timestamp() {
    start_tsa
    local url
    url=http://127.0.0.1:$(cat "$work/tsa-port")/
    release "$work/stamped" "${sign_with_file[@]}" --timestamp "$url" >"$work/release.log" 2>&1 ||
        { cat "$work/release.log"; fail "the release with a timestamp failed"; finish; }
    check_folder "$work/stamped"
    verifies -TSA-CAfile "$keys/ca.pem" "$work/stamped/Quandor.exe" ||
        { cat "$work/verify.log"; fail "the timestamped release does not verify"; }
    grep -q 'Timestamp Server Signature verification: ok' "$work/verify.log" ||
        { cat "$work/verify.log"; fail "the release has no verified timestamp"; }
    unsigned_inside "$work/stamped/Quandor.exe" ||
        fail "the timestamped program without its signature is not the program as built"
    finish
}

check_token() {
    local module=/usr/lib/x86_64-linux-gnu/softhsm/libsofthsm2.so
    [[ -f $module ]] || { echo "signed_release: $module is missing (softhsm2)"; exit 1; }
    export SOFTHSM2_CONF=$work/softhsm2.conf
    mkdir "$work/tokens"
    printf 'directories.tokendir = %s\nobjectstore.backend = file\n' "$work/tokens" \
        >"$SOFTHSM2_CONF"
    printf '2468\n' >"$keys/pin"
    openssl pkcs8 -topk8 -nocrypt -in "$keys/signing.key" -out "$keys/signing.p8" &&
        softhsm2-util --init-token --free --label quandor-test --so-pin 13579 --pin 2468 \
            >/dev/null &&
        softhsm2-util --import "$keys/signing.p8" --token quandor-test --label signing --id 01 \
            --pin 2468 >/dev/null ||
        { echo "signed_release: softhsm2 cannot hold the key"; exit 1; }
    cat "$keys/signing.pem" "$keys/ca.pem" >"$keys/chain.pem"
    local run
    for run in 1 2; do
        release "$work/token$run" --pkcs11-module "$module" \
            --key "pkcs11:token=quandor-test;object=signing;type=private" \
            --certs "$keys/chain.pem" --password-file "$keys/pin" >"$work/release.log" 2>&1 ||
            { cat "$work/release.log"; fail "the release with the token failed"; finish; }
        check_folder "$work/token$run"
        verifies "$work/token$run/Quandor.exe" ||
            { cat "$work/verify.log"; fail "the release signed on the token does not verify"; }
    done
    cmp "$work/token1/Quandor.exe" "$work/token2/Quandor.exe" ||
        fail "two releases signed on the token differ"
    unsigned_inside "$work/token1/Quandor.exe" ||
        fail "the program signed on the token without its signature is not the program as built"
    finish
}

check_installs() {
    local installed=$1 state=$2
    shift 2
    local runner=("$@")
    local copy="$state/prefix/drive_c/$installed"
    release "$work/dist" "${sign_with_file[@]}" >"$work/release.log" 2>&1 ||
        { cat "$work/release.log"; fail "the release failed"; finish; }
    # A copy from an earlier run must not pass for this one's.
    rm -rf "$(dirname "$copy")"
    "${runner[@]}" --dir "$state" "$work/dist/QuandorSetup.exe" /S
    local code=$?
    [[ $code -eq 0 ]] || fail "the signed setup's quiet installation ended with $code"
    if [[ ! -f $copy ]]; then
        fail "nothing installed at $copy"
    else
        cmp "$copy" "$work/dist/QuandorSetup.exe" || fail "the installed copy is not the setup"
        verifies "$copy" || { cat "$work/verify.log"; fail "the installed copy does not verify"; }
    fi
    finish
}

case $check in
files | refused | timestamp | token) "check_$check" ;;
installs) check_installs "$@" ;;
*)
    echo "signed_release: unknown check $check"
    exit 2
    ;;
esac
