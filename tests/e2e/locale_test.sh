# A locale that is not UTF-8 (LANG=C): the program sends no byte above 127.
# Box and line characters go through the terminal's line-drawing set (tmux
# marks those cells with SO and SI when it shows them with their
# attributes), every other character outside ASCII is a plain stand-in; the
# closing screen too, and the terminal is put back.
. "$(dirname "$0")/lib.sh"

PROGRAM_ENV="LANG=C LC_ALL=C"
at_rate_dialog
# The bytes sent from here on are kept: the prompts, a temperature with its
# degree and plus-minus signs, a help page, the closing screen.
zx_tmux pipe-pane -t zx -o "cat >'$WORK/bytes'"
send_keys Enter
wait_for 'lCONVERT WHAT? k'
SO=$(printf '\016') SI=$(printf '\017')
title=$(zx_tmux capture-pane -e -p -t zx | sed -n 1p | sed 's/\x1b\[[0-9;]*m//g')
want="${SO}l$(printf 'q%.0s' $(seq 30))${SI} ZEPHALUX (v 4.02) ${SO}$(printf 'q%.0s' $(seq 29))k"
[ "$title" = "$want" ] || fail "title row not in the line-drawing set: $(printf '%s' "$title" | od -c | head -3)"
echo "ok box and line characters through the line-drawing set"
send_text '-40 F'
send_keys Enter
wait_for 'CELSIUS'
wait_row 25 'BxVx?#xn [MetricPrefix]UNIT [PER [MetPrefix]UNIT]xLast WHAT? '"'"'xAns xxEXIT / <qqj'
send_text '?1'
send_keys Enter
wait_for 'DESCRIPTION OF PROGRAM'
send_keys Escape
wait_for 'lCONVERT WHAT? k'


send_text '/'
send_keys Enter
wait_exit 0
check_terminal_restored
wait_for 'DISCLAIMER'
zx_tmux pipe-pane -t zx
[ -s "$WORK/bytes" ] || fail "no bytes kept"
high=$(LC_ALL=C tr -d '\000-\177' <"$WORK/bytes" | wc -c)
[ "$high" -eq 0 ] || fail "$high bytes above 127 sent"
echo "ok no byte above 127, closing screen included ($(wc -c <"$WORK/bytes") bytes)"
echo "PASS locale"
