# The terminal backend in the real program: NO_COLOR, a terminal type that
# terminfo does not know, keys typed while the terminal is too small, and
# the closing screen left after the run.
. "$(dirname "$0")/lib.sh"

# The program through a wrapper that waits for the file $WORK/go (so that
# the pane's output can be captured from the first byte), and prints
# $ZX_BEFORE first.
cat >"$WORK/wrap.sh" <<'WRAP'
#!/bin/sh
while [ ! -e "$ZX_GO" ]; do sleep 0.05; done
printf '%s' "${ZX_BEFORE:-}"
exec "$ZX_REAL"
WRAP
chmod +x "$WORK/wrap.sh"
WRAPPED="BIN=$WORK/wrap.sh ZX_REAL=$BIN ZX_GO=$WORK/go"
go() { touch "$WORK/go"; }

# The parameters of every SGR sequence in the bytes on standard input, one
# a line.
sgr_parameters() { grep -ao $'\e\[[0-9;]*m' | sed 's/^\x1b\[//; s/m$//' | tr ';' '\n'; }

# NO_COLOR: no colour in any byte sent, during the run or in the closing
# screen; bright text bold and the status bar reversed instead.
rm -f "$WORK/go"
PROGRAM_ENV="$WRAPPED NO_COLOR=1" start_program
zx_tmux pipe-pane -o -t zx "cat >>'$WORK/bytes'"
go
wait_for "$RATE_PROMPT"
send_keys Enter
wait_row 25 "$STATUS_BAR"
zx_tmux capture-pane -e -p -t zx | tail -1 | sgr_parameters | grep -qx 7 || fail "NO_COLOR: the status bar is not reversed"
send_text '/'
send_keys Enter
wait_exit 0
check_terminal_restored
colours=$(sgr_parameters <"$WORK/bytes" | grep -Ex '3[0-9]|4[0-9]|9[0-7]|10[0-7]' | sort -u | tr '\n' ' ')
[ -z "$colours" ] || fail "NO_COLOR: colours sent: $colours"
sgr_parameters <"$WORK/bytes" | grep -qx 1 || fail "NO_COLOR: nothing bold"
echo "ok NO_COLOR"

# An unknown terminal type: the program runs on its built-in description
# and says so after the run.
PROGRAM_ENV="TERM=nosuchterm" at_what_prompt
send_text '12 feet'
send_keys Enter
wait_for 'CONVERT TO?'
send_text 'in'
send_keys Enter
wait_for 'RESULT is:   144. Inches'
send_text '/'
send_keys Enter
wait_exit 0
check_terminal_restored
wait_row 20 'zephalux: unknown terminal type "nosuchterm": drawn as an ANSI (xterm) terminal'
echo "ok unknown terminal type"

# While the terminal is too small no key acts: the exit keys wait until it is
# large again; a conversion typed blind is made once the screen is back;
# Ctrl-C acts at once.
at_what_prompt
zx_tmux resize-window -t zx -x 70 -y 20
wait_for 'Zephalux needs a terminal of at least 80x25'
send_text '/'
send_keys Enter
sleep 0.5
[ -e "$RUN/exit" ] && fail "the exit keys acted while the terminal was too small"
wait_for 'Zephalux needs a terminal of at least 80x25'
zx_tmux resize-window -t zx -x 80 -y 25
wait_exit 0
echo "ok exit keys wait"

at_what_prompt
zx_tmux resize-window -t zx -x 70 -y 20
wait_for 'Zephalux needs a terminal of at least 80x25'
send_text '12 feet'
send_keys Enter
send_text 'in'
send_keys Enter
sleep 0.3
wait_for 'Zephalux needs a terminal of at least 80x25'
zx_tmux resize-window -t zx -x 80 -y 25
wait_for 'RESULT is:   144. Inches'
wait_row 25 "$STATUS_BAR_AFTER_CYCLE"
zx_tmux resize-window -t zx -x 70 -y 20
wait_for 'Zephalux needs a terminal of at least 80x25'
send_keys C-c
wait_exit 130
echo "ok keys wait while too small"

# The closing screen after `printf abc`: "abc" stays, the screen begins in
# column 1 of the next row.
rm -f "$WORK/go"
PROGRAM_ENV="$WRAPPED ZX_BEFORE=abc" start_program
go
wait_for "$RATE_PROMPT"
send_text '/'
send_keys Enter
wait_exit 0
wait_row 1 'abc'
wait_row 2 "$TITLE_ROW"
echo "ok closing screen after printf"

# The closing screen on a terminal that is 70 columns wide when the run
# ends: each row cut to 70 columns. The terminal's output is held (Ctrl-S)
# from before the exit keys to after the resize, so the program has taken
# the keys at 80 columns and writes the closing screen at 70.
at_what_prompt
send_text '/'
wait_for '/'
send_keys C-s
read_before=$(awk '/^rchar/ { print $2 }' "/proc/$PID/io")
send_keys Enter
deadline=$((SECONDS + E2E_WAIT))
until [ "$(awk '/^rchar/ { print $2 }' "/proc/$PID/io")" != "$read_before" ]; do
  [ $SECONDS -ge $deadline ] && fail "the program did not read the Enter"
  sleep 0.05
done
sleep 0.2
zx_tmux resize-window -t zx -x 70 -y 25
send_keys C-q
wait_exit 0
wait_row 1 "${TITLE_ROW:0:70}"
case $(row 2) in '║'*) ;; *) fail "the closing screen wrapped: row 2 is \"$(row 2)\"" ;; esac
echo "ok closing screen cut to the width"
echo "PASS terminal"
