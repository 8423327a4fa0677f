#!/usr/bin/env bash
# KESTO under TERM=xterm-256color inside tmux, as many operators run it:
# Home and End move in a box and in a browse (tmux sends them as ESC [1~ and
# ESC [4~, which that terminfo entry does not name) and never type "[1~";
# Ctrl-C leaves a form as Esc does; while the "too small" notice shows, a key
# does nothing, and the notice fits the width.
source "$(dirname "$0")/lib.sh"

LOG="$WORK_DIR/log"
mkdir -p "$LOG"
(cd "$LOG" && "$BIN_DIR/demolog" --call W1AW --contacts 60 >/dev/null)

# wait_gone REGEX: polls the screen until no line matches.
no_stray_sequence() {
  if screen | grep -qE '\[[0-9]~|\[[0-9];[0-9]'; then fail "a key sequence reached the screen as text"; fi
}

PANE_TERM=xterm-256color start_shell "$LOG"
type_text 'echo "TERM=$TERM"'
send Enter
wait_for '^TERM=xterm-256color'
type_text 'kesto; echo "EXIT=$?"'
send Enter
wait_for 'Main Menu KESTO'

# The box: Home and End move the cursor to the ends of the typed call.
send M-a
wait_for 'Add log record'
type_text 'k1abc'
send Home
type_text 'x'
send End
type_text 'z'
wait_for '[xX][kK]1[aA][bB][cC][zZ]'
send C-Home
send C-End
type_text '9'
wait_for '[xX][kK]1[aA][bB][cC][zZ]9'
no_stray_sequence
# Ctrl-C: the add form closes as with Esc (Cancel), the typed contact
# dropped once the operator says Yes.
send C-c
wait_for 'Discard this contact\?'
send M-y
wait_gone 'Add log record'
wait_for 'Main Menu KESTO'

# The browse: End shows the last page, Home the first again; the search text
# in the title takes none of their bytes.
send M-b
wait_for 'Select Browse Mode'
send M-c
wait_for 'Browse Log File by Call'
first_row() { screen | grep -m1 -oE '║ ?[A-Z0-9/]+ ' | head -1; }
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
send End
wait_for_first_row_other_than "$first"
last=$(first_row)
send Home
wait_for_first_row_other_than "$last"
[[ $(first_row) == "$first" ]] || fail "Home did not come back to $first"
if screen | grep 'Browse Log File by Call' | grep -qE '[~[]'; then fail "the title holds a key sequence"; fi
no_stray_sequence
send C-c
wait_for 'Select Browse Mode'
send M-e
wait_for 'Main Menu KESTO'

# Too small: the notice, within 60 columns; Enter behind it does nothing.
tmx resize-window -t main -x 60 -y 20
wait_for 'too small'
long=$(screen | awk '{ if (length($0) > max) max = length($0) } END { print max + 0 }')
((long <= 60)) || fail "the notice is $long columns wide in 60"
screen | grep -q 'larger' || fail "the notice is cut"
send Enter
send M-a
tmx resize-window -t main -x 80 -y 25
wait_for 'Main Menu KESTO'
wait_gone 'too small'
screen | grep -q 'Add log record' && fail "a key behind the notice opened the add form"
# The menu still answers: Ctrl-C on it ends KESTO as Esc does.
send C-c
wait_for '^EXIT=0'
echo "kesto_terminal_keys: ok"
