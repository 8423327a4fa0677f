#!/usr/bin/env bash
# A maintenance run killed half way through its renames, then VANDRELL is the
# first program started on the log: before its first screen it has finished
# the renames the intent file KESTO.MNT names, and a damaged intent file
# makes it refuse the log without touching it.
source "$(dirname "$0")/lib.sh"

LOG="$WORK_DIR/log"
mkdir -p "$LOG"
cd "$LOG"
"$BIN_DIR/demolog" --call W1AW --contacts 50 >/dev/null
# The state a kill leaves after the first two renames: KESTO.DAT and KESTO.IDX
# are new, QSL.IDX and KESTO.QSL still wait as QSL.DDD and KESTOQSL.DDD.
head -c 2000 KESTO.DAT >new.dat && mv new.dat KESTO.DAT
cp KESTO.IDX QSL.DDD
head -c 512 /dev/zero | tr '\0' '\1' >KESTOQSL.DDD
size() { stat -c %s "$1"; }
printf 'KESTO REPLACE 1\r\nKESTO.DDD KESTO.DAT %s\r\nSCRATCH.IDX KESTO.IDX %s\r\nQSL.DDD QSL.IDX %s\r\nKESTOQSL.DDD KESTO.QSL 512\r\nEND\r\n' \
  "$(size KESTO.DAT)" "$(size KESTO.IDX)" "$(size QSL.DDD)" >KESTO.MNT
cp QSL.DDD "$WORK_DIR/new-qsl.idx"

start_shell "$LOG"
type_text 'vandrell; echo "VANDRELL_EXIT=$?"'
send Enter
wait_for 'do you want to change your call sign'
[[ ! -e KESTO.MNT && ! -e QSL.DDD && ! -e KESTOQSL.DDD ]] || fail "the replacement was not finished"
cmp -s QSL.IDX "$WORK_DIR/new-qsl.idx" || fail "QSL.IDX is not the new one"
cmp -s KESTO.QSL <(head -c 512 /dev/zero | tr '\0' '\1') ||
  fail "KESTO.QSL is not the new one"
tmx kill-session -t main

# A damaged intent file: vandrell says why and ends before its first screen.
cd "$LOG"
printf 'damaged' >KESTO.MNT
cp KESTO.DAT "$WORK_DIR/before.dat"
start_shell "$LOG"
type_text 'vandrell; echo "VANDRELL_EXIT=$?"'
send Enter
wait_for 'an interrupted maintenance run could not be finished'
wait_for '^VANDRELL_EXIT=2'
cmp -s KESTO.DAT "$WORK_DIR/before.dat" || fail "KESTO.DAT changed"
echo "vandrell_finishes_maintenance: ok"
