# Keys in a real terminal: Esc and Backspace in the line editor, a whole
# conversion typed, the same conversion pasted in one block, and the
# resizing of the terminal.
. "$(dirname "$0")/lib.sh"


# Esc erases the line typed so far; Backspace (DEL) takes one character off.
at_what_prompt
send_text 'zzz'
wait_for 'zzz'
send_keys Escape
send_text '62 MILES PER HOURS'
send_keys BSpace Enter
wait_for 'CONVERT TO?'
wait_for '62 Miles PER Hour'
pane | grep -qF 'zzz' && fail "Esc did not erase the line"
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
zx_tmux set-buffer -b paste "$(printf '62 MILES PER HOURS\177\rkm per hour\r')"
zx_tmux paste-buffer -b paste -t zx
wait_for 'KiloMetres PER Hour'
wait_row 25 "$STATUS_BAR_AFTER_CYCLE"
wait_stable
[ "$(pane)" = "$typed" ] || { echo "$typed" >&2; fail "the pasted keys left another screen"; }
echo "ok pasted conversion"

# Special keys and keys outside the code page do not disturb the line.
send_keys Up F1 Home Delete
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
