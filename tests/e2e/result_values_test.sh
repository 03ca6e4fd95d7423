# Results and the screens around them in the real terminal: closing nines
# rounded and small values shown in full, the number part read only before
# its first blank, the exchange-rate reminder kept at CONVERT TO?, and the
# target echo after a question that scrolled the screen.
. "$(dirname "$0")/lib.sh"

# Types a WHAT line and a TO line and prints the result line.
convert() {
  send_text "$1"
  send_keys Enter
  wait_row 25 'B│V│?[1│2│3│4│5]│[MetricPrefix]UNIT [PER [MetPrefix]UNIT]║Last TO? '"'"'║EXIT / ◄──┘'
  send_text "$2"
  send_keys Enter
  wait_row 25 "$STATUS_BAR_AFTER_CYCLE"
  pane | grep -F ' RESULT is:' | tail -1 | sed 's/ *$//'
}

at_what_prompt
[ "$(convert '1.0999 m' 'm')" = ' RESULT is:  1.1  Metres, (±Absolutely or effectively so);' ] ||
  fail "closing nines are rounded"
[ "$(convert '5 um' 'm')" = ' RESULT is:  0.000 005  Metre, (±Absolutely or effectively so);' ] ||
  fail "a value below 1 keeps its digits"
echo "ok cleaned results"

[ "$(convert '2 12Faraday' 'coulomb')" = ' RESULT is:   192,974. Coulombs, (±Absolutely or effectively so);' ] ||
  fail "the number part stops at its blank"
[ "$(convert '2D FT^2' 'in^2')" = ' RESULT is:   288. Inches^2, (±Absolutely or effectively so);' ] ||
  fail "an exponent letter before the blank"
echo "ok number part"

# ?E at CONVERT TO?: both reminder lines stay, the one-line prompt below.
send_text '5 m'
send_keys Enter
wait_for ' CONVERT TO?'
send_text '?E'
send_keys Enter
wait_for 'Exchange rate:   1 CAN_$ = 0.74405'
wait_stable
reminder=$(pane | grep -n '^Exchange rate:   1 CAN_\$ = 0.74405' | tail -1 | cut -d: -f1)
[ "$(row $((reminder + 1)))" = ' US_$ (In this program, at this time).' ] || fail "the reminder's second line"
[ "$(row $((reminder + 2)))" = ' CONVERT TO?' ] || fail "the prompt after the reminder"
send_text 'ft'
send_keys Enter
wait_row 25 "$STATUS_BAR_AFTER_CYCLE"
echo "ok rate reminder at CONVERT TO?"

# The FARADAY question asked on the bottom row scrolls the screen; the echo
# still replaces the typed TO line.
at_what_prompt
convert '5 m' 'ft' >/dev/null
send_text '5 coulomb'
send_keys Enter
wait_for ' CONVERT TO?'
send_text 'faraday'
send_keys Enter
wait_for "Based on \`12carbon'"
send_text 'c'
wait_row 25 "$STATUS_BAR_AFTER_CYCLE"
wait_stable
echo_row=$(pane | grep -n '^ChemicalFaraday *$' | cut -d: -f1)
[ -n "$echo_row" ] || fail "no echo of the target"
[ "$(row $((echo_row - 1)))" = ' CONVERT TO?' ] || fail "the echo is not on the TO line's row"
pane | grep -q '^faraday *$' && fail "the typed TO line was left on the screen"
echo "ok echo after a scrolling question"

send_text '/'
send_keys Enter
wait_exit 0
echo "PASS result values"
