#!/usr/bin/env bash
# Logging contacts through the real programs: vandrell sets up a log (W1AW,
# time zone 5), kesto under faketime adds two contacts from the main menu (a
# new call typed in full, a call already in the log whose name and QTH are
# proposed), "kesto -JA1XYZ" views one until the view timer closes it, and
# KESTO.DAT, KESTO.IDX, KESTO.QSL and QSL.IDX hold exactly what the add form
# writes.
source "$(dirname "$0")/lib.sh"

command -v faketime >/dev/null || { echo "kesto_add_contacts: skipped (no faketime)"; exit 0; }

LOG="$WORK_DIR/log"
mkdir -p "$LOG"
start_shell "$LOG"

setup_log_with_vandrell w1aw 5
# Records 2 and 3 are vandrell's sample contacts SAMPLEA and SAMPLEB.

# Local 10:05 on 14 March 2026 in a zone five hours behind UTC is 15:05 UTC:
# the stamp is the system's UTC.
type_text "clear; TZ=EST5 faketime '2026-03-14 10:05:00' kesto; echo \"KESTO_EXIT=\$?\""
send Enter
wait_for 'Main Menu KESTO - Version 3\.10 {30}W1AW'
send M-a
wait_for 'Add log record'

# Contact 1, a new call: everything typed.
type_text 'ja1xyz'
send Tab
wait_for '03-14-26'
wait_for '15:05'
type_text 'taro'; send Tab
type_text 'tokyo'; send Tab
send Tab Tab  # date and time as stamped
type_text '14070.00'; send Tab
type_text 'cw'; send Tab
type_text '579'; send Tab
type_text '599'; send Tab
send Tab  # no SELCAL
wait_for 'Select by entering first character'
type_text 'y'
wait_for 'You want'
send Tab
type_text 'tmux'; send Tab
wait_for 'Save this record to log file'
send M-y

# Contact 2, a call already in the log: name and QTH come from it; the mode
# of the contact before is proposed, selected, so typing replaces it.
wait_for 'When done, press Alt-D'
wait_for 'Mode +CW'
type_text 'ja1xyz'
send Tab
wait_for 'Taro'
wait_for 'Tokyo'
send Tab Tab Tab Tab  # name, QTH, date, time
send End BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace BSpace
type_text '7030.00'; send Tab
type_text 'cw'; send Tab
send Tab Tab Tab  # no reports, no SELCAL
type_text 'h'
wait_for 'He wants'
send Tab Tab
wait_for 'Save this record to log file'
send M-y

# A fresh form again; Esc ends adding, Esc ends kesto.
wait_for 'When done, press Alt-D'
send Escape
wait_for 'Exit or press <Esc>'
send Escape
wait_for '^KESTO_EXIT=0'

# The view of one call: its contact, then the view timer closes it.
type_text "clear; faketime '2026-03-14 10:09:00' kesto -ja1xyz; echo \"VIEW_EXIT=\$?\""
send Enter
wait_for 'View log entries'
wait_for 'Taro'
wait_for 'Press <Esc> to exit from view'
wait_for '^VIEW_EXIT=0'

# KESTO.DAT: the control record, two samples and the two new contacts.
[[ $(stat -c %s "$LOG/KESTO.DAT") == 1000 ]] || fail "KESTO.DAT does not hold five records"
spaces() { printf "%$1s" ''; }
{
  printf 'JA1XYZ\0'; spaces 6          # Call
  printf '\0'; spaces 4                # SelCal
  printf '14070.00\0 '                 # Freq
  printf '\x57\x02\x43\x02'            # SntRST 599, RcvRST 579
  printf 'Taro\0'; spaces 5            # Name
  printf 'Tokyo\0'; spaces 35          # Qth
  printf 'tmux\0'; spaces 96           # Cmnt, as typed
  printf '\x02\x00'                    # Mode CW
  printf '1505\0'; printf '031426\0'  # Time, Date
  printf '\x00\x02'                    # DelMark, QSL "You want"
} >"$WORK_DIR/record4"
dd if="$LOG/KESTO.DAT" bs=200 skip=3 count=1 2>/dev/null | cmp -s - "$WORK_DIR/record4" ||
  fail "record 4 is not the first contact: $(dd if="$LOG/KESTO.DAT" bs=200 skip=3 count=1 2>/dev/null | od -c)"
{
  printf 'JA1XYZ\0'; spaces 6
  printf '\0'; spaces 4
  printf '7030.00\0  '
  printf '\0\0\0\0'
  printf 'Taro\0'; spaces 5
  printf 'Tokyo\0'; spaces 35
  printf '\0'; spaces 100
  printf '\x02\x00'
  printf '1505\0'; printf '031426\0'
  printf '\x00\x01'                    # QSL "He wants"
} >"$WORK_DIR/record5"
dd if="$LOG/KESTO.DAT" bs=200 skip=4 count=1 2>/dev/null | cmp -s - "$WORK_DIR/record5" ||
  fail "record 5 is not the second contact: $(dd if="$LOG/KESTO.DAT" bs=200 skip=4 count=1 2>/dev/null | od -c)"

# KESTO.IDX: the samples' call keys and the three keys of each new contact.
"$BIN_DIR/idxtool" check "$LOG/KESTO.IDX" >/dev/null || fail "KESTO.IDX fails the index check"
expected_keys=$'!TARO\t5\n!TARO\t4\n#TOKYO\t5\n#TOKYO\t4\nJA1XYZ\t5\nJA1XYZ\t4\nSAMPLEA\t2\nSAMPLEB\t3'
[[ $("$BIN_DIR/idxtool" dump "$LOG/KESTO.IDX") == "$expected_keys" ]] ||
  fail "KESTO.IDX holds: $("$BIN_DIR/idxtool" dump "$LOG/KESTO.IDX")"

# QSL.IDX: the call has an outstanding request, named once.
[[ $("$BIN_DIR/idxtool" dump "$LOG/QSL.IDX") == $'JA1XYZ\t4' ]] ||
  fail "QSL.IDX holds: $("$BIN_DIR/idxtool" dump "$LOG/QSL.IDX")"

# KESTO.QSL: w20 (a card requested), w21 (a card awaited), w35 (DX on 40 m)
# and w37 (DX on 20 m) are 1, every other byte is zero.
{
  head -c 40 /dev/zero; printf '\x01\x00\x01\x00'
  head -c 26 /dev/zero; printf '\x01\x00'
  head -c 2 /dev/zero; printf '\x01\x00'
  head -c 436 /dev/zero
} >"$WORK_DIR/qsl"
cmp -s "$LOG/KESTO.QSL" "$WORK_DIR/qsl" || fail "KESTO.QSL: $(od -Ad -tu1 "$LOG/KESTO.QSL")"
echo "kesto_add_contacts: ok"
