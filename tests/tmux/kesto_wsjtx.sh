#!/usr/bin/env bash
# Contacts from WSJT-X while kesto runs: kesto started with KESTO_WSJTX on a
# loopback port gets QSO Logged datagrams (written here in WSJT-X's published
# layout): one while the main menu is up, one while the add form holds a
# half-typed contact, one while the browse by call is open. Each is logged
# (named on the bottom line, shown by the browse as it draws again); the
# operator's contact is saved as typed after them. Before that, a port held
# by another program is said on the main menu's bottom line, and kesto runs.
source "$(dirname "$0")/lib.sh"

LOG="$WORK_DIR/log"
mkdir -p "$LOG"

# send_qso CALL: a QSO Logged message (type 5, schema 3) for CALL on 14075.52 kHz FT8.
send_qso() {
  python3 - "$PORT" "$1" <<'PY'
import socket, struct, sys
def u32(v): return struct.pack('>I', v)
def utf8(s): b = s.encode(); return u32(len(b)) + b
def utc(jd, ms): return struct.pack('>qIB', jd, ms, 1)
jd = 2461406  # 31 December 2026
msg = (u32(0xadbccbda) + u32(3) + u32(5) + utf8("WSJT-X") + utc(jd, (23*3600 + 59*60) * 1000)
       + utf8(sys.argv[2]) + utf8("PM95") + struct.pack('>Q', 14075523) + utf8("FT8")
       + utf8("-12") + utf8("-07") + utf8("50") + utf8("tnx") + utf8("Taro")
       + utc(jd, (23*3600 + 58*60 + 15) * 1000) + utf8("") + utf8("W1AW") + utf8("FN31")
       + utf8("") + utf8("") + utf8(""))
socket.socket(socket.AF_INET, socket.SOCK_DGRAM).sendto(msg, ("127.0.0.1", int(sys.argv[1])))
PY
}

start_shell "$LOG"
setup_log_with_vandrell w1aw 0

# The holder takes a free port itself and names it, so that no other test
# running beside this one can take the port between its choice and its use.
python3 -c 'import socket, sys, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.1", 0))
print(s.getsockname()[1], flush=True)
time.sleep(60)' > "$WORK_DIR/holder_port" &
HOLDER_PID=$!
trap 'kill $HOLDER_PID 2>/dev/null || true; cleanup' EXIT
end=$((SECONDS + DEADLINE_SECONDS))
until [[ -s "$WORK_DIR/holder_port" ]]; do
  ((SECONDS < end)) || fail "the port holder did not start"
  sleep 0.1
done
PORT=$(head -n 1 "$WORK_DIR/holder_port")
type_text "clear; KESTO_WSJTX=127.0.0.1:$PORT kesto; echo \"KESTO_EXIT=\$?\""
send Enter
wait_for "WSJT-X: cannot listen on 127\.0\.0\.1:$PORT: the port is in use"
send Escape
wait_for '^KESTO_EXIT=0'
kill $HOLDER_PID
wait $HOLDER_PID 2>/dev/null || true

type_text "clear; KESTO_WSJTX=127.0.0.1:$PORT kesto; echo \"KESTO_EXIT=\$?\""
send Enter
wait_for 'Main Menu KESTO'
send_qso JA1XYZ
wait_for 'Logged from WSJT-X: JA1XYZ 14075\.52 FT8'

send M-a
wait_for 'Add log record'
type_text 'dl1abc'
send Tab
wait_for '[0-9]{2}-[0-9]{2}-[0-9]{2}'  # stamped
type_text 'hans'
send_qso VK2ABC
wait_for 'Logged from WSJT-X: VK2ABC 14075\.52 FT8'
screen | grep -q 'DL1ABC' || fail "the call typed is gone"
send Tab Tab Tab Tab Tab
type_text 'cw'
send Tab M-d
wait_for 'Save this record to log file'
send M-y
wait_for 'When done, press Alt-D'
send Escape
wait_for 'Exit or press <Esc>'

send M-b
wait_for 'Select Browse Mode'
send M-c
wait_for 'Browse Log File by Call'
send_qso ZS6XYZ
send Home
wait_for 'ZS6XYZ'
send Escape
wait_for 'Select Browse Mode'
send Escape
wait_for 'Exit or press <Esc>'
send Escape
wait_for '^KESTO_EXIT=0'

# Records 4 to 6 (after the control record and vandrell's two samples).
call_of() { dd if="$LOG/KESTO.DAT" bs=200 skip="$1" count=1 2>/dev/null | head -c 6; }
[[ $(call_of 3) == JA1XYZ ]] || fail "record 4 is not JA1XYZ: $(call_of 3)"
[[ $(call_of 4) == VK2ABC ]] || fail "record 5 is not VK2ABC: $(call_of 4)"
[[ $(call_of 5) == DL1ABC ]] || fail "record 6 is not DL1ABC: $(call_of 5)"
[[ $(call_of 6) == ZS6XYZ ]] || fail "record 7 is not ZS6XYZ: $(call_of 6)"
(($(stat -c %s "$LOG/KESTO.DAT") == 1400)) || fail "KESTO.DAT holds more than seven records"
echo "kesto_wsjtx: ok"
