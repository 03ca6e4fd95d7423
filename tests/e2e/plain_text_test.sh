# Sessions piped into the program: the whole output of each compared with
# its fixture in tests/e2e/fixtures (ZX_GENERATE=1 rewrites them), line ends
# in three forms, the exit statuses, and the same session in a terminal
# leaving the same screen.
. "$(dirname "$0")/lib.sh"

FIXTURES=$(cd "$(dirname "$0")" && pwd)/fixtures

# piped NAME STATUS INPUT: pipes INPUT (printf format) into the program,
# checks the exit status and that nothing came on standard error, and
# compares standard output with fixtures/plain_NAME.txt.
piped() {
  local name=$1 want=$2 input=$3 status=0
  # shellcheck disable=SC2059
  printf "$input" | "$BIN" >"$WORK/$name.out" 2>"$WORK/$name.err" || status=$?
  [ "$status" = "$want" ] || fail "$name: exit status $status, expected $want"
  [ ! -s "$WORK/$name.err" ] || fail "$name: standard error: $(cat "$WORK/$name.err")"
  if [ "${ZX_GENERATE:-0}" = 1 ]; then cp "$WORK/$name.out" "$FIXTURES/plain_$name.txt"; fi
  diff -u "$FIXTURES/plain_$name.txt" "$WORK/$name.out" >&2 || fail "$name: output differs from its fixture"
  echo "ok $name"
}

piped conversion 0 '\n62 miles per hour\nkm per hour\n'
piped help_left_by_a_key 0 '\n?1\nq'
piped clear_between_conversions 0 '\n62 miles per hour\nkm per hour\nCL\n3 feet\ninches\n'
piped exit_path 0 '\n1 mile\nkm\n/\n'
piped input_ends_mid_line 0 '\n62 miles per hour\nkm per'
piped fault 0 '\n1D400 m\nx5 feet\ninches\n'
piped scrolling 0 '\n1 mile\nkm\n2 miles\nkm\n3 miles\nkm\n4 miles\nkm\n'

# The README's example.
grep -qxF ' RESULT is:  99.779 328   KiloMetres PER Hour;' "$WORK/conversion.out" || fail "no result line in the example"
echo "ok README example"

# Rows of the screen, never escape sequences or row 25.
for f in "$WORK"/*.out; do
  ! grep -q "$(printf '\033')" "$f" || fail "$(basename "$f"): an escape sequence in the output"
  ! grep -qF 'B│V│?#│n [MetricPrefix]' "$f" || fail "$(basename "$f"): row 25 in the output"
  ! grep -q ' $' "$f" || fail "$(basename "$f"): a line with trailing blanks"
done
echo "ok text only"

# CR and CR LF line ends are the same Enter as LF.
printf '\r62 miles per hour\r\nkm per hour\r' | "$BIN" >"$WORK/cr.out"
cmp -s "$WORK/cr.out" "$WORK/conversion.out" || fail "CR and CR LF line ends give another output"
echo "ok line ends"

# A file as input, and no input at all.
printf '\n62 miles per hour\nkm per hour\n' >"$WORK/session.txt"
"$BIN" <"$WORK/session.txt" >"$WORK/file.out" || fail "input from a file: exit status $?"
cmp -s "$WORK/file.out" "$WORK/conversion.out" || fail "input from a file gives another output"
"$BIN" </dev/null >"$WORK/empty.out" || fail "input from /dev/null: exit status $?"
head -1 "$WORK/empty.out" | grep -qF 'ZEPHALUX (v 4.02)' || fail "input from /dev/null: no title line"
echo "ok file and empty input"

# Standard input or output closed at the start: a closed input is an empty
# one, a closed output one that cannot be written.
status=0
timeout "$E2E_WAIT" "$BIN" <&- >"$WORK/closed-in.out" 2>"$WORK/closed-in.err" || status=$?
[ "$status" = 0 ] || fail "input closed: exit status $status, expected 0"
head -1 "$WORK/closed-in.out" | grep -qF 'ZEPHALUX (v 4.02)' || fail "input closed: no title line"
[ ! -s "$WORK/closed-in.err" ] || fail "input closed: standard error: $(cat "$WORK/closed-in.err")"
status=0
printf '\n62 miles per hour\nkm per hour\n' | timeout "$E2E_WAIT" "$BIN" >&- 2>"$WORK/closed-out.err" || status=$?
[ "$status" = 1 ] || fail "output closed: exit status $status, expected 1"
[ "$(cat "$WORK/closed-out.err")" = "zephalux: cannot write to standard output: Bad file descriptor" ] ||
  fail "output closed: standard error: $(cat "$WORK/closed-out.err")"
echo "ok closed input and output"

# Input that cannot be read (a folder) is a failure, not input that ran out:
# the screen so far, one line on standard error, status 1.
status=0
timeout "$E2E_WAIT" "$BIN" </ >"$WORK/unreadable.out" 2>"$WORK/unreadable.err" || status=$?
[ "$status" = 1 ] || fail "input a folder: exit status $status, expected 1"
[ "$(cat "$WORK/unreadable.err")" = "zephalux: cannot read standard input: Is a directory" ] ||
  fail "input a folder: standard error: $(cat "$WORK/unreadable.err")"
head -1 "$WORK/unreadable.out" | grep -qF 'ZEPHALUX (v 4.02)' || fail "input a folder: no title line"
echo "ok unreadable input"

# Output that cannot be written ends the run even while input keeps coming:
# one line on standard error, status 1.
status=0
yes '1 m' | timeout "$E2E_WAIT" "$BIN" >/dev/full 2>"$WORK/full.err" || status=$?
[ "$status" = 1 ] || fail "output to /dev/full: exit status $status, expected 1"
[ "$(cat "$WORK/full.err")" = "zephalux: cannot write to standard output: No space left on device" ] ||
  fail "output to /dev/full: standard error: $(cat "$WORK/full.err")"
echo "ok output that cannot be written"

# What is finished goes out before the program waits for more input: a
# reader sees the first conversions while the input is still open.
rm -f "$WORK/fifo" && mkfifo "$WORK/fifo"
"$BIN" <"$WORK/fifo" >"$WORK/early.out" 2>&1 &
pid=$!
exec 3>"$WORK/fifo"
printf '\n' >&3
for i in 1 2 3 4 5 6 7 8; do printf '%s miles per hour\nkm per hour\n' "$i" >&3; done
deadline=$((SECONDS + E2E_WAIT))
until grep -qF 'RESULT is:  1.609 344  KiloMetres PER Hour' "$WORK/early.out"; do
  [ $SECONDS -ge $deadline ] && { exec 3>&-; fail "nothing of the first conversions before the input ended"; }
  sleep 0.05
done
exec 3>&-
wait "$pid" || fail "output before more input: exit status $?"
echo "ok output before more input"

# A signal ends the run with 128 + the signal, the screen so far written.
# (A background job of a script ignores SIGINT unless told otherwise.)
for sig in INT TERM HUP QUIT; do
  rm -f "$WORK/fifo" && mkfifo "$WORK/fifo"
  env --default-signal=INT,QUIT "$BIN" <"$WORK/fifo" >"$WORK/signal.out" 2>&1 &
  pid=$!
  exec 3>"$WORK/fifo"
  printf '\n62 miles per hour\n' >&3
  # Once it blocks the ending signals it takes them; asleep after that, it
  # has read what was sent and waits for more.
  deadline=$((SECONDS + E2E_WAIT))
  until grep -q '^SigBlk:.*[1-9a-f]' "/proc/$pid/status" 2>/dev/null &&
    [ "$(process_state "$pid")" = S ]; do
    [ $SECONDS -ge $deadline ] && fail "SIG$sig: the program does not wait for input"
    sleep 0.05
  done
  kill -"$sig" "$pid"
  status=0
  wait "$pid" || status=$?
  exec 3>&-
  want=$((128 + $(kill -l "$sig")))
  [ "$status" = "$want" ] || fail "SIG$sig: exit status $status, expected $want"
  grep -qF ' CONVERT TO?' "$WORK/signal.out" || fail "SIG$sig: the screen so far was not written"
done
echo "ok signals"

# A reader that never reads: with the output blocked, an ending signal still
# ends the run with 128 + the signal, at once.
for i in $(seq 2000); do printf '%s miles\nkm\n' "$i"; done >"$WORK/many-lines"
for sig in TERM INT HUP QUIT; do
  rm -f "$WORK/fifo" && mkfifo "$WORK/fifo"
  exec 4<>"$WORK/fifo"  # open for reading, never read
  env --default-signal=INT,QUIT "$BIN" <"$WORK/many-lines" >"$WORK/fifo" &
  pid=$!
  # With its input a file, the program sleeps only once the output is full.
  wait_program_asleep "$pid" "blocked output, SIG$sig: the program does not wait for its output"
  started=$(now_ms)
  kill -"$sig" "$pid"
  deadline=$((SECONDS + 5))
  while kill -0 "$pid" 2>/dev/null && [ "$(process_state "$pid")" != Z ]; do
    if [ $SECONDS -ge $deadline ]; then
      kill -KILL "$pid"
      fail "blocked output: SIG$sig does not end the run"
    fi
    sleep 0.05
  done
  status=0
  wait "$pid" || status=$?
  took=$(($(now_ms) - started))
  exec 4<&-
  want=$((128 + $(kill -l "$sig")))
  [ "$status" = "$want" ] || fail "blocked output, SIG$sig: exit status $status, expected $want"
  echo "ok blocked output ended by SIG$sig ($took ms)"
done

# Signals that were ignored when the program started (nohup, trap '' INT
# TERM) stay ignored: the run goes on to the end of its input.
rm -f "$WORK/fifo" && mkfifo "$WORK/fifo"
env --ignore-signal=INT,TERM,HUP,QUIT "$BIN" <"$WORK/fifo" >"$WORK/ignored.out" 2>&1 &
pid=$!
exec 3>"$WORK/fifo"
printf '\n62 miles per hour\n' >&3
# Asleep once started, it has read what was sent and waits for more.
wait_program_asleep "$pid" "ignored signals: the program does not wait for input"
for sig in INT TERM HUP QUIT; do kill -"$sig" "$pid"; done
printf 'km per hour\n' >&3
exec 3>&-
status=0
wait "$pid" || status=$?
[ "$status" = 0 ] || fail "ignored signals: exit status $status, expected 0"
grep -qF ' RESULT is:  99.779 328   KiloMetres PER Hour;' "$WORK/ignored.out" || fail "ignored signals: no result"
echo "ok signals ignored at the start"

# The same session in a terminal leaves the same screen: the plain output
# ends with the final screen (above it, the rows that scrolled off).
at_what_prompt
send_text '62 miles per hour'
send_keys Enter
wait_for 'CONVERT TO?'
send_text 'km per hour'
send_keys Enter
wait_for ' x:  99.779328'
wait_stable
pane | head -24 | sed 's/ *$//' | sed -e ':a' -e '/^\n*$/{$d;N;ba' -e '}' >"$WORK/pane.txt"
tail -n "$(wc -l <"$WORK/pane.txt")" "$WORK/conversion.out" >"$WORK/final.txt"
[ "$(wc -l <"$WORK/pane.txt")" -ge 20 ] || fail "the pane holds only $(wc -l <"$WORK/pane.txt") rows"
diff -u "$WORK/final.txt" "$WORK/pane.txt" >&2 || fail "the terminal shows another screen than the plain text"
send_text '/'
send_keys Enter
wait_exit 0
echo "ok terminal mode shows the same screen"
echo "PASS plain_text"
