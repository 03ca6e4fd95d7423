#!/usr/bin/env bash
# One check of a test run: runs the command after NAME with its output held
# back. On success it prints one line, NAME and the command's last line;
# on failure all of the output and NAME failed. Counted for
# scripts/run-stages.sh.
set -u
name=$1
shift
log=$(mktemp "${TMPDIR:-/tmp}/zx-check.XXXXXX")
status=0
"$@" >"$log" 2>&1 </dev/null || status=$?
if [ $status = 0 ]; then
  echo "ok $name: $(tail -n 1 "$log")"
  [ -n "${ZX_TALLY:-}" ] && echo "1 0" >>"$ZX_TALLY"
else
  cat "$log"
  echo "FAIL $name (exit status $status)"
  [ -n "${ZX_TALLY:-}" ] && echo "0 1" >>"$ZX_TALLY"
fi
rm -f "$log"
exit $status
