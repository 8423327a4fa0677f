#!/usr/bin/env bash
# A first installation as an operator makes it: vandrell in an empty directory
# left with Esc at its first question makes nothing; then typed through in a
# real terminal (call, Tab, time zone, printer, the closing message), and
# kesto there shows the main menu caption with that call.
source "$(dirname "$0")/lib.sh"

LOG="$WORK_DIR/log"
mkdir -p "$LOG"
start_shell "$LOG"

type_text 'vandrell; echo "FIRST_EXIT=$?"'
send Enter
wait_for 'Enter your basic call sign now'
send Escape
wait_for '^FIRST_EXIT=0'
[[ -z $(ls -A "$LOG") ]] || fail "Esc at the first question left files: $(ls -A "$LOG")"
type_text 'clear'
send Enter

setup_log_with_vandrell w1aw -5

for f in KESTO.DAT KESTO.IDX KESTO.QSL QSL.IDX DXCC.DAT; do
  [[ -f $LOG/$f ]] || fail "vandrell made no $f"
done
[[ $(stat -c %s "$LOG/KESTO.DAT") == 600 ]] || fail "KESTO.DAT is not a control record and two contacts"
# Printer type 2 (HP) and SetupMark "1" in the control record.
[[ $(od -An -tu1 -j122 -N1 "$LOG/KESTO.DAT" | tr -d ' ') == 2 ]] || fail "printer type not stored"
[[ $(dd if="$LOG/KESTO.DAT" bs=1 skip=199 count=1 2>/dev/null) == 1 ]] || fail "SetupMark not stored"

# The index files, read back by the index tool once it is built.
if [[ -x $BIN_DIR/idxtool ]]; then
  "$BIN_DIR/idxtool" check "$LOG/KESTO.IDX" >/dev/null || fail "KESTO.IDX fails the index check"
  [[ $("$BIN_DIR/idxtool" dump "$LOG/KESTO.IDX") == $'SAMPLEA\t2\nSAMPLEB\t3' ]] ||
    fail "KESTO.IDX does not hold the two sample call keys"
  [[ -z $("$BIN_DIR/idxtool" dump "$LOG/QSL.IDX") ]] || fail "QSL.IDX is not empty"
fi

type_text 'kesto; echo "KESTO_EXIT=$?"'
send Enter
wait_for 'Main Menu KESTO - Version 3\.10 {30}W1AW'
send Escape
wait_for '^KESTO_EXIT=0'
echo "vandrell_first_run: ok"
