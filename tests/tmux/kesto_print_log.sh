#!/usr/bin/env bash
# Printing the log from KESTO's main menu in a real terminal. vandrell sets up
# a new log, which gets the four built-in report definitions; a demo log of
# 150 contacts then takes its place. The standard listing goes to the disk
# file LOGBOOK.PRT, the call-sorted one to the printer (KESTO_PRINTER names a
# file), and Cancel in "Output to?" writes nothing.
source "$(dirname "$0")/lib.sh"

LOG="$WORK_DIR/log"
mkdir -p "$LOG"
start_shell "$LOG"
setup_log_with_vandrell W1AW 5
for f in LogBook.rdf LogBookX.rdf ByCall_N.rdf ByCall_X.rdf; do
  [[ -f "$LOG/$f" ]] || fail "vandrell did not copy $f into the new log"
done
"$BIN_DIR/demolog" --dir "$LOG" --call W1AW --contacts 150 --force >/dev/null

type_text "KESTO_PRINTER=$WORK_DIR/lpt1 kesto; echo \"EXIT=\$?\""
send Enter
wait_for "Main Menu KESTO"
send M-p
wait_for "Log File print selection"
send M-s
wait_for "Output to\?"
send M-d
wait_for "Main Menu KESTO"
send M-p
wait_for "Log File print selection"
send M-a
wait_for "Output to\?"
send M-p
wait_for "Main Menu KESTO"
send M-p
wait_for "Log File print selection"
send M-l
wait_for "Output to\?"
send M-c
wait_for "Main Menu KESTO"
send Escape
wait_for '^EXIT=0'

export LC_ALL=C
[[ -f "$LOG/LOGBOOK.PRT" ]] || fail "no LOGBOOK.PRT"
[[ ! -e "$LOG/BYCALL_X.PRT" ]] || fail "Cancel wrote BYCALL_X.PRT"
[[ ! -e "$LOG/SCRATCH.IDX" ]] || fail "SCRATCH.IDX left behind"
# Epson codes, a form feed before the first page, the end codes after the last.
[[ $(head -c 3 "$LOG/LOGBOOK.PRT" | od -An -tx1 | tr -d ' ') == 1b500c ]] ||
  fail "LOGBOOK.PRT does not start with ESC P and a form feed"
[[ $(tail -c 3 "$LOG/LOGBOOK.PRT" | od -An -tx1 | tr -d ' ') == 0c1b40 ]] ||
  fail "LOGBOOK.PRT does not end with a form feed and ESC @"
grep -aq 'Station W1AW   - printed' "$LOG/LOGBOOK.PRT" || fail "no page heading with the call"
# One row per contact: a date in its first column (standard) or a call
# (call-sorted), between the single vertical lines (code page 437 byte B3).
rows=$(grep -ac $'^\xb3[0-9][0-9]/[0-9][0-9]/[0-9][0-9]\xb3' "$LOG/LOGBOOK.PRT" || true)
[[ $rows == 150 ]] || fail "LOGBOOK.PRT has $rows contact rows, not 150"
[[ -f "$WORK_DIR/lpt1" ]] || fail "nothing reached the printer"
rows=$(grep -ac $'^\xb3[A-Z0-9/]\+ *\xb3[0-9][0-9]/' "$WORK_DIR/lpt1" || true)
[[ $rows == 150 ]] || fail "the printer got $rows contact rows, not 150"
# The call-sorted rows come in call order.
grep -a $'^\xb3[A-Z0-9/]\+ *\xb3[0-9][0-9]/' "$WORK_DIR/lpt1" | cut -c2-7 >"$WORK_DIR/calls"
sort -c "$WORK_DIR/calls" || fail "the call-sorted listing is not in call order"
echo "PASS"
