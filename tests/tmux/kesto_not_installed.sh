#!/usr/bin/env bash
# KESTO on a log whose control record holds no call sign refuses to start
# with the "VANDRELL not run" message, then leaves the terminal usable.
source "$(dirname "$0")/lib.sh"

LOG="$WORK_DIR/log"
mkdir -p "$LOG"
(cd "$LOG" && "$BIN_DIR/demolog" --call "" --contacts 5 >/dev/null)

start_shell "$LOG"
type_text 'kesto -w1aw; echo "EXIT=$?"'
send Enter
wait_for 'VANDRELL not run'
wait_for 'You have not properly installed KESTO\. Please run VANDRELL!'
send Enter
wait_for '^EXIT=1'
type_text 'echo usable-$((6*7))'
send Enter
wait_for '^usable-42'
echo "kesto_not_installed: ok"
