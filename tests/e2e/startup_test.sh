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
echo "PASS startup"
