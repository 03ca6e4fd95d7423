# Keys in a real terminal: Esc and Backspace in the line editor, a whole
# conversion typed, the same conversion pasted in one block, and the
# resizing of the terminal.
. "$(dirname "$0")/lib.sh"


# Esc erases the line typed so far (once the short wait for the rest of an
# escape sequence has passed, as after a key pressed by hand); Backspace
# (DEL) takes one character off.
at_what_prompt
send_text 'zzz'
wait_for 'zzz'
send_keys Escape
wait_no 'zzz'
send_text '62 MILES PER HOURS'
send_keys BSpace Enter
wait_for 'CONVERT TO?'
wait_for '62 Miles PER Hour'
send_text 'km per hour'
send_keys Enter
wait_for 'KiloMetres PER Hour'
wait_row 25 "$STATUS_BAR_AFTER_CYCLE"
wait_stable
typed=$(pane)
echo "ok typed conversion"

# The same keys pasted at once leave the same screen.
at_what_prompt
send_text 'zzz'
wait_for 'zzz'
send_keys Escape
wait_no 'zzz'
zx_tmux set-buffer -b paste "$(printf '62 MILES PER HOURS\177\rkm per hour\r')"
zx_tmux paste-buffer -b paste -t zx
wait_for 'KiloMetres PER Hour'
wait_row 25 "$STATUS_BAR_AFTER_CYCLE"
wait_stable
[ "$(pane)" = "$typed" ] || { echo "$typed" >&2; fail "the pasted keys left another screen"; }
echo "ok pasted conversion"

# A string the terminal sends (here a clipboard reply) and a mouse report
# after a line are no typing: Enter takes the line as it was.
at_what_prompt
send_text '12 feet'
wait_for '12 feet'
zx_tmux set-buffer -b reply "$(printf '\033]52;c;aGVsbG8=\033\\\033[M !!\r')"
zx_tmux paste-buffer -b reply -t zx
wait_for 'CONVERT TO?'
wait_for '12 Feet'
pane | grep -qF '52;c' && fail "the terminal string was typed"
send_text 'in'
send_keys Enter
wait_for 'RESULT is:   144. Inches'
echo "ok terminal string"

# Special keys the line editor has no use for and keys outside the code
# page do not disturb the line.
send_keys F1 PPage IC F12
send_text '€'
send_text '/'
send_keys Enter
wait_exit 0
check_terminal_restored
echo "ok special keys"

# A terminal smaller than 80x25 shows a message instead of the grid; grown
# again, it shows the grid again.
at_what_prompt
zx_tmux resize-window -t zx -x 70 -y 20
wait_for 'Zephalux needs a terminal of at least 80x25 (this one is 70x20).'
zx_tmux resize-window -t zx -x 80 -y 25
wait_row 1 "$TITLE_ROW"
wait_row 25 "$STATUS_BAR"
send_text '/'
send_keys Enter
wait_exit 0
check_terminal_restored
echo "ok resize"
echo "PASS keys"
