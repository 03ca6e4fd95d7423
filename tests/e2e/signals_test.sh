# Interrupted runs: Ctrl-C at each prompt, inside help and inside a
# question, Ctrl-\, SIGTERM and SIGHUP each end the run at once with status
# 128 + the signal and the terminal as it was found; so does SIGTERM while
# the terminal has stopped taking output (Ctrl-S). A terminal that closes
# ends it as a SIGHUP does. Signals that end the program without its leave
# (a crash, an abort, a stray user signal) put the terminal back and keep
# their own exit status.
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

# SIGTERM while the terminal is frozen with Ctrl-S and the program waits to
# write a help page: it still ends within a second, with the terminal's
# modes as before. The shell around it can only go on once output runs again
# (Ctrl-Q).
at_what_prompt
send_keys C-s
send_text '?1'
send_keys Enter
# The program is in the middle of writing the page once it waits in poll()
# for the terminal to take more (the wait for a key is a read()).
case $(uname -m) in
  x86_64) polls=' 7 271 ' ;;
  aarch64) polls=' 73 ' ;;
  *) polls='' ;;
esac
deadline=$((SECONDS + E2E_WAIT))
until [[ $polls == *" $(cut -d' ' -f1 "/proc/$PID/syscall" 2>/dev/null) "* ]]; do
  [ -n "$polls" ] || { sleep 0.5; break; }
  [ $SECONDS -ge $deadline ] && fail "the program does not wait to write the page"
  sleep 0.02
done
started=$(now_ms)
kill -TERM "$PID"
E2E_WAIT=2 wait_gone
took=$(($(now_ms) - started))
[ "$took" -lt 1000 ] || fail "SIGTERM with the output frozen took $took ms"
send_keys C-q
wait_exit 143
diff "$RUN/stty.before" "$RUN/stty.after" >&2 || fail "terminal modes differ after SIGTERM with the output frozen"
echo "ok SIGTERM with the output frozen ($took ms)"

# Started with INT, TERM and HUP ignored (nohup, trap '' INT TERM): Ctrl-C,
# SIGTERM and SIGHUP leave the run going, and the keys typed after them are
# read.
printf '#!/bin/sh\nexec env --ignore-signal=INT,TERM,HUP "%s"\n' "$BIN" >"$WORK/ignoring"
chmod +x "$WORK/ignoring"
BIN=$WORK/ignoring at_what_prompt
send_keys C-c
kill -TERM "$PID"
kill -HUP "$PID"
send_text '62 miles'
send_keys Enter
wait_for ' CONVERT TO?'
send_text '/'
send_keys Enter
wait_exit 0
check_terminal_restored
echo "ok signals ignored at the start"

# The signals whose default action ends the program: the terminal as it was
# found, and the status a shell reports for that signal. The sanitizers of a
# test build would catch some of these themselves; they are told to leave
# them to the program, as in a normal build.
for signal in SEGV ABRT USR1 ALRM; do
  PROGRAM_ENV="ASAN_OPTIONS=handle_segv=0:handle_abort=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:detect_leaks=0"
  at_what_prompt
  send_text '12 fe'
  kill -"$signal" "$PID"
  interrupted $((128 + $(kill -l "$signal"))) "SIG$signal"
done
PROGRAM_ENV=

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
