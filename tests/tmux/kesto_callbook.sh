#!/usr/bin/env bash
# The offline call book in the real programs: a small l_amat.zip in the FCC's
# layouts (EN, HD, AM) imported with kesto-callbook; kesto started with
# KESTO_CALLBOOK=uls:BOOK proposes name and "City, St" for a new call in the
# add form, and nothing for a cancelled licence.
source "$(dirname "$0")/lib.sh"

LOG="$WORK_DIR/log"
mkdir -p "$LOG"
python3 - "$WORK_DIR/l_amat.zip" <<'PY'
import sys, zipfile
def line(kind, count, fields):
    return kind + "".join("|" + fields.get(i, "") for i in range(2, count + 1)) + "\r\n"
en = (line("EN", 30, {2: "1001", 5: "K1ABC", 6: "L", 8: "Smith, John", 9: "John", 11: "Smith",
                      16: "12 Elm St", 17: "Newington", 18: "CT", 19: "061111234"}) +
      line("EN", 30, {2: "1002", 5: "W1OLD", 6: "L", 8: "Gone, Old", 9: "Old", 11: "Gone",
                      16: "1 Past Rd", 17: "Hartford", 18: "CT", 19: "06101"}))
hd = line("HD", 59, {2: "1001", 5: "K1ABC", 6: "A", 7: "HA"}) + \
     line("HD", 59, {2: "1002", 5: "W1OLD", 6: "C", 7: "HA"})
am = line("AM", 18, {2: "1001", 5: "K1ABC", 6: "E"})
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("EN.dat", en)
    z.writestr("HD.dat", hd)
    z.writestr("AM.dat", am)
PY

start_shell "$LOG"
setup_log_with_vandrell w1aw 0

type_text "clear; kesto-callbook import $WORK_DIR/l_amat.zip $WORK_DIR/fcc.book"
send Enter
wait_for '1 station written, 0 malformed lines skipped'
type_text "clear; KESTO_CALLBOOK=uls:$WORK_DIR/fcc.book kesto; echo \"KESTO_EXIT=\$?\""
send Enter
wait_for 'Main Menu KESTO'
send M-a
wait_for 'Add log record'
type_text 'k1abc'
send Tab
wait_for 'John'
wait_for 'Newington, Ct'
send Escape
wait_for 'Discard this contact\?'
send M-y
wait_for 'Exit or press <Esc>'
send M-a
wait_for 'Add log record'
type_text 'w1old'
send Tab
sleep 0.3
screen | grep -q 'Hartford' && fail "a cancelled licence was proposed"
send Escape
wait_for 'Discard this contact\?'
send M-y
wait_for 'Exit or press <Esc>'
send Escape
wait_for '^KESTO_EXIT=0'
echo "kesto_callbook: ok"
