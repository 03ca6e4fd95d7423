# The recorder of the painter's bytes that compare_screens.sh --bytes runs:
# a line for every terminal description and session, the same on every run,
# agreeing with the updates it writes out in full; the ways of painting
# differ as they should (the fewest updates only after an Enter, the most
# with typed characters one key at a time). And what a terminal emulator
# shows of the bytes (--shown): the same for terminals that are sent other
# bytes for the same look, and the model itself at every wait; the
# recorder's comparison with the model (--check) agrees.
#
#   record_screens_test.sh RECORDER
set -u
record=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$record" --paint --generate 20 7 >"$work/a" || fail "the recorder failed"
"$record" --paint --generate 20 7 >"$work/b" || fail "the recorder failed"
cmp -s "$work/a" "$work/b" || fail "two runs of the same sessions differ"
terms=$(cut -d' ' -f2 "$work/a" | sort -u | wc -l)
[ "$terms" -ge 12 ] || fail "only $terms terminal descriptions"
[ "$(wc -l <"$work/a")" = $((20 * terms)) ] || fail "not one line for each session and description"
awk '$3 < 1 || $4 != "updates" || $5 < 100 || $6 != "bytes" || $7 !~ /^[0-9a-f]+$/ || length($7) != 16 { exit 1 }' "$work/a" ||
  fail "a line without updates, bytes or hash: $(head -n 1 "$work/a")"
# The descriptions' bytes differ (colours, ASCII, erasing): not one painter for all.
[ "$(grep '^made-3 ' "$work/a" | cut -d' ' -f7 | sort -u | wc -l)" -ge 8 ] || fail "the descriptions paint alike"
echo "ok a line for each session and terminal description, the same on every run"

# One session in full on one description: its updates and their bytes add up
# to the line it ends with.
"$record" --paint --term linux --full --only made-3 --generate 20 7 >"$work/full"
line=$(grep '^made-3 linux ' "$work/a")
[ "$(tail -n 1 "$work/full")" = "$line" ] || fail "the full record ends otherwise than the line: $line"
read -r updates bytes < <(awk '/^== made-3 linux update / { n++; b += $(NF - 1) } END { print n, b }' "$work/full")
[ "$line" = "$(echo "$line" | cut -d' ' -f1-2) $updates updates $bytes bytes $(echo "$line" | cut -d' ' -f7)" ] ||
  fail "the full record's $updates updates of $bytes bytes are not the line's: $line"
# The bytes themselves: control sequences and characters, escaped.
grep -q '^\\x1b\[' "$work/full" || fail "no control sequence in the full record"
echo "ok the full record of a session adds up to its line"

# Fewer updates the fewer waits are painted; more with one key a wait.
updates() { "$record" "$@" --term xterm-256color --generate 20 7 | awk '{ n += $3 } END { print n }'; }
every=$(updates --paint) some=$(updates --paint=some) enter=$(updates --paint=enter) one=$(updates --paint --one-key)
[ "$enter" -lt "$some" ] && [ "$some" -lt "$every" ] && [ "$every" -lt "$one" ] ||
  fail "updates after Enter $enter, at some waits $some, at every $every, one key a wait $one"
echo "ok painting after an Enter, at some waits, at every wait and one key a wait"

# What the terminal shows: the same updates and bytes; the same look for
# bytes that differ only in how blanks are erased, another with other
# characters (ASCII stand-ins and line drawing).
"$record" --shown --generate 20 7 >"$work/shown" || fail "the recorder failed"
[ "$(cut -d' ' -f1-6 "$work/shown")" = "$(cut -d' ' -f1-6 "$work/a")" ] || fail "--shown paints otherwise than --paint"
look() { grep " $2 " "$work/$1" | cut -d' ' -f7; }
[ "$(look a xterm-256color)" != "$(look a xterm-no-ech)" ] || fail "erasing with and without ech sends the same bytes"
[ "$(look shown xterm-256color)" = "$(look shown xterm-no-ech)" ] || fail "erasing with and without ech shows otherwise"
[ "$(look shown xterm-256color | sort -u | wc -l)" = 20 ] || fail "sessions that show the same"
[ "$(look shown xterm-256color | sort -u)" != "$(look shown xterm-256color-ascii | sort -u)" ] ||
  fail "ASCII shows as UTF-8 does"
echo "ok what the terminal shows, not the bytes"

# Where the painter moves no characters along a row (vt100 has no dch and
# ich) or sets no scroll region (ansi), the terminal shows the model's
# characters and cursor at every wait, one key a wait.
for name in made-3 made-5 made-11; do
  "$record" --full --only "$name" --generate 20 7 |
    awk '/^== / { keep = $NF == "wait" || $NF == "exit" } keep && /^[ 0-9][0-9][|]/; keep && /^cursor / { print $1, $2, $3, $4 }' \
      >"$work/model"
  [ "$(wc -l <"$work/model")" -gt 500 ] || fail "$name: a short session"
  for term in vt100 ansi; do
    "$record" --shown --one-key --term "$term" --full --only "$name" --generate 20 7 |
      awk '/^[ 0-9][0-9][|]/; /^cursor / { print $1, $2, $3, $4 }' >"$work/emulated"
    diff -q "$work/model" "$work/emulated" >/dev/null || fail "$name on $term shows otherwise than the model:
$(diff "$work/model" "$work/emulated" | head -n 5)"
  done
done
echo "ok the terminal shows the model at every wait"

# The recorder's own comparison with the model (--check) finds what the
# comparison above finds: nothing on vt100 and ansi, and on xterm-256color a
# row that differs exactly where the rows written out differ.
for way in "" --one-key; do
  # shellcheck disable=SC2086 # no option or one
  "$record" --check $way --term vt100 --generate 20 7 | grep ' otherwise ' &&
    fail "vt100 shows otherwise than the model"
  # shellcheck disable=SC2086
  "$record" --check $way --term ansi --generate 20 7 | grep ' otherwise ' && fail "ansi shows otherwise than the model"
done
for name in made-3 made-5 made-11; do
  "$record" --full --only "$name" --generate 20 7 |
    awk '/^== / { keep = $NF == "wait" || $NF == "exit" } keep && /^[ 0-9][0-9][|]/' >"$work/model"
  "$record" --shown --one-key --term xterm-256color --full --only "$name" --generate 20 7 |
    grep '^[ 0-9][0-9][|]' >"$work/emulated"
  first=$(diff "$work/model" "$work/emulated" | sed -n '1s/^\([0-9]*\).*/\1/p')
  found=$("$record" --check --one-key --term xterm-256color --only "$name" --generate 20 7 | grep ' otherwise ' || true)
  if [ -z "$first" ]; then
    [ -z "$found" ] || fail "$name: --check finds a difference where there is none: $found"
  else
    update=$(((first - 1) / 25 + 1)) row=$(((first - 1) % 25 + 1))
    case $found in
      "$name xterm-256color update $update wait "*" row $row |"*) ;;
      *) fail "$name: the rows differ first at update $update row $row, --check says: $found" ;;
    esac
  fi
done
echo "ok the recorder's comparison with the model finds where the terminal shows otherwise"

"$record" --paint --term no-such-description --generate 1 1 >/dev/null 2>&1
[ $? = 2 ] || fail "an unknown description is not refused"
echo "ok an unknown description is refused"
