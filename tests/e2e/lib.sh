# Helpers for the end-to-end tests: the real program in tmux at 80x25.
#
# Source this file from a test script that gets the program's path as $1.
# Each run of the program gets a private tmux server (tmux -L
# zx-e2e-<pid>-<run>, its socket in the test's scratch folder) and the test a
# scratch folder; the servers, every process of their panes and the folder go
# away when the script ends, however it ends.
#
#   start_program              start the program in a fresh 80x25 pane (with
#                              the variables of $PROGRAM_ENV, "A=1 B=2", if set)
#   wait_for TEXT              wait until TEXT shows anywhere on the pane
#   wait_no TEXT               wait until TEXT shows nowhere on the pane
#   wait_row N TEXT            wait until row N (from 1) reads exactly TEXT
#   wait_stable                wait until the pane stops changing
#   send_text TEXT, send_keys KEY...   type into the pane
#   wait_exit STATUS           wait until the program ends with STATUS
#   check_terminal_restored    modes, cursor, screen and colours as before
#   at_rate_dialog, at_what_prompt     a fresh program at that prompt
#
# Waits poll the pane every 50 ms up to a deadline (E2E_WAIT seconds, 10 by
# default), so they are quick when all is well and patient on a busy machine.

set -u

BIN=${1:?usage: $0 path-of-zephalux}
E2E_WAIT=${E2E_WAIT:-10}
SOCKET=zx-e2e-$$-0
SOCKETS=""
WORK=$(mktemp -d "${TMPDIR:-/tmp}/zx-e2e.XXXXXX")
export LC_ALL=C.UTF-8 LANG=C.UTF-8
export TMUX_TMPDIR=$WORK

zx_tmux() { tmux -L "$SOCKET" "$@"; }

# Every process of the session $1 (a pane's shell and what it started: the
# shell that keeps a pane open waits in a long sleep, which neither the end
# of the server nor the closing of the pane stops).
end_session() {
  local pids
  [ -n "$1" ] && pids=$(ps -o pid= -s "$1") && [ -n "$pids" ] || return 0
  # shellcheck disable=SC2086
  kill -KILL $pids 2>/dev/null
}

# The server named $1 and what runs in its pane.
end_server() {
  end_session "$(tmux -L "$1" display -p -t zx '#{pane_pid}' 2>/dev/null)"
  tmux -L "$1" kill-server >/dev/null 2>&1
}

e2e_cleanup() {
  local s shell
  for s in $SOCKETS; do end_server "$s"; done
  for shell in "$WORK"/run*/shell; do
    [ -s "$shell" ] && end_session "$(cat "$shell")"
  done
  rm -rf "$WORK"
}
trap e2e_cleanup EXIT

# The pane's text, one line a row.
pane() { zx_tmux capture-pane -p -t zx 2>/dev/null; }

fail() {
  echo "FAIL: $*" >&2
  echo "--- pane ---" >&2
  pane >&2
  echo "------------" >&2
  exit 1
}

# A fresh program in a fresh pane. A shell around it notes the terminal's
# modes before and after the run and the exit status, then keeps the pane
# open so the screen can be read once the program has ended. The shell
# catches the signals sent to the terminal's process group with a no-op, so
# it survives a Ctrl-C; the program starts with the default handlers.
RUNS=0
start_program() {
  RUNS=$((RUNS + 1))
  RUN=$WORK/run$RUNS
  mkdir -p "$RUN"
  cat >"$RUN/run.sh" <<'EOF'
echo $$ >"$RUN/shell"
trap : INT TERM HUP QUIT
stty -a >"$RUN/stty.before" 2>&1
sh -c 'echo $$ >"$1/pid.tmp" && mv "$1/pid.tmp" "$1/pid" && exec "$2"' sh "$RUN" "$BIN"
status=$?
stty -a >"$RUN/stty.after" 2>&1
printf 'AFTER-RUN\n'
echo "$status" >"$RUN/exit.tmp" && mv "$RUN/exit.tmp" "$RUN/exit"
sleep 120
EOF
  # The pane of the run before goes, and this run gets a server of its own
  # (a server that is shutting down would refuse the new session).
  end_server "$SOCKET"
  SOCKET=zx-e2e-$$-$RUNS
  SOCKETS="$SOCKETS $SOCKET"
  zx_tmux -f /dev/null -u new-session -d -s zx -x 80 -y 25 \
    "env RUN='$RUN' BIN='$BIN' TERM=xterm-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 ${PROGRAM_ENV:-} sh '$RUN/run.sh'" ||
    fail "tmux did not start"
  zx_tmux set-option -t zx status off >/dev/null
  local deadline=$((SECONDS + E2E_WAIT))
  until [ -s "$RUN/pid" ]; do
    [ $SECONDS -ge $deadline ] && fail "the program did not start"
    sleep 0.05
  done
  PID=$(cat "$RUN/pid")
}

wait_for() {
  local text=$1 deadline=$((SECONDS + E2E_WAIT))
  until pane | grep -qF -- "$text"; do
    [ $SECONDS -ge $deadline ] && fail "no \"$text\" on the screen"
    sleep 0.05
  done
}

# Waits until TEXT shows nowhere on the pane.
wait_no() {
  local text=$1 deadline=$((SECONDS + E2E_WAIT))
  while pane | grep -qF -- "$text"; do
    [ $SECONDS -ge $deadline ] && fail "\"$text\" stays on the screen"
    sleep 0.05
  done
}

# Waits until the pane stays the same for 200 ms (a screen drawn in full).
wait_stable() {
  local deadline=$((SECONDS + E2E_WAIT)) last now
  last=$(pane)
  while :; do
    sleep 0.2
    now=$(pane)
    [ "$now" = "$last" ] && return 0
    [ $SECONDS -ge $deadline ] && fail "the screen does not settle"
    last=$now
  done
}

# Row N of the pane without its trailing blanks.
row() { pane | sed -n "${1}p" | sed 's/ *$//'; }

wait_row() {
  local n=$1 text=$2 deadline=$((SECONDS + E2E_WAIT))
  until [ "$(row "$n")" = "$text" ]; do
    [ $SECONDS -ge $deadline ] && fail "row $n is not \"$text\" but \"$(row "$n")\""
    sleep 0.05
  done
}

send_text() { zx_tmux send-keys -t zx -l -- "$1"; }
send_keys() { zx_tmux send-keys -t zx "$@"; }

# Waits for the program to end and checks its exit status.
wait_exit() {
  local want=$1 deadline=$((SECONDS + E2E_WAIT))
  until [ -s "$RUN/exit" ]; do
    [ $SECONDS -ge $deadline ] && fail "the program did not end"
    sleep 0.05
  done
  local got
  got=$(cat "$RUN/exit")
  [ "$got" = "$want" ] || fail "exit status $got, expected $want"
}

# Waits until the program's process is gone (for ways out where the pane
# itself goes away).
wait_gone() {
  local deadline=$((SECONDS + E2E_WAIT))
  while kill -0 "$PID" 2>/dev/null; do
    [ $SECONDS -ge $deadline ] && fail "the program is still running"
    sleep 0.05
  done
}

# The state letter of process $1 (S asleep, T stopped, Z ended), or nothing
# once it is gone.
process_state() { awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null; }

# Waits until process $1 runs the program and sleeps, waiting for input or
# for its output to be taken; fails with $2 after the deadline.
wait_program_asleep() {
  local deadline=$((SECONDS + E2E_WAIT))
  until [ "$(cat "/proc/$1/comm" 2>/dev/null)" = zephalux ] && [ "$(process_state "$1")" = S ]; do
    [ $SECONDS -ge $deadline ] && fail "$2"
    sleep 0.05
  done
}

# The processor time (user + system, in clock ticks) the program has used.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$PID/stat"; }

# Milliseconds since some fixed moment, for the time a way out takes.
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# After the program has ended: the terminal's modes are the ones it had
# before (echo and canonical input among them), the cursor is visible, the
# normal screen is back, and what the shell prints next has the terminal's
# own colours.
check_terminal_restored() {
  grep -qE '(^| )echo( |$)' "$RUN/stty.after" || fail "echo is off after the run"
  grep -qE '(^| )icanon( |$)' "$RUN/stty.after" || fail "canonical input is off after the run"
  diff "$RUN/stty.before" "$RUN/stty.after" >&2 || fail "terminal modes differ after the run"
  [ "$(zx_tmux display -p -t zx '#{cursor_flag}')" = 1 ] || fail "the cursor is hidden after the run"
  [ "$(zx_tmux display -p -t zx '#{alternate_on}')" = 0 ] || fail "still on the alternate screen"
  local after
  # Only changes back to the default colours may come before the text.
  after=$(zx_tmux capture-pane -e -p -t zx | grep -F 'AFTER-RUN' | sed 's/\x1b\[\(0\|39\|49\)\{0,1\}m//g')
  [ "$after" = "AFTER-RUN" ] || fail "colours not reset after the run: $(printf '%s' "$after" | od -c | head -3)"
}

# The text of a row of the first screen, for the checks of several tests.
TITLE_ROW='╔══════════════════════════════ ZEPHALUX (v 4.02) ═════════════════════════════╗'
STATUS_BAR='B│V│?#│n [MetricPrefix]UNIT [PER [MetPrefix]UNIT]║? [1│2│3│4│5│6]║ EXIT = / ◄──┘'
STATUS_BAR_AFTER_CYCLE='B│V│?#│n [MetricPrefix]UNIT [PER [MetPrefix]UNIT]║Last WHAT? '"'"'│Ans x║EXIT / ◄──┘'
RATE_PROMPT='1 US_$ =1.344  Other_Currency'

# A fresh program at its rate dialog, and at its first CONVERT WHAT? prompt.
at_rate_dialog() {
  start_program
  wait_for "$RATE_PROMPT"
}

at_what_prompt() {
  at_rate_dialog
  send_keys Enter
  wait_for '┌CONVERT WHAT? ┐'
  wait_row 25 "$STATUS_BAR"
}
