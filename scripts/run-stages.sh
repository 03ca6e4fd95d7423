#!/usr/bin/env bash
# Runs the stages of a test run, make targets, one after another (all of
# them, also after one fails) and ends with one line that adds up every
# check of every stage:
#
#   scripts/run-stages.sh LABEL STAGE... [VARIABLE=VALUE...]
#   ...
#   LABEL: 312 passed, 0 failed
#
# A stage counts its checks by adding lines "PASSED FAILED" to the file
# that ZX_TALLY names (scripts/check.sh and scripts/ctest-tally.sh do so).
# A stage that counts nothing is one check, passed or failed by its exit
# status; one that fails without counting a failure counts one.
#
# The run gets a scratch folder for temporary files (TMPDIR, TMUX_TMPDIR).
# At the end nothing may be left in it, and no process the run started may
# still be running: what is left counts as one failed check, and goes.
set -u
label=$1
shift
stages=()
variables=()
for word in "$@"; do
  case $word in
    *=*) variables+=("$word") ;;
    *) stages+=("$word") ;;
  esac
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/zx-test.XXXXXX")
mkdir "$scratch/tmp"
export ZX_TALLY=$scratch/tally
export TMPDIR=$scratch/tmp TMUX_TMPDIR=$scratch/tmp
# Every process of the run inherits this mark, tmux servers included.
mark=ZX_TEST_RUN=$$.$RANDOM$RANDOM
export "${mark?}"

passed=0
failed=0
count() {
  passed=$((passed + $1))
  failed=$((failed + $2))
}

for stage in "${stages[@]}"; do
  : >"$ZX_TALLY"
  status=0
  ${MAKE:-make} "${variables[@]}" "$stage" || status=$?
  stage_passed=0 stage_failed=0 lines=0
  while read -r p f; do
    stage_passed=$((stage_passed + p))
    stage_failed=$((stage_failed + f))
    lines=$((lines + 1))
  done <"$ZX_TALLY"
  if [ $lines = 0 ] && [ $status = 0 ]; then
    stage_passed=1
  elif [ $status != 0 ] && [ $stage_failed = 0 ]; then
    stage_failed=1
  fi
  echo "$stage: $stage_passed passed, $stage_failed failed"
  count $stage_passed $stage_failed
done

# What the run left behind. The mark is no longer handed on, so the
# processes that look for it do not carry it themselves.
export -n ZX_TEST_RUN
left=()
for dir in /proc/[0-9]*; do
  pid=${dir#/proc/}
  [ "$pid" = $$ ] && continue
  grep -qzxF "$mark" "$dir/environ" 2>/dev/null && left+=("$pid")
done
files=$(cd "$scratch/tmp" && find . -mindepth 1 -maxdepth 2 | head -20)
if [ ${#left[@]} -gt 0 ] || [ -n "$files" ]; then
  for pid in "${left[@]}"; do
    echo "left running: $pid $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
  done
  [ -n "$files" ] && printf 'left in the temporary folder: %s\n' $files
  kill -KILL "${left[@]}" 2>/dev/null
  count 0 1
else
  count 1 0
fi
rm -rf "$scratch"

echo "$label: $passed passed, $failed failed"
[ $failed = 0 ]
