# Ctrl-Z under an interactive shell: while the program is stopped the
# terminal is as it was found (modes, normal screen); after `fg` the whole
# screen is drawn again, at the size the terminal has then (the too-small
# message in a 70x20 terminal, the grid once it is 80x25 again), and the
# half-typed line goes on.
. "$(dirname "$0")/lib.sh"

SOCKETS="$SOCKETS $SOCKET"
zx_tmux -f /dev/null -u new-session -d -s zx -x 80 -y 25 \
  "env -i PATH=/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='shell> ' bash --norc --noprofile -i" ||
  fail "tmux did not start"
zx_tmux set-option -t zx status off >/dev/null
wait_for 'shell>'
send_text "stty -a >'$WORK/stty.before'; '$BIN'"
send_keys Enter
wait_for "$RATE_PROMPT"
send_keys Enter
wait_for '┌CONVERT WHAT? ┐'
send_text '62 MI'
wait_for '62 MI'

send_keys C-z
wait_for 'Stopped'
[ "$(zx_tmux display -p -t zx '#{alternate_on}')" = 0 ] || fail "on the alternate screen while stopped"
[ "$(zx_tmux display -p -t zx '#{cursor_flag}')" = 1 ] || fail "the cursor is hidden while stopped"
send_text "stty -a >'$WORK/stty.stopped'"
send_keys Enter
deadline=$((SECONDS + E2E_WAIT))
until [ -s "$WORK/stty.stopped" ]; do
  [ $SECONDS -ge $deadline ] && fail "the shell did not answer"
  sleep 0.05
done
diff "$WORK/stty.before" "$WORK/stty.stopped" >&2 || fail "terminal modes differ while stopped"
echo "ok stopped"

zx_tmux resize-window -t zx -x 70 -y 20
send_text 'clear; fg'
send_keys Enter
wait_for 'Zephalux needs a terminal of at least 80x25 (this one is 70x20).'
zx_tmux resize-window -t zx -x 80 -y 25
wait_row 1 "$TITLE_ROW"
wait_row 25 "$STATUS_BAR"
wait_for '62 MI'
echo "ok resumed"

send_text 'LES PER HOUR'
send_keys Enter
wait_for '62 Miles PER Hour'
send_text '/'
send_keys Enter
wait_for 'DISCLAIMER'
# fg's status is the program's.
send_text 'echo "status $?"'
send_keys Enter
wait_for 'status 0'
echo "PASS suspend"
