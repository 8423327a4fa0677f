#!/usr/bin/env bash
# KESTO in a terminal of 80 columns and 24 lines, the size xterm, tmux and
# screen open at: the main menu whole, a contact added through every box of
# the add form with its caption and bottom line in sight, the browse by call
# with its title and key line; then at 23 lines the "too small" notice.
source "$(dirname "$0")/lib.sh"

LOG="$WORK_DIR/log"
mkdir -p "$LOG"
(cd "$LOG" && "$BIN_DIR/demolog" --call W1AW --contacts 50 >/dev/null)

start_shell "$LOG"
tmx resize-window -t main -x 80 -y 24
type_text 'clear; kesto; echo "EXIT=$?"'
send Enter
wait_for "Main Menu KESTO - Version 3\.10 {30}W1AW"
wait_for "Exit or press <Esc>"
screen | grep -q 'too small' && fail "80x24 is refused"
# The menu's frame: top and bottom corners both on the screen.
screen | grep -q '╔' || fail "the menu's top frame is not shown"
screen | grep -q '╚' || fail "the menu's bottom frame is not shown"

send M-a
wait_for "Add log record"
wait_for "When done, press Alt-D or click done button"
type_text 'ja1tst'
for _ in 1 2 3 4 5; do send Tab; done
type_text '7030'
send Tab
type_text 'cw'
send M-d
wait_for "Save this record to log file"
send M-y
wait_for "Add log record"
send Escape
wait_for "Main Menu KESTO"
"$BIN_DIR/idxtool" find "$LOG/KESTO.IDX" JA1TST >/dev/null || fail "the contact was not saved"

send M-b
wait_for "Select Browse Mode"
send M-c
wait_for "Browse Log File by Call"
type_text 'ja1tst'
wait_for "JA1TST"
send Escape
wait_for "Select Browse Mode"
send M-e
wait_for "Main Menu KESTO"

# One line fewer is too small.
tmx resize-window -t main -x 80 -y 23
wait_for 'too small'
wait_for '24 lines'
tmx resize-window -t main -x 80 -y 24
wait_gone 'too small'
wait_for "Main Menu KESTO"
send Escape
wait_for '^EXIT=0'
echo "kesto_80x24: ok"
