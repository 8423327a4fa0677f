# Helpers for the tmux scenarios: a private tmux server with an 80x25 window,
# keys typed into it, and waits for text on the captured screen against a
# deadline (never a fixed sleep), so a scenario holds on a slow machine too.
set -euo pipefail

BIN_DIR="$(cd "$1" && pwd)"
WORK_DIR="$(mktemp -d "${TMPDIR:-/tmp}/kesto-tmux-XXXXXX")"
SOCKET="$WORK_DIR/tmux.sock"
DEADLINE_SECONDS="${KESTO_TMUX_DEADLINE:-30}"

tmx() { tmux -S "$SOCKET" "$@"; }

cleanup() {
  tmx kill-server >/dev/null 2>&1 || true
  rm -rf "$WORK_DIR" 2>/dev/null || true
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- screen ---" >&2
  tmx capture-pane -p -t main >&2 2>/dev/null || true
  exit 1
}

# start_shell DIR: a shell in DIR inside an 80x25 terminal of its own (its
# TERM is $PANE_TERM when set, as an operator may have it inside tmux).
start_shell() {
  local dir="$1"
  cat >"$WORK_DIR/tmux.conf" <<CONF
set -g default-terminal tmux-256color
set -g status off
set -g escape-time 0
CONF
  tmx -f "$WORK_DIR/tmux.conf" new-session -d -s main -x 80 -y 25 -c "$dir" \
    "env -i PATH=$BIN_DIR:/usr/bin:/bin HOME=$WORK_DIR TERM=${PANE_TERM:-tmux-256color} LANG=C.UTF-8 PS1='READY\$ ' bash --norc --noprofile"
  wait_for 'READY\$'
}

screen() { tmx capture-pane -p -t main; }

# wait_for REGEX: polls the screen until a line matches.
wait_for() {
  local pattern="$1" end=$((SECONDS + DEADLINE_SECONDS))
  while ((SECONDS < end)); do
    if screen | grep -qE -- "$pattern"; then return 0; fi
    sleep 0.1
  done
  fail "timed out waiting for /$pattern/"
}

# wait_gone REGEX: polls the screen until no line matches.
wait_gone() {
  local pattern="$1" end=$((SECONDS + DEADLINE_SECONDS))
  while ((SECONDS < end)); do
    if ! screen | grep -qE -- "$pattern"; then return 0; fi
    sleep 0.1
  done
  fail "/$pattern/ stayed on the screen"
}

# send KEYS...: tmux key names or literal text (use -l for literal).
send() { tmx send-keys -t main "$@"; }
type_text() { tmx send-keys -t main -l "$1"; }

# Answers a running vandrell as an operator does: the call sign, Tab, the
# time zone, the HP printer, No to the antenna headings (the new log has
# BEAMHEAD.DAT), the closing message.
answer_vandrell() {  # CALL ZONE
  wait_for 'Welcome to KESTO'
  wait_for 'Enter your basic call sign now\. Press <Tab> when done'
  type_text "$1"
  send Tab
  wait_for 'e\.g\. 5 for New York'
  send -l -- "$2"  # -- : a leading minus is no flag
  send Enter
  wait_for 'Printer Type Selection'
  send M-h
  wait_for 'Do you want to calculate antenna headings'
  send M-n
  wait_for 'Thanks for using KESTO\.'
  send Enter
}

# Sets up a log as an operator does: vandrell in the pane's directory,
# answered as above; then waits for vandrell's exit status 0.
setup_log_with_vandrell() {  # CALL ZONE
  type_text 'vandrell; echo "VANDRELL_EXIT=$?"'
  send Enter
  answer_vandrell "$1" "$2"
  wait_for '^VANDRELL_EXIT=0'
}
