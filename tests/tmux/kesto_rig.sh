#!/usr/bin/env bash
# The add form with a radio: Hamlib's rigctld with its dummy rig, tuned with
# rigctl to 14074 kHz USB; kesto started with KESTO_RIGCTLD shows the
# frequency and mode in a fresh add form, and the saved contact holds them.
# Then the radio is retuned and the next form shows the new frequency.
source "$(dirname "$0")/lib.sh"

command -v rigctld >/dev/null && command -v rigctl >/dev/null ||
  fail "rigctld and rigctl (libhamlib-utils) are needed; tools/deps.sh installs them"

LOG="$WORK_DIR/log"
mkdir -p "$LOG"

# A port of this run's own, and the daemon on it; ready when rigctl answers.
# Another test may take the port between its choice and rigctld's bind: a
# daemon that has ended by then is started again on a new port.
RIGCTLD_PID=
trap 'kill $RIGCTLD_PID 2>/dev/null || true; cleanup' EXIT
rig() { rigctl -m 2 -r "127.0.0.1:$PORT" "$@"; }
end=$((SECONDS + DEADLINE_SECONDS))
until [[ -n $RIGCTLD_PID ]] && kill -0 "$RIGCTLD_PID" 2>/dev/null && rig f >/dev/null 2>&1; do
  ((SECONDS < end)) || fail "rigctld did not start"
  if [[ -z $RIGCTLD_PID ]] || ! kill -0 "$RIGCTLD_PID" 2>/dev/null; then
    PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
    rigctld -m 1 -T 127.0.0.1 -t "$PORT" >"$WORK_DIR/rigctld.log" 2>&1 &
    RIGCTLD_PID=$!
  fi
  sleep 0.1
done
rig F 14074000 M USB 2400

start_shell "$LOG"
setup_log_with_vandrell w1aw 0

type_text "clear; KESTO_RIGCTLD=127.0.0.1:$PORT kesto; echo \"KESTO_EXIT=\$?\""
send Enter
wait_for 'Main Menu KESTO'
send M-a
wait_for 'Add log record'
wait_for '14074\.00'
wait_for 'Mode +USB'

type_text 'dl1abc'
send Tab
wait_for '[0-9]{2}-[0-9]{2}-[0-9]{2}'  # stamped
send Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab
wait_for 'Save this record to log file'
send M-y

# Retuned between two contacts: the next form shows the new frequency.
wait_for 'When done, press Alt-D'
send Escape
wait_for 'Exit or press <Esc>'
rig F 7030000 M CW 500
send M-a
wait_for '7030\.00'
wait_for 'Mode +CW'
send Escape
wait_for 'Exit or press <Esc>'
send Escape
wait_for '^KESTO_EXIT=0'

# Record 4 (after the control record and vandrell's two samples) holds the
# rig's frequency and USB (code 31).
record=$(dd if="$LOG/KESTO.DAT" bs=200 skip=3 count=1 2>/dev/null | od -An -tx1 -v | tr -d ' \n')
[[ ${record:36:20} == $(printf '14074.00\0 ' | od -An -tx1 | tr -d ' \n') ]] ||
  fail "the frequency stored is not 14074.00: $record"
[[ ${record:368:4} == 1f00 ]] || fail "the mode stored is not USB: $record"
echo "kesto_rig: ok"
