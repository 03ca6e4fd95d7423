# Suspend and resume under an interactive shell with job control: Ctrl-Z
# gives the shell its terminal back (the normal screen, its own modes) and
# stops the program; `fg` brings the program back drawn at the size the
# terminal has by then, the too-small message in a 70x20 terminal and the
# grid again at 80x25; the session goes on where it was.
. "$(dirname "$0")/lib.sh"

command -v bash >/dev/null || fail "bash is needed for a shell with job control"

RUN=$WORK/shell
mkdir -p "$RUN"
SOCKET=zx-e2e-$$-shell
SOCKETS="$SOCKETS $SOCKET"
zx_tmux -f /dev/null -u new-session -d -s zx -x 80 -y 25 \
  "env TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='SHELL> ' bash --norc --noprofile -i" ||
  fail "tmux did not start"
zx_tmux set-option -t zx status off >/dev/null
zx_tmux set-option -t zx window-size manual >/dev/null 2>&1
wait_for 'SHELL>'
send_text "stty -a >'$RUN/stty.before'; '$BIN'"
send_keys Enter
wait_for "$RATE_PROMPT"
send_keys Enter
wait_for '┌CONVERT WHAT? ┐'
send_text '12 feet'
wait_for '12 feet'

send_keys C-z
wait_for 'Stopped'
[ "$(zx_tmux display -p -t zx '#{alternate_on}')" = 0 ] || fail "suspended on the alternate screen"
send_text "stty -a >'$RUN/stty.suspended'"
send_keys Enter
wait_stable
diff "$RUN/stty.before" "$RUN/stty.suspended" >&2 || fail "the shell's modes differ while the program is stopped"
echo "ok Ctrl-Z gives the terminal back"

zx_tmux resize-window -t zx -x 70 -y 20
send_text 'fg'
send_keys Enter
wait_for 'Zephalux needs a terminal of at least 80x25 (this one is 70x20).'
echo "ok resumed in a 70x20 terminal: the message"

zx_tmux resize-window -t zx -x 80 -y 25
wait_row 25 "$STATUS_BAR"
wait_for '┌CONVERT WHAT? ┐'
wait_for '12 feet'
send_keys Enter
wait_for 'CONVERT TO?'
send_text 'inches'
send_keys Enter
wait_for 'RESULT is:   144. Inches'
echo "ok back at 80x25: the grid, and the line typed before goes on"

send_text '/'
send_keys Enter
wait_for 'DISCLAIMER'
[ "$(zx_tmux display -p -t zx '#{alternate_on}')" = 0 ] || fail "still on the alternate screen after the exit path"
send_text "stty -a >'$RUN/stty.after'"
send_keys Enter
wait_stable
diff "$RUN/stty.before" "$RUN/stty.after" >&2 || fail "the shell's modes differ after the run"
echo "ok the exit path after a resume"
echo "PASS suspend"
