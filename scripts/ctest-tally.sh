#!/usr/bin/env bash
# Runs ctest in the build folder $1 with the arguments after it, and counts
# its tests as passed and failed for scripts/run-stages.sh.
set -u
dir=$1
shift
(cd "$dir" && ctest --output-on-failure --no-tests=error "$@") | tee "$dir/ctest.log"
status=${PIPESTATUS[0]}
line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$dir/ctest.log" | tail -n 1)
if [[ $line =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]] && [ -n "${ZX_TALLY:-}" ]; then
  echo "$((BASH_REMATCH[2] - BASH_REMATCH[1])) ${BASH_REMATCH[1]}" >>"$ZX_TALLY"
fi
exit "$status"
