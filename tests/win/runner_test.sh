#!/usr/bin/env bash
# runner_test.sh PROBE STATE RUNNER...: the Wine runner passes arguments, output and exit codes
# through; a program run with no session open opens one and closes it again (its Xvfb
# included), and two such runs at once take turns; a session opened with --start holds several
# programs at once until --stop, which ends what still runs in it. Uses its own state folder,
# apart from the tests' sessions.
set -uo pipefail
probe=$1 state=$2
shift 2
runner=("$@")
failures=0
fail() {
    echo "runner_test: $*"
    failures=$((failures + 1))
}

rm -rf "$state"
mkdir -p "$state"
# The probe writes text-mode lines: "\r\n" ends them.
run() { DISPLAY="" "${runner[@]}" --dir "$state" "$probe" "$@" | tr -d '\r'; }
xvfb_of_session() { sed -n 2p "$state/session" 2>/dev/null; }
runs_still() { [[ -n $1 && -d /proc/$1 ]]; }

# Alone: each run opens a session for itself and closes it.
for code in 0 3 255; do
    output=$(run "$code" exit code "$code")
    rc=$?
    [[ $rc -eq $code ]] || fail "exit code $rc, not $code"
    [[ $output == "exit code $code" ]] || fail "output '$output', not 'exit code $code'"
    [[ ! -e $state/session ]] || fail "a run alone left its session open"
done
[[ -f $state/prefix/.quandor-ready && -f $state/prefix/system.reg ]] ||
    fail "the prefix was not made"
# Two alone at once take turns, and each closes what it opened.
run 21 first >"$state/first" &
first=$!
run 22 second >"$state/second"
[[ $? -eq 22 && $(<"$state/second") == second ]] || fail "the second of two alone failed"
wait "$first"
[[ $? -eq 21 && $(<"$state/first") == first ]] || fail "the first of two alone failed"
[[ ! -e $state/session ]] || fail "two runs alone left a session open"

# An opened session: --start prints its display, holds four programs at once and stays open
# after them until --stop.
display=$(DISPLAY="" "${runner[@]}" --dir "$state" --start) || fail "--start failed"
[[ $display =~ ^:[0-9]+$ ]] || fail "--start printed '$display', not a display"
xvfb=$(xvfb_of_session)
runs_still "$xvfb" || fail "no Xvfb after --start"
pids=()
for i in 1 2 3 4; do
    run "$((10 + i))" parallel "$i" >"$state/out$i" &
    pids+=($!)
done
for i in 1 2 3 4; do
    wait "${pids[$((i - 1))]}"
    rc=$?
    [[ $rc -eq $((10 + i)) ]] || fail "parallel run $i: exit code $rc"
    [[ $(<"$state/out$i") == "parallel $i" ]] || fail "parallel run $i: output $(<"$state/out$i")"
done
runs_still "$xvfb" || fail "the opened session's Xvfb ended with its programs"
[[ $(DISPLAY="" "${runner[@]}" --dir "$state" --start) == "$display" ]] ||
    fail "a second --start did not find the open session"

# --stop ends what still runs in the session, then the session, its Xvfb with it. The waiting
# program is seen running first: its line is in the output file that the runner keeps for it.
run wait >/dev/null 2>&1 &
waiting=$!
started=0
for _ in $(seq 300); do
    if grep -qs '^waiting' "$state"/out.*; then
        started=1
        break
    fi
    sleep 0.1
done
[[ $started -eq 1 ]] || fail "the waiting program did not start"
"${runner[@]}" --dir "$state" --stop || fail "--stop failed"
for _ in $(seq 100); do
    kill -0 "$waiting" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$waiting" 2>/dev/null; then
    fail "the waiting program still runs after --stop"
    kill "$waiting"
fi
wait "$waiting" 2>/dev/null
runs_still "$xvfb" && fail "Xvfb $xvfb still runs after --stop"
[[ ! -e $state/session ]] || fail "the session is still recorded after --stop"

# A program outside any build folder needs --dir.
output=$("${runner[@]}" /nonexistent/program.exe 2>&1)
rc=$?
[[ $rc -ne 0 && $output == *"not inside a build folder"* ]] || fail "no refusal without --dir: $output"

[[ $failures -eq 0 ]] || exit 1
echo "runner_test: ok"
