# Interrupted runs: Ctrl-C at each prompt, inside help and inside a
# question, Ctrl-\, SIGTERM and SIGHUP each end the run at once with status
# 128 + the signal and the terminal as it was found; a terminal that closes
# ends it as a SIGHUP does.
. "$(dirname "$0")/lib.sh"


interrupted() {
  wait_exit "$1"
  check_terminal_restored
  echo "ok $2"
}

start_program
wait_for "$RATE_PROMPT"
send_keys C-c
interrupted 130 "Ctrl-C in the rate dialog"

at_what_prompt
send_text '62 MI'  # half a line typed
send_keys C-c
interrupted 130 "Ctrl-C at CONVERT WHAT?"

at_what_prompt
send_text '62 MILES PER HOUR'
send_keys Enter
wait_for 'CONVERT TO?'
send_keys C-c
interrupted 130 "Ctrl-C at CONVERT TO?"

at_what_prompt
send_text '?1'
send_keys Enter
wait_for 'DESCRIPTION OF PROGRAM'
send_keys C-c
interrupted 130 "Ctrl-C in help"

at_what_prompt
send_text '1 faraday'
send_keys Enter
wait_for 'Based on `12carbon'
send_keys C-c
interrupted 130 "Ctrl-C in a question"

at_what_prompt
send_keys 'C-\'
interrupted 131 "Ctrl-\\ at CONVERT WHAT?"

at_what_prompt
kill -TERM "$PID"
interrupted 143 "SIGTERM"

at_what_prompt
kill -HUP "$PID"
interrupted 129 "SIGHUP"

# The terminal goes away: the pane is closed under the running program,
# which must end at once rather than spin on a dead terminal. The shell
# around it passes no SIGHUP on, so the program learns of it only from its
# input: that is a hang-up too.
at_what_prompt
zx_tmux kill-pane -t zx
wait_gone
wait_exit 129
echo "ok the terminal closed"
echo "PASS signals"
