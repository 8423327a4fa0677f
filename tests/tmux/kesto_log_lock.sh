#!/usr/bin/env bash
# One program at a time on a log: while kesto has the log open in the
# terminal, a second kesto and a vandrell on the same log are refused with
# the first one's process number and touch nothing; the first goes on, adds
# a contact and ends normally; then the log is free again.
source "$(dirname "$0")/lib.sh"

LOG="$WORK_DIR/log"
mkdir -p "$LOG"
(cd "$LOG" && "$BIN_DIR/demolog" --call W1AW --contacts 20 >/dev/null)
cp "$LOG/KESTO.DAT" "$WORK_DIR/before.dat"
cp "$LOG/KESTO.IDX" "$WORK_DIR/before.idx"

start_shell "$LOG"
type_text 'kesto; echo "KESTO_EXIT=$?"'
send Enter
wait_for 'Main Menu KESTO - Version 3\.10 {30}W1AW'

pane_pid=$(tmx display-message -p -t main '#{pane_pid}')
first=""
end=$((SECONDS + DEADLINE_SECONDS))
while [[ -z $first ]] && ((SECONDS < end)); do
  first=$(pgrep -P "$pane_pid" -x kesto || true)
  [[ -n $first ]] || sleep 0.1
done
[[ -n $first ]] || fail "no kesto process under the pane's shell"

expected="This log is in use by another program (KESTO, process $first)."
for program in kesto vandrell; do
  rc=0
  (cd "$LOG" && "$BIN_DIR/$program" </dev/null >"$WORK_DIR/out" 2>"$WORK_DIR/err") || rc=$?
  [[ $rc == 3 ]] || fail "second $program ended with $rc: $(cat "$WORK_DIR/err")"
  [[ $(cat "$WORK_DIR/err") == "$expected" ]] || fail "second $program said: $(cat "$WORK_DIR/err")"
  [[ ! -s "$WORK_DIR/out" ]] || fail "second $program wrote to its terminal: $(od -c "$WORK_DIR/out" | head)"
done
cmp -s "$LOG/KESTO.DAT" "$WORK_DIR/before.dat" || fail "KESTO.DAT changed under the refusals"
cmp -s "$LOG/KESTO.IDX" "$WORK_DIR/before.idx" || fail "KESTO.IDX changed under the refusals"

# The first kesto is unaffected: it adds a contact.
wait_for 'Main Menu KESTO'
send M-a
wait_for 'Add log record'
type_text 'ja1xyz'; send Tab
type_text 'taro'; send Tab
type_text 'tokyo'; send Tab
send Tab Tab  # date and time as stamped
type_text '14070.00'; send Tab
type_text 'cw'; send Tab
type_text '579'; send Tab
type_text '599'; send Tab
send Tab  # no SELCAL
wait_for 'Select by entering first character'
type_text 'n'
send Tab
type_text 'lock'; send Tab
wait_for 'Save this record to log file'
send M-y
wait_for 'When done, press Alt-D'
send Escape
wait_for 'Exit or press <Esc>'
send Escape
wait_for '^KESTO_EXIT=0'

size=$(stat -c %s "$LOG/KESTO.DAT")
[[ $size == $(($(stat -c %s "$WORK_DIR/before.dat") + 200)) ]] || fail "KESTO.DAT is $size bytes"
"$BIN_DIR/idxtool" check "$LOG/KESTO.IDX" >/dev/null || fail "KESTO.IDX fails the index check"
"$BIN_DIR/idxtool" dump "$LOG/KESTO.IDX" | grep -q "^JA1XYZ	$((size / 200))\$" ||
  fail "KESTO.IDX has no call key of the new contact"

# Free again once kesto has ended: a view starts and ends normally.
type_text 'clear; kesto -ja1xyz; echo "VIEW_EXIT=$?"'
send Enter
wait_for 'View log entries'
wait_for '^VIEW_EXIT=0'
echo "kesto_log_lock: ok"
