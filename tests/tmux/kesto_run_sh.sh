#!/usr/bin/env bash
# The run command on this build: it says what it builds and shows the build's
# progress, builds only kesto, klaven and demolog (with their libraries, no
# test or benchmark), makes the demo log and starts KESTO on it.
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
type_text "KESTO_BUILD_DIR='$BUILD_DIR' bash '$REPO/tools/run.sh' '$LOG'; echo \"RUN_EXIT=\$?\""
send Enter
wait_for 'Main Menu KESTO'
send Escape
wait_for '^RUN_EXIT=0'
out="$WORK_DIR/out"
tr -d '\r' <"$WORK_DIR/raw" >"$out"
grep -q 'Building kesto, klaven and demolog' "$out" || fail "run.sh did not say what it builds"
grep -qE '^\[ *[0-9]+%\] Built target kesto$' "$out" || fail "run.sh showed no build progress"
grep -qE 'Built target (klaven|demolog)$' "$out" || fail "run.sh did not build klaven and demolog"
if grep -qE 'Built target .*(_tests|_bench|_fuzzer)$|Built target (vandrell|idxtool)$' "$out"; then
  fail "run.sh built what it does not run: $(grep -E 'Built target' "$out" | tr '\n' ' ')"
fi
grep -q "No log in $LOG: making a demo log there." "$out" || fail "no demo log was made"
[[ -f $LOG/KESTO.DAT ]] || fail "no KESTO.DAT in the log directory"
echo "kesto_run_sh: ok"
