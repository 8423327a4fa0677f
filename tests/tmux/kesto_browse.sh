#!/usr/bin/env bash
# KESTO's browse by call in a real terminal on a demo log: from the main menu
# through the browse-mode choice, type the beginning of a call, open its
# contact, set "He wants" in its QSL bits and save, mark the next contact
# deleted with Alt+D, and leave. Then only those two bytes of KESTO.DAT have
# changed, KESTO.QSL counts one card requested and QSL.IDX names the contact.
# Last, "kesto /CALL" opens the browse at that call and ends with it.
source "$(dirname "$0")/lib.sh"

LOG="$WORK_DIR/log"
mkdir -p "$LOG"
cd "$LOG"
# The log, its index, and the QSL statistics with QSL.IDX to match.
"$BIN_DIR/demolog" --call W1AW --contacts 200 >/dev/null

byte() {  # byte FILE OFFSET: one byte as a decimal number
  od -An -tu1 -j "$2" -N1 "$1" | tr -d ' '
}

# The call keys in index order ("CALL<TAB>RECORD"): equal calls newest first.
"$BIN_DIR/idxtool" dump KESTO.IDX | grep -v '^[!#]' >"$WORK_DIR/calls"
# The contact to edit: the newest of its call, live, with no QSL bits set and
# no outstanding request of its call in QSL.IDX; the contact to delete: the
# next row of the browse, live.
edit_call='' edit_rec='' del_rec=''
prev_call=''
while IFS=$'\t' read -r call rec; do
  if [[ -n $edit_rec && -z $del_rec ]]; then
    if [[ $(byte KESTO.DAT $(((rec - 1) * 200 + 198))) != 255 ]]; then del_rec=$rec; break; fi
    edit_call='' edit_rec=''
  fi
  if [[ -z $edit_rec && $call != "$prev_call" ]]; then
    offset=$(((rec - 1) * 200))
    if [[ $(byte KESTO.DAT $((offset + 199))) == 0 && $(byte KESTO.DAT $((offset + 198))) != 255 ]] &&
      ! "$BIN_DIR/idxtool" find QSL.IDX "$call" >/dev/null 2>&1; then
      edit_call=$call edit_rec=$rec
    fi
  fi
  prev_call=$call
done <"$WORK_DIR/calls"
[[ -n $del_rec ]] || fail "no suitable pair of contacts in the demo log"
cp KESTO.DAT "$WORK_DIR/before.dat"
cp KESTO.QSL "$WORK_DIR/before.qsl"

start_shell "$LOG"
type_text 'kesto; echo "EXIT=$?"'
send Enter
wait_for "Main Menu KESTO"
send M-b
wait_for "Select Browse Mode"
send M-c
wait_for "Browse Log File by Call"
type_text "$edit_call"
wait_for "Browse Log File by Call {30}${edit_call}"
wait_for "^║? *${edit_call} "
send Enter
wait_for "QSL control"
# Tab from the call sign to the QSL box (ten boxes on), H sets "He wants".
for _ in 1 2 3 4 5 6 7 8 9 10; do send Tab; done
type_text h
wait_for "He wants"
send M-d
wait_for "Save log record"
send M-s
wait_for "Browse Log File by Call"
send Down
send M-d
wait_for ">> DEL <<"
send Escape
wait_for "Select Browse Mode"
send M-e
wait_for "Main Menu KESTO"
send Escape
wait_for '^EXIT=0'

# Only the QSL byte of the edited contact and the mark of the deleted one
# differ, whatever the form wrote back of the rest of the edited record.
changes=$(cmp -l "$WORK_DIR/before.dat" KESTO.DAT || true)
edit_qsl=$(((edit_rec - 1) * 200 + 199 + 1))  # cmp counts from 1
del_mark=$(((del_rec - 1) * 200 + 198 + 1))
while read -r at old new; do
  [[ -z $at ]] && continue
  if ((at == edit_qsl)); then
    [[ $old == 0 && $new == 1 ]] || fail "QSL byte of record $edit_rec: $old -> $new (octal)"
  elif ((at == del_mark)); then
    [[ $new == 377 ]] || fail "DelMark of record $del_rec: $old -> $new (octal)"
  elif ((at <= (edit_rec - 1) * 200 || at > edit_rec * 200)); then
    fail "byte $at changed outside the two contacts: $old -> $new"
  fi
done <<<"$changes"
grep -qE "^ *$edit_qsl +0 +1$" <<<"$changes" || fail "QSL byte of record $edit_rec unchanged"
grep -qE "^ *$del_mark +[0-7]+ +377$" <<<"$changes" || fail "record $del_rec not marked deleted"

# KESTO.QSL: w20 (cards requested, bytes 40-41) is one more, every other
# counter as before.
counter() { od -An -td2 -j "$2" -N2 "$1" | tr -d ' '; }
requested=$(counter "$WORK_DIR/before.qsl" 40)
[[ $(counter KESTO.QSL 40) == $((requested + 1)) ]] || fail "cards requested not $((requested + 1))"
{ cmp -l "$WORK_DIR/before.qsl" KESTO.QSL || true; } | awk '$1 != 41 && $1 != 42 { bad = 1 } END { exit bad }' ||
  fail "other QSL counters changed"
[[ $("$BIN_DIR/idxtool" find QSL.IDX "$edit_call") == "$edit_call"$'\t'"$edit_rec" ]] ||
  fail "QSL.IDX does not name record $edit_rec for $edit_call"

# The command-line browse opens at the call and ends KESTO with its window.
type_text "clear; kesto /$(tr 'A-Z' 'a-z' <<<"$edit_call"); echo \"SECOND=\$?\""
send Enter
wait_for "Browse Log File by Call {30}${edit_call}"
send Escape
wait_for '^SECOND=0'
screen | grep -q "Main Menu" && fail "the main menu appeared after the command-line browse"
echo "kesto_browse: ok"
