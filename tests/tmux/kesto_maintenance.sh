#!/usr/bin/env bash
# The maintenance run in a real terminal on a demo log: from the main menu
# through the Maint form's Continue (KLAVEN runs as a child program in the
# middle) to its summary, back to the menu; then a contact added in the same KESTO run goes
# into the new log and its new index. Afterwards the deleted contacts are
# gone, the index checks clean and no work file is left.
source "$(dirname "$0")/lib.sh"

LOG="$WORK_DIR/log"
mkdir -p "$LOG"
cd "$LOG"
"$BIN_DIR/demolog" --call W1AW --contacts 300 >/dev/null
# Records kept: the control record and every contact not marked deleted.
kept=$(od -An -tu1 -v -w200 KESTO.DAT | awk 'NR == 1 || $199 != 255 { n++ } END { print n }')
[[ $kept -lt 301 ]] || fail "the demo log has no deleted contact"

start_shell "$LOG"
type_text 'kesto; echo "KESTO_EXIT=$?"'
send Enter
wait_for "Main Menu KESTO"
send M-m
wait_for "Log File Maintenance"
wait_for "Re-sorts your log file into the proper order for date searching"
send M-c
# The run ends with its summary.
wait_for "Maintenance finished: [0-9]+ contacts kept, [0-9]+ deleted"
send Enter
wait_for "Exit or press <Esc>"
[[ $(stat -c %s KESTO.DAT) == $((kept * 200)) ]] || fail "KESTO.DAT does not hold $kept records"

# A new contact after the run: record kept + 1 of the new files.
send M-a
wait_for 'Add log record'
type_text 'zz9zz'; send Tab
type_text 'max'; send Tab
type_text 'nowhere'; send Tab
send Tab Tab  # date and time as stamped
type_text '7030.00'; send Tab
type_text 'cw'; send Tab
type_text '599'; send Tab
type_text '599'; send Tab
send Tab  # no SELCAL
wait_for 'Select by entering first character'
send Tab Tab
wait_for 'Save this record to log file'
send M-y
wait_for 'When done, press Alt-D'
send Escape
wait_for 'Exit or press <Esc>'
send Escape
wait_for '^KESTO_EXIT=0'

[[ $(stat -c %s KESTO.DAT) == $(((kept + 1) * 200)) ]] || fail "the new contact is not in the new KESTO.DAT"
[[ $("$BIN_DIR/idxtool" find KESTO.IDX ZZ9ZZ) == "ZZ9ZZ"$'\t'"$((kept + 1))" ]] ||
  fail "KESTO.IDX does not name record $((kept + 1)) for ZZ9ZZ"
"$BIN_DIR/idxtool" check KESTO.IDX >/dev/null || fail "KESTO.IDX does not check clean"
"$BIN_DIR/idxtool" check QSL.IDX >/dev/null || fail "QSL.IDX does not check clean"
[[ $(od -An -tu1 -v -w200 KESTO.DAT | awk 'NR > 1 && $199 == 255' | wc -l) == 0 ]] ||
  fail "a deleted contact is still in the log"
for work in SCRATCH KESTO.DDD SCRATCH.IDX QSL.DDD KESTOQSL.DDD KESTO.MNT; do
  [[ ! -e $work ]] || fail "work file $work left behind"
done
echo "kesto_maintenance: ok"
