#!/usr/bin/env bash
# The run command on this build: it says what it builds and shows the build's
# progress, builds only kesto, klaven, demolog and vandrell (with their
# libraries, no test or benchmark). On a directory of the operator's without a
# log it runs VANDRELL there first, never a demo log: Esc there ends it
# without KESTO; set up through VANDRELL, KESTO starts on the new log.
source "$(dirname "$0")/lib.sh"

REPO="$(cd "$(dirname "$0")/../.." && pwd)"
BUILD_DIR="$(dirname "$BIN_DIR")"
# run.sh configures its build as RelWithDebInfo; on a build of another type
# it would rebuild everything under the other tests' feet.
grep -qx 'CMAKE_BUILD_TYPE:STRING=RelWithDebInfo' "$BUILD_DIR/CMakeCache.txt" 2>/dev/null ||
  { echo "kesto_run_sh: skipped (the build is not RelWithDebInfo)"; exit 0; }

LOG="$WORK_DIR/log"
mkdir -p "$LOG"
start_shell "$LOG"
# Everything the pane shows goes to a file too: the build's lines scroll away
# before KESTO takes the screen.
tmx pipe-pane -t main -o "cat >>'$WORK_DIR/raw'"
run_sh="KESTO_BUILD_DIR='$BUILD_DIR' bash '$REPO/tools/run.sh' '$LOG'; echo \"RUN_EXIT=\$?\""

# Esc at VANDRELL's first question: no log, no KESTO, no demo log.
type_text "$run_sh"
send Enter
wait_for 'Enter your basic call sign now'
send Escape
wait_for '^RUN_EXIT=1'
[[ -z $(ls -A "$LOG") ]] || fail "run.sh left files in the log directory: $(ls -A "$LOG")"
out="$WORK_DIR/out"
tr -d '\r' <"$WORK_DIR/raw" >"$out"
grep -q 'Building kesto, klaven, demolog and vandrell' "$out" || fail "run.sh did not say what it builds"
grep -qE '^\[ *[0-9]+%\] Built target kesto$' "$out" || fail "run.sh showed no build progress"
grep -qE 'Built target (klaven|demolog|vandrell)$' "$out" || fail "run.sh did not build its programs"
if grep -qE 'Built target .*(_tests|_bench|_fuzzer)$|Built target (idxtool|dxcclookup)$' "$out"; then
  fail "run.sh built what it does not run: $(grep -E 'Built target' "$out" | tr '\n' ' ')"
fi
grep -q "No log in $LOG: VANDRELL sets one up there first." "$out" || fail "VANDRELL was not run"
grep -q "making a demo log" "$out" && fail "a demo log was made in the operator's directory"
grep -q "VANDRELL ended before it made a log; KESTO is not started." "$out" ||
  fail "run.sh did not say why KESTO was not started"

# Set up through VANDRELL: KESTO starts on the operator's own log.
type_text "clear; $run_sh"
send Enter
answer_vandrell k1abc 5
wait_for 'Main Menu KESTO - Version 3\.10 {30}K1ABC'
send Escape
wait_for '^RUN_EXIT=0'
[[ $(stat -c %s "$LOG/KESTO.DAT") == 600 ]] || fail "KESTO.DAT is not VANDRELL's new log"
echo "kesto_run_sh: ok"
