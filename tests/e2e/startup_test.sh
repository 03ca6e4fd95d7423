# The first screens in a real terminal: the title frame, the rate dialog
# with its default, the first CONVERT WHAT? prompt with the status bar, and
# "/" there ending the run with the closing screen left on the display.
. "$(dirname "$0")/lib.sh"

start_program
wait_row 1 "$TITLE_ROW"
wait_for "Input Exchange Rate│ENTER with no input =DEFAULT; $RATE_PROMPT"
send_keys Enter
wait_for '┌CONVERT WHAT? ┐'
wait_row 25 "$STATUS_BAR"
wait_for 'DEFAULT EXCHANGE RATE!  1 US_$ = 1.34400'

# Waiting for a key uses no processor time.
before=$(cpu_ticks)
sleep 1
used=$(( $(cpu_ticks) - before ))
[ "$used" -le 2 ] || fail "the program used $used ticks of processor time while waiting for a key"

send_text '/'
send_keys Enter
wait_exit 0
check_terminal_restored
# The closing screen stays on the normal screen, its title frame first.
wait_row 1 "$TITLE_ROW"
wait_for 'DISCLAIMER'
# On screen's terminal types (where only cnorm undoes civis) the cursor
# shows again with the grid once the too-small message has hidden it.
cursor_shown() {
  local deadline=$((SECONDS + E2E_WAIT))
  until [ "$(zx_tmux display -p -t zx '#{cursor_flag}')" = 1 ]; do
    [ $SECONDS -ge $deadline ] && fail "the cursor is hidden $1 (TERM=screen)"
    sleep 0.05
  done
}
PROGRAM_ENV=TERM=screen at_what_prompt
cursor_shown "at the first prompt"
zx_tmux resize-window -t zx -x 70 -y 20
wait_for 'Zephalux needs a terminal of at least 80x25 (this one is 70x20).'
[ "$(zx_tmux display -p -t zx '#{cursor_flag}')" = 0 ] || fail "the cursor shows beside the too-small message"
zx_tmux resize-window -t zx -x 80 -y 25
wait_row 25 "$STATUS_BAR"
cursor_shown "after the too-small message"
send_text '62 MI'
wait_for '62 MI'
cursor_shown "while typing"
echo "ok the cursor on TERM=screen"

# On a terminal whose last column wraps at once (TERM=ansi) the status bar
# still ends in its corner, and the title row stays on top.
PROGRAM_ENV=TERM=ansi at_what_prompt
wait_row 1 "$TITLE_ROW"
echo "ok the bottom-right cell on TERM=ansi"
echo "PASS startup"
