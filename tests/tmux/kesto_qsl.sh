#!/usr/bin/env bash
# KESTO's QSL menu in a real terminal on a demo log: the statistics, the
# DXCC window (answering each shared-prefix question with A), the WAS window
# and the outstanding requests, then back to the main menu and out. The
# answered contacts then hold their country's name in their Qth, so a second
# DXCC opening asks nothing.
source "$(dirname "$0")/lib.sh"
DXCC_LIST="$(cd "$(dirname "$0")/../../data" && pwd)/DXCC.DAT"

LOG="$WORK_DIR/log"
mkdir -p "$LOG"
cd "$LOG"
"$BIN_DIR/demolog" --call W1AW --contacts 300 >/dev/null
cp "$DXCC_LIST" .
# Contact 2 becomes one with Bouvet's shared prefix 3Y and no location, so
# the DXCC window must ask for it.
printf '3Y0X\0        ' | dd of=KESTO.DAT bs=1 seek=200 conv=notrunc status=none
{ printf '\0'; printf '%40s' ''; } | dd of=KESTO.DAT bs=1 seek=242 conv=notrunc status=none
cp KESTO.DAT "$WORK_DIR/before.dat"

# open_dxcc: the DXCC window for all modes, each question answered with A,
# until the list is ready; prints the number of questions.
open_dxcc() {
  send M-d
  wait_for '║ *► *Phone'
  send M-m
  local asked=0 end=$((SECONDS + DEADLINE_SECONDS))
  while ((SECONDS < end)); do
    local now
    now=$(screen)
    if grep -q '<Esc> when done, <Enter> to see prefix' <<<"$now"; then
      echo "$asked"
      return 0
    fi
    if grep -q 'Or press <Esc> to bypass the log entry' <<<"$now" &&
      grep -qE '^║ *Call: ' <<<"$now"; then
      send a
      asked=$((asked + 1))
      # The next screen is another question or the list: wait for the panel
      # to change before looking again.
      local before=$now wait_end=$((SECONDS + DEADLINE_SECONDS))
      while [[ $(screen) == "$before" ]] && ((SECONDS < wait_end)); do sleep 0.05; done
    else
      sleep 0.05
    fi
  done
  fail "the DXCC list never became ready"
}

start_shell "$LOG"
type_text 'kesto; echo "EXIT=$?"'
send Enter
wait_for "Main Menu KESTO"
send M-q
wait_for "═QSLs═"
send M-s
wait_for "Total DX QSOs=[0-9]+"
wait_for "Waiting for cards=[0-9]+"
send M-d
wait_for "═QSLs═"

first=$(open_dxcc)
wait_for "DXCC {18}All modes"
wait_for "Sov Mil Order Of Malta"
send End
wait_for "DXCC confirmed"
send Escape
wait_for "═QSLs═"
second=$(open_dxcc)
((first >= 1)) || fail "the DXCC window asked nothing for 3Y0X"
[[ $second == 0 ]] || fail "the second DXCC opening asked $second questions (first: $first)"
send Escape
wait_for "═QSLs═"

send M-w
wait_for '║ *► *Phone'
send M-c
wait_for "Press <Esc> when done"
wait_for "Worked All States {22}CW"
send End
wait_for "Totals"
send Escape
wait_for "═QSLs═"

send M-r
wait_for "(He|You) want QSL"
send End
wait_for "End of requests"
send Escape
wait_for "═QSLs═"
send M-e
wait_for "Main Menu KESTO"
send Escape
wait_for '^EXIT=0'
# A answered each question with the first country offered: contact 2 holds
# Bouvet's name in its Qth and nothing else of the log changed outside the
# Qth fields of the answered contacts.
[[ $(dd if=KESTO.DAT bs=1 skip=242 count=31 status=none | tr '\0' '@') == "BOUVET                        @" ]] ||
  fail "contact 2's Qth does not hold BOUVET"
outside=$({ cmp -l "$WORK_DIR/before.dat" KESTO.DAT || true; } | awk '{ at = ($1 - 1) % 200; if (at < 42 || at > 82) print }' | head -5)
[[ -z $outside ]] || fail "bytes outside the Qth fields changed: $outside"
echo "kesto_qsl: ok ($first questions answered)"
