#!/usr/bin/env bash
# KESTO's own decoding of the terminal's input in a real terminal: buttons
# pressed with a mouse click (SGR reports), and the paging keys as the
# terminal sends them.
source "$(dirname "$0")/lib.sh"

LOG="$WORK_DIR/log"
mkdir -p "$LOG"
(cd "$LOG" && "$BIN_DIR/demolog" --call W1AW --contacts 60 >/dev/null)

# click TEXT: a press and a release of the left button on the first cell of
# TEXT where the screen shows it.
click() {
  local row column
  row=$(screen | grep -n -m1 -F -- "$1" | cut -d: -f1)
  [[ -n $row ]] || fail "no '$1' on the screen"
  column=$(screen | sed -n "${row}p" | awk -v t="$1" '{ print index($0, t) }')
  # Characters before the text may be wider than one byte in UTF-8.
  local before
  before=$(screen | sed -n "${row}p" | cut -c1-$((column - 1)))
  column=$(($(printf '%s' "$before" | wc -m) + 1))
  tmx send-keys -t main -l $'\e[<0;'"$column;$row"'M'
  tmx send-keys -t main -l $'\e[<0;'"$column;$row"'m'
}

start_shell "$LOG"
type_text 'kesto; echo "EXIT=$?"'
send Enter
wait_for "Exit or press <Esc>"
click "Browse log file"
wait_for "Select Browse Mode"
click "Call sign"
wait_for "Browse Log File by Call"
# first_row: the call on the list's first row.
first_row() { screen | grep -m1 -oE '║ ?[A-Z0-9]+ ' | head -1; }
# wait_for_first_row_other_than CALL: polls until the first row shows another.
wait_for_first_row_other_than() {
  local end=$((SECONDS + DEADLINE_SECONDS)) now
  while ((SECONDS < end)); do
    now=$(first_row)
    [[ -n $now && $now != "$1" ]] && return 0
    sleep 0.1
  done
  fail "the first row stayed $1"
}
first=$(first_row)
[[ -n $first ]] || fail "no list rows"
send End  # the last page
wait_for_first_row_other_than "$first"
last=$(first_row)
send Home  # back to the first
wait_for_first_row_other_than "$last"
[[ $(first_row) == "$first" ]] || fail "Home did not come back to $first"
send Escape
wait_for "Select Browse Mode"
send M-e
wait_for "Exit or press <Esc>"
send Escape
wait_for '^EXIT=0'
echo "kesto_mouse_keys: ok"
