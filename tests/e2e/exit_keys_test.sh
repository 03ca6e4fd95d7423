# The exit answers end the run with status 0, the terminal as it was and the
# closing screen on the display: "/" and "\" in the rate dialog and at both
# prompts, END and EXIT at the CONVERT TO? prompt.
. "$(dirname "$0")/lib.sh"

ends_with_closing_screen() {
  wait_exit 0
  check_terminal_restored
  wait_row 1 "$TITLE_ROW"
  wait_for 'DISCLAIMER'
}


at_to_prompt() {
  at_what_prompt
  send_text '62 MILES PER HOUR'
  send_keys Enter
  wait_for 'CONVERT TO?'
}

for answer in '/' '\'; do
  at_rate_dialog
  send_text "$answer"
  send_keys Enter
  ends_with_closing_screen
  echo "ok rate dialog $answer"

  at_what_prompt
  send_text "$answer"
  send_keys Enter
  ends_with_closing_screen
  echo "ok CONVERT WHAT? $answer"
done

for answer in '/' '\' END EXIT; do
  at_to_prompt
  send_text "$answer"
  send_keys Enter
  ends_with_closing_screen
  echo "ok CONVERT TO? $answer"
done
echo "PASS exit keys"
