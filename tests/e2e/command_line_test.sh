# --help and --version answer on standard output with status 0 (1 when that
# cannot be written); an option the program does not take, or an argument
# beside --help or --version, is
# refused in one line with status 2.
. "$(dirname "$0")/lib.sh"

status=0
"$BIN" --help >"$WORK/help" 2>"$WORK/err" || status=$?
[ "$status" = 0 ] || fail "--help: exit status $status"
[ ! -s "$WORK/err" ] || fail "--help wrote to standard error"
head -1 "$WORK/help" | grep -qx 'Usage: zephalux' || fail "--help: no usage line"
grep -qF 'zephalux [--rate R] [--value] WHAT [TO]' "$WORK/help" || fail "--help does not show the one conversion"
grep -qF -- '--batch' "$WORK/help" || fail "--help does not show the stream of conversions"
grep -qF "printf '\\n62 miles per hour\\nkm per hour\\n' | zephalux" "$WORK/help" || fail "--help shows no piped session"
echo "ok --help"

status=0
version=$("$BIN" --version 2>"$WORK/err") || status=$?
[ "$status" = 0 ] || fail "--version: exit status $status"
[ ! -s "$WORK/err" ] || fail "--version wrote to standard error"
first=${version%%$'\n'*}
number=${first#zephalux }
[ "$first" = "zephalux $number" ] && [ -n "$number" ] || fail "--version printed \"$version\""
[ "$version" = "$first"$'\nLicense MIT: <https://opensource.org/licenses/MIT>' ] || fail "--version names no licence: \"$version\""
# The version is the one on the title line.
"$BIN" </dev/null | head -1 | grep -qF " ZEPHALUX (v $number) " || fail "the title line shows another version than $number"
echo "ok --version"

# An answer that cannot be written is a failure, said in one line.
for option in --help --version; do
  status=0
  "$BIN" $option >/dev/full 2>"$WORK/err" || status=$?
  [ "$status" = 1 ] || fail "$option >/dev/full: exit status $status, expected 1"
  [ "$(wc -l <"$WORK/err")" = 1 ] && grep -q 'cannot write' "$WORK/err" || fail "$option >/dev/full: $(cat "$WORK/err")"
done
echo "ok answers that cannot be written"

for args in "-h" "--verbose" "--help --version" "--version x" "-"; do
  status=0
  # shellcheck disable=SC2086
  "$BIN" $args </dev/null >"$WORK/out" 2>"$WORK/err" || status=$?
  [ "$status" = 2 ] || fail "\"$args\": exit status $status, expected 2"
  [ ! -s "$WORK/out" ] || fail "\"$args\": wrote to standard output"
  [ "$(wc -l <"$WORK/err")" = 1 ] || fail "\"$args\": not one line on standard error"
  last=${args##* }
  grep -qF "\"$last\"" "$WORK/err" || fail "\"$args\": the refusal does not name $last: $(cat "$WORK/err")"
done
echo "ok other arguments"

# An argument is shown as given, but its control characters as escapes: none
# reaches the terminal.
status=0
"$BIN" $'--\e[31mRED\x7f' </dev/null 2>"$WORK/err" || status=$?
[ "$status" = 2 ] || fail "an argument with control characters: exit status $status, expected 2"
grep -qF '"--\e[31mRED\x7f"' "$WORK/err" || fail "control characters not escaped: $(od -c "$WORK/err" | head -3)"
! tr -d '\n' <"$WORK/err" | LC_ALL=C grep -q '[[:cntrl:]]' || fail "a control character on standard error"
echo "ok control characters escaped"
echo "PASS command_line"
