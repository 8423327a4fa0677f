#!/usr/bin/env bash
# Antenna headings as an operator gets them: vandrell in an empty directory
# with Yes to the heading question, the station at 40 0 N, 75 0 W in
# Headcalc with the chart to the disk file, Go (KLAVEN sorts the table as a
# child program); then BEAMHEAD, BEAMHEAD.IDX and HEADING are checked, and
# kesto's "Headings - antenna" shows the window for G3SXW from its G3 line.
source "$(dirname "$0")/lib.sh"

LOG="$WORK_DIR/log"
mkdir -p "$LOG"
start_shell "$LOG"

type_text 'vandrell; echo "VANDRELL_EXIT=$?"'
send Enter
wait_for 'Enter your basic call sign now\. Press <Tab> when done'
type_text w1aw
send Tab
wait_for 'e\.g\. 5 for New York'
send -l -- -5
send Enter
wait_for 'Printer Type Selection'
send M-h
wait_for 'Do you want to calculate antenna headings'
send M-y
wait_for 'Antenna heading calculations'
wait_for 'Latitudes south of equator are negative\.'
for field in 40 0 75 0; do
  type_text "$field"
  send Tab
done
send Tab Space  # Disk file
send M-g
wait_for 'Thanks for using KESTO\.'
send Enter
wait_for '^VANDRELL_EXIT=0'

lines=$(grep -c '' "$LOG/BEAMHEAD.DAT")
[[ $(stat -c %s "$LOG/BEAMHEAD") == $((lines * 52)) ]] || fail "BEAMHEAD is not one 52-byte line an entry"
g3=$(printf 'G3  %-30s%-3s%-3s%5s%-5s\r' England 49 229 3450 5553)
grep -qxF "$g3" "$LOG/BEAMHEAD" ||
  fail "BEAMHEAD has no G3 line for 40 N 75 W"
LC_ALL=C sort -c "$LOG/BEAMHEAD" || fail "BEAMHEAD is not sorted"
"$BIN_DIR/idxtool" check "$LOG/BEAMHEAD.IDX" >/dev/null || fail "BEAMHEAD.IDX fails the index check"
g3_line=$(grep -m1 -n '^G3 ' "$LOG/BEAMHEAD" | cut -d: -f1)
keys=$("$BIN_DIR/idxtool" dump "$LOG/BEAMHEAD.IDX")
grep -q "^G3   "$'\t'"$g3_line\$" <<<"$keys" ||
  fail "BEAMHEAD.IDX does not point G3 at line $g3_line"
grep -q 'Antenna heading chart for W1AW' "$LOG/HEADING" || fail "HEADING has no chart title"
[[ ! -e $LOG/BEAMHEAD.WRK && ! -e $LOG/BEAMIDX.WRK && ! -e $LOG/HEADING.WRK ]] ||
  fail "a work file was left behind"

type_text 'kesto; echo "KESTO_EXIT=$?"'
send Enter
wait_for 'Main Menu KESTO - Version 3\.10'
send M-h
wait_for 'Enter Callsign'
type_text g3sxw
send M-o
wait_for '^.         G3       England +49 229     3450   5553'
wait_for 'Up, Dn, PgUp, PgDn, Home, End, <Esc> to exit'
send End
wait_for '^.         ZZ0Z     Trindade & Martim Vaz'
send Escape
wait_for 'Enter Callsign'
send M-e
wait_for 'Main Menu KESTO - Version 3\.10'
send Escape
wait_for '^KESTO_EXIT=0'
echo "headings: ok"
