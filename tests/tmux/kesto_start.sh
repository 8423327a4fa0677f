#!/usr/bin/env bash
# KESTO in a real terminal on a demo log: the main menu caption with the call,
# Esc ends it, and the shell is usable afterwards.
source "$(dirname "$0")/lib.sh"

LOG="$WORK_DIR/log"
mkdir -p "$LOG"
(cd "$LOG" && "$BIN_DIR/demolog" --call W1AW --contacts 50 >/dev/null)

start_shell "$LOG"
type_text 'kesto; echo "EXIT=$?"'
send Enter
wait_for "Main Menu KESTO - Version 3\.10 {30}W1AW"
wait_for "Exit or press <Esc>"
send Escape
wait_for '^EXIT=0'
# The terminal is back in its normal mode: typed text echoes and runs.
# Code page 437 frame characters reach the screen as Unicode box drawing.
type_text 'clear; kesto; echo "SECOND=$?"'
send Enter
wait_for "╔═+Main Menu KESTO"
# Alt plus the highlighted letter presses the Exit button.
send M-e
wait_for '^SECOND=0'
type_text 'clear; echo usable-$((6*7))'
send Enter
wait_for '^usable-42'
echo "kesto_start: ok"
