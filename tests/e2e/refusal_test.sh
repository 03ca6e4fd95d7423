# With its input a terminal but its output not one, or on a terminal it
# cannot use, the program refuses with one line and status 2. (Input that is
# not a terminal runs the plain-text mode: plain_text_test.sh.)
. "$(dirname "$0")/lib.sh"

# Standard output not a terminal, standard input the terminal of a pane.
start_program_refused() {
  SOCKETS="$SOCKETS $SOCKET"
  zx_tmux -f /dev/null -u new-session -d -s zx -x 80 -y 25 \
    "sh -c '\"\$0\" >\"\$1/out\" 2>\"\$1/err\"; echo \$? >\"\$1/status.tmp\"; mv \"\$1/status.tmp\" \"\$1/status\"; sleep 60' '$BIN' '$WORK'"
  local deadline=$((SECONDS + E2E_WAIT))
  until [ -s "$WORK/status" ]; do
    [ $SECONDS -ge $deadline ] && fail "output to a file: the program did not end"
    sleep 0.05
  done
  [ "$(cat "$WORK/status")" = 2 ] || fail "output to a file: exit status $(cat "$WORK/status")"
  [ "$(cat "$WORK/err")" = "zephalux: needs an interactive terminal of at least 80x25" ] ||
    fail "output to a file: standard error was \"$(cat "$WORK/err")\""
}
start_program_refused

# A terminal that cannot place the cursor. (A type terminfo does not know
# runs on the built-in description: terminal_test.sh.)
for type in dumb; do
  SOCKET=zx-e2e-$$-$type
  SOCKETS="$SOCKETS $SOCKET"
  rm -f "$WORK/status"
  zx_tmux -f /dev/null -u new-session -d -s zx -x 80 -y 25 \
    "env TERM=$type '$BIN' 2>'$WORK/err'; echo \$? >'$WORK/status.tmp'; mv '$WORK/status.tmp' '$WORK/status'; sleep 60"
  deadline=$((SECONDS + E2E_WAIT))
  until [ -s "$WORK/status" ]; do
    [ $SECONDS -ge $deadline ] && fail "TERM=$type: the program did not end"
    sleep 0.05
  done
  [ "$(cat "$WORK/status")" = 2 ] || fail "TERM=$type: exit status $(cat "$WORK/status"): $(cat "$WORK/err")"
  grep -q '^zephalux: needs an interactive terminal of at least 80x25 (' "$WORK/err" ||
    fail "TERM=$type: standard error was \"$(cat "$WORK/err")\""
done
echo "PASS refusal"
