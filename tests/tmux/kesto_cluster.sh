#!/usr/bin/env bash
# The DX cluster in the real terminal: kesto started with KESTO_CLUSTER
# logs in to the stand-in cluster on loopback with the station's call while
# the main menu waits for keys, the cluster window lists the spots with their
# countries and marks, and the window's last line says when the stand-in has
# dropped the link; Enter takes a spot into the add form.
source "$(dirname "$0")/lib.sh"

STAND_IN="$(cd "$(dirname "$0")/../.." && pwd)/kesto/cluster/tests/cluster_stand_in.py"
LOG="$WORK_DIR/log"
mkdir -p "$LOG"
start_shell "$LOG"
setup_log_with_vandrell w1aw 0

# The stand-in serves one session, then ends (within 60 s whatever happens).
python3 "$STAND_IN" "$WORK_DIR/port" "$WORK_DIR/received" replay 1 &
STAND_IN_PID=$!
trap 'kill $STAND_IN_PID 2>/dev/null || true; cleanup' EXIT
end=$((SECONDS + DEADLINE_SECONDS))
until [[ -f $WORK_DIR/port ]]; do
  ((SECONDS < end)) || fail "the stand-in cluster did not start"
  sleep 0.1
done
PORT=$(cat "$WORK_DIR/port")

type_text "clear; KESTO_CLUSTER=127.0.0.1:$PORT kesto; echo \"KESTO_EXIT=\$?\""
send Enter
wait_for 'Main Menu KESTO'
# The link is served while the menu waits: the stand-in has the call.
until grep -q 'W1AW' "$WORK_DIR/received" 2>/dev/null; do
  ((SECONDS < end)) || fail "the cluster got no login"
  sleep 0.1
done
send M-c
wait_for 'DX cluster spots'
wait_for 'W1ABC/KH6 +Hawaii'
wait_for 'JA1BBB +Japan'
wait_for 'DL/W1ABC +Fed\. Rep\. Of G +portable +VE7CC +NEW'
wait_for 'lost: closed by the cluster|lost: Connection refused'
# The newest spot is selected: Enter brings it into the add form.
send Enter
wait_for 'Add log record'
wait_for 'W1ABC/KH6'
wait_for '14020\.00'
send Escape
wait_for 'Discard this contact\?'
send M-y
wait_for 'DX cluster spots'
send Escape
wait_for 'Exit or press <Esc>'
send Escape
wait_for '^KESTO_EXIT=0'
echo "kesto_cluster: ok"
