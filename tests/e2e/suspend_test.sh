# Ctrl-Z under an interactive shell: while the program is stopped the
# terminal is as it was found (modes, normal screen); after `fg` the whole
# screen is drawn again, at the size the terminal has then (the too-small
# message in a 70x20 terminal, the grid once it is 80x25 again), and the
# half-typed line goes on.
. "$(dirname "$0")/lib.sh"

# A fresh private tmux server at 80x25 running an interactive shell with job
# control, waiting at its prompt; $1 names the server.
start_shell() {
  SOCKET=zx-e2e-$$-$1
  SOCKETS="$SOCKETS $SOCKET"
  zx_tmux -f /dev/null -u new-session -d -s zx -x 80 -y 25 \
    "env -i PATH=/usr/bin:/bin TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 PS1='shell> ' bash --norc --noprofile -i" ||
    fail "tmux did not start"
  zx_tmux set-option -t zx status off >/dev/null
  wait_for 'shell>'
}

# A child process of $1 (the first found), from /proc.
child_of() {
  local stat line rest parent
  for stat in /proc/[0-9]*/stat; do
    read -r line 2>/dev/null <"$stat" || continue
    # The parent is the second field after the name in brackets.
    read -r _ parent _ <<<"${line##*) }"
    [ "$parent" = "$1" ] || continue
    rest=${stat#/proc/}
    echo "${rest%/stat}"
    return
  done
}
# The program's process, below the shell of the pane.
program_pid() {
  local pid
  pid=$(zx_tmux display -p -t zx '#{pane_pid}')
  while [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" != zephalux ]; do
    pid=$(child_of "$pid")
  done
  echo "$pid"
}

# The exit keys at CONVERT WHAT?: the closing screen, then the shell, which
# reads the program's status as 0.
exit_to_the_shell() {
  send_text '/'
  send_keys Enter
  wait_for 'DISCLAIMER'
  send_text 'echo "status $?"'
  send_keys Enter
  wait_for 'status 0'
}

start_shell first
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
zx_tmux pipe-pane -t zx -o "cat >'$WORK/bytes.resumed'"
send_text 'clear; fg'
send_keys Enter
wait_for 'Zephalux needs a terminal of at least 80x25 (this one is 70x20).'
zx_tmux resize-window -t zx -x 80 -y 25
wait_row 1 "$TITLE_ROW"
wait_row 25 "$STATUS_BAR"
wait_for '62 MI'
zx_tmux pipe-pane -t zx
# One continue, one return to the alternate screen.
entered=$(grep -o $'\e\[?1049h' "$WORK/bytes.resumed" | wc -l)
[ "$entered" = 1 ] || fail "the alternate screen entered $entered times after fg"
echo "ok resumed"

send_text 'LES PER HOUR'
send_keys Enter
wait_for '62 Miles PER Hour'
# fg's status is the program's.
exit_to_the_shell
echo "ok ended"

# Ctrl-Z and fg with a parent between the shell and the program that stops
# with it (make, as `make run` starts the program; a shell running it as one
# of several commands): the program gives the terminal back before anything
# stops, so the shell's "Stopped" and prompt stand on its own screen, and it
# comes back whole after fg, each time.
cat >"$WORK/run.mk" <<EOF
run:
	@$BIN
EOF
# A fresh interactive shell named $1 runs the command $2, which starts the
# program; the rate dialog answered, the program's process id is in $pid.
program_from_shell() {
  start_shell "$1"
  send_text "$2"
  send_keys Enter
  wait_for "$RATE_PROMPT"
  send_keys Enter
  wait_row 25 "$STATUS_BAR"
  pid=$(program_pid)
  [ -n "$pid" ] || fail "$1: no program below the shell"
}

through_a_parent() {
  local name=$1 command=$2 try deadline typed
  program_from_shell "$name" "$command"
  typed=98
  send_text "$typed"
  for try in 1 2 3 4; do
    typed=$typed$try
    send_text "$try"
    wait_for "$typed"
    send_keys C-z
    deadline=$((SECONDS + E2E_WAIT))
    until [ "$(process_state "$pid")" = T ] &&
      [ "$(zx_tmux display -p -t zx '#{alternate_on}')" = 0 ]; do
      [ $SECONDS -ge $deadline ] && fail "$name, try $try: the program did not stop with the terminal given back"
      sleep 0.05
    done
    wait_for 'Stopped'
    send_text 'clear; fg'
    send_keys Enter
    wait_row 25 "$STATUS_BAR"
    wait_for "$typed"
  done
  send_text ' miles'
  send_keys Enter
  wait_for "$typed Miles"
  exit_to_the_shell
  echo "ok Ctrl-Z and fg through $name"
}
through_a_parent make "make -s -f '$WORK/run.mk'"
through_a_parent sh "sh -c '\"\$0\"; exit \$?' '$BIN'"

# Stopped or too small at one size and continued and grown back at another:
# after the run the shell's screen and scrollback hold the shell's lines
# only, none of the program's rows (among them result rows wider than the
# smaller terminal).
# $1: "stopped" shrinks while the program is stopped, "message" while it
# runs, stopping it at the too-small message.
leaves_nothing_behind() {
  start_shell "$1"
  send_text "'$BIN'"
  send_keys Enter
  wait_for "$RATE_PROMPT"
  send_keys Enter
  wait_row 25 "$STATUS_BAR"
  local km
  for km in '1 1.609 344' '2 3.218 688' '3 4.828 032'; do
    send_text "${km%% *} mile"
    send_keys Enter
    wait_for 'CONVERT TO?'
    send_text 'km'
    send_keys Enter
    wait_for "RESULT is:  ${km#* }  KiloMetres"
    wait_row 25 "$STATUS_BAR_AFTER_CYCLE"
  done
  if [ "$1" = message ]; then
    zx_tmux resize-window -t zx -x 70 -y 22
    wait_for 'Zephalux needs a terminal of at least 80x25 (this one is 70x22).'
    send_keys C-z
    wait_for 'Stopped'
  else
    send_keys C-z
    wait_for 'Stopped'
    zx_tmux resize-window -t zx -x 70 -y 22
  fi
  send_text 'fg'
  send_keys Enter
  wait_for 'Zephalux needs a terminal of at least 80x25 (this one is 70x22).'
  zx_tmux resize-window -t zx -x 80 -y 25
  wait_row 25 "$STATUS_BAR_AFTER_CYCLE"
  wait_for 'RESULT is:  4.828 032  KiloMetres'
  # What is typed before the program has ended is its own, and goes with it.
  local pid deadline
  pid=$(program_pid)
  send_keys C-c
  deadline=$((SECONDS + E2E_WAIT))
  while [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; do
    [ $SECONDS -ge $deadline ] && fail "Ctrl-C did not end the program ($1)"
    sleep 0.05
  done
  send_text "echo 'after $1'"
  send_keys Enter
  wait_for "after $1"
  local left
  left=$(zx_tmux capture-pane -p -t zx -S -100 |
    grep -E 'ZEPHALUX|RESULT is|KiloMetres|RAW answer|CONVERT|EXCHANGE RATE|Zephalux needs|[║═╔╗]')
  [ -z "$left" ] || fail "rows of the program left in the shell's screen or scrollback ($1):
$left"
  echo "ok nothing left behind ($1)"
}
leaves_nothing_behind stopped
leaves_nothing_behind message

# Under a shell that ignores SIGTSTP (a job of a script, trap '' TSTP),
# Ctrl-Z stops nothing: the program goes on reading keys on its screen.
program_from_shell ignored "trap '' TSTP; '$BIN'"
send_text '62 mi'
wait_for '62 mi'
send_keys C-z
send_text 'les'
send_keys Enter
wait_for '62 Miles'
[ "$(process_state "$pid")" != T ] || fail "SIGTSTP ignored: the program stopped"
[ "$(zx_tmux display -p -t zx '#{alternate_on}')" = 1 ] || fail "SIGTSTP ignored: the terminal was given back"
echo "ok Ctrl-Z with SIGTSTP ignored"
echo "PASS suspend"
