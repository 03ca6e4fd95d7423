# One conversion typed in the real terminal: the result block read back from
# the pane, the status bar of the next cycle, then the exit.
. "$(dirname "$0")/lib.sh"

at_what_prompt
send_text '8000 btu per hour'
send_keys Enter
wait_for 'CONVERT TO?'
send_text 'watts'
send_keys Enter
wait_for ' RESULT is:'

result=$(pane | grep -n ' RESULT is:' | head -1 | cut -d: -f1)
[ "$(row $((result - 1)))" = "Watts" ] || fail "target echo"
[ "$(row "$result")" = " RESULT is:  2,344.577 777 777 78   Watts;" ] || fail "result line"
[ "$(row $((result + 1)))" = "        or:  2.344 578 E+3  Watts,  (Single Precision);" ] || fail "or: line"
[ "$(row $((result + 2)))" = "         x:  2344.57777777778 Watts,  (RAW answer!)." ] || fail "x: line"
echo "ok result block"

# The next cycle's status bar offers the recall keys.
wait_row 25 "$STATUS_BAR_AFTER_CYCLE"
echo "ok status bar after a cycle"

send_text '/'
send_keys Enter
wait_exit 0
check_terminal_restored
echo "ok"
