#!/usr/bin/env bash
# A first installation as an operator makes it: vandrell in an empty directory,
# typed through in a real terminal (call, Tab, time zone, printer, the closing
# message), then kesto there shows the main menu caption with that call.
# Usage: vandrell_first_run.sh BIN_DIR [--vandrell-only]
set -euo pipefail
bin_dir=$(cd "$1" && pwd)
only_vandrell=${2:-}
work=$(mktemp -d)
aside=$(mktemp -d)  # what the programs print on standard error, and an empty
                    # reference directory when none is given
session="vandrell-first-run-$$"
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$work" "$aside"' EXIT
data_dir=${KESTO_DATA_DIR:-}
if [[ -z $data_dir || ! -d $data_dir ]]; then
  data_dir=$aside/data
  mkdir -p "$data_dir"
fi

screen() { tmux capture-pane -p -t "$session"; }

# Waits until the screen shows text matching the extended regular expression
# $1, polling against a deadline of $2 seconds (default 20).
wait_for() {
  local pattern=$1 deadline=$((SECONDS + ${2:-20}))
  while ((SECONDS < deadline)); do
    if screen | grep -Eq -- "$pattern"; then return 0; fi
    sleep 0.1
  done
  echo "FAILED: did not see /$pattern/ on the screen:" >&2
  screen >&2
  cat "$aside"/stderr.* >&2 2>/dev/null || true
  exit 1
}

# Waits until the program started last has ended; prints its exit status.
wait_for_exit() {
  local deadline=$((SECONDS + ${1:-20}))
  while ((SECONDS < deadline)); do
    if [[ -s $aside/status ]]; then
      cat "$aside/status"
      return 0
    fi
    sleep 0.1
  done
  echo "FAILED: the program did not end:" >&2
  screen >&2
  cat "$aside"/stderr.* >&2 2>/dev/null || true
  exit 1
}

# Starts program $1 in the log directory, in a fresh 80x25 terminal; its exit
# status lands in $aside/status when it ends (the pane stays open after it).
start() {
  tmux kill-session -t "$session" 2>/dev/null || true
  rm -f "$aside/status"
  local name
  name=$(basename "$1")
  tmux new-session -d -s "$session" -x 80 -y 25 -c "$work" \
    "env TERM=xterm-256color LC_ALL=C.UTF-8 KESTO_DATA_DIR='$data_dir' '$1' 2>'$aside/stderr.$name'; echo \$? >'$aside/status.tmp'; mv '$aside/status.tmp' '$aside/status'; sleep 600"
}

start "$bin_dir/vandrell"
wait_for 'Welcome to KESTO'
wait_for 'Enter your basic call sign now'
tmux send-keys -t "$session" 'w1aw' Tab
wait_for 'offset from GMT'
tmux send-keys -t "$session" -- '-5' Enter
wait_for 'Printer Type Selection'
tmux send-keys -t "$session" M-h
wait_for 'Thanks for using KESTO\.'
tmux send-keys -t "$session" Enter
status=$(wait_for_exit)
if [[ $status != 0 ]]; then
  echo "FAILED: vandrell ended with status $status" >&2
  cat "$aside"/stderr.* >&2
  exit 1
fi
for f in KESTO.DAT KESTO.IDX KESTO.QSL QSL.IDX; do
  [[ -f $work/$f ]] || { echo "FAILED: $f was not made" >&2; exit 1; }
done
# SetupMark "1" and printer type 2 (HP) in the control record.
[[ $(od -An -tu1 -j122 -N1 "$work/KESTO.DAT" | tr -d ' ') == 2 ]] ||
  { echo "FAILED: printer type not stored" >&2; exit 1; }
[[ $(dd if="$work/KESTO.DAT" bs=1 skip=199 count=1 2>/dev/null) == 1 ]] ||
  { echo "FAILED: SetupMark not stored" >&2; exit 1; }

if [[ $only_vandrell != --vandrell-only ]]; then
  start "$bin_dir/kesto"
  wait_for 'Main Menu KESTO - Version 3\.10 {30}W1AW'
fi
echo "vandrell first run: passed"
