# The line editor in the real program: the history of each prompt and Tab
# completion of unit names.
. "$(dirname "$0")/lib.sh"

# Waits until the row below the last CONVERT TO? prompt reads TEXT.
wait_to_line() {
  local deadline=$((SECONDS + E2E_WAIT))
  until [ "$(pane | grep -A1 '^ CONVERT TO?' | tail -1 | sed 's/ *$//')" = "$1" ]; do
    [ $SECONDS -ge $deadline ] && fail "the TO line is not \"$1\""
    sleep 0.05
  done
}

# Up at each prompt recalls the line entered there before: the WHAT line,
# mended at its start, and then the TO line as it was.
at_what_prompt
send_text '62 miles per hour'
send_keys Enter
wait_for 'CONVERT TO?'
send_text 'km per hour'
send_keys Enter
wait_for 'RESULT is:  99.779 328   KiloMetres PER Hour;'
send_keys Up
wait_for '62 miles per hour'
send_keys Home Delete Delete
send_text '50'
send_keys Enter
wait_for '50 Miles PER Hour'
send_keys Up
wait_to_line 'km per hour'
send_keys Enter
wait_for 'RESULT is:  80.467 2  KiloMetres PER Hour, (±Absolutely'
echo "ok history"

# Tab completes a unit name with one candidate at once, and steps to the
# first of several on the second Tab.
send_text '3 usgall'
send_keys Tab
wait_for '3 UsGallon'
send_keys Enter
wait_for 'CONVERT TO?'
send_text 'lit'
send_keys Tab Tab
wait_to_line 'Litre'
send_keys Enter
wait_for 'RESULT is:  11.356 236   Litres;'
send_text '/'
send_keys Enter
wait_exit 0
echo "ok completion"
echo "PASS line editor"
