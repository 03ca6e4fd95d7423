# A test run of stages (scripts/run-stages.sh, which `make test` is) adds up
# the checks every stage counts, and counts a stage that counts nothing as
# one check; it runs every stage even after one fails and then fails itself;
# and a process still running or a temporary file left when the stages are
# done is one more failure and does not outlive the run. The stages here are
# small scripts in place of make targets.
set -u
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/zx-stages.XXXXXX")
trap 'rm -rf "$SCRATCH"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The stand-in for make: runs the stage named last as a script of $SCRATCH.
cat >"$SCRATCH/make" <<'END'
#!/bin/bash
exec bash "$(dirname "$0")/${@: -1}"
END
chmod 755 "$SCRATCH/make"
echo 'echo "5 0" >>"$ZX_TALLY"; echo "2 0" >>"$ZX_TALLY"' >"$SCRATCH/counted"
echo 'true' >"$SCRATCH/uncounted"
echo 'echo "3 1" >>"$ZX_TALLY"; exit 1' >"$SCRATCH/failing"
echo 'exit 2' >"$SCRATCH/broken"
echo 'sleep 60 >/dev/null 2>&1 & echo $! >"'"$SCRATCH"'/left.pid"; : >"$TMPDIR/left-file"' >"$SCRATCH/leaving"

stages() {
  status=0
  (cd "$ROOT" && MAKE=$SCRATCH/make ./scripts/run-stages.sh "run" "$@") >"$SCRATCH/out" 2>&1 || status=$?
  last=$(tail -n 1 "$SCRATCH/out")
}

stages counted uncounted
[ "$status" = 0 ] && [ "$last" = "run: 9 passed, 0 failed" ] || fail "passing stages: $status, $(cat "$SCRATCH/out")"
echo "ok the checks of every stage added up"

stages failing counted broken
[ "$status" != 0 ] && [ "$last" = "run: 11 passed, 2 failed" ] || fail "failing stages: $status, $(cat "$SCRATCH/out")"
echo "ok every stage runs, and a failure fails the run"

stages leaving
pid=$(cat "$SCRATCH/left.pid")
[ "$status" != 0 ] && [ "$last" = "run: 1 passed, 1 failed" ] || fail "a stage leaving things: $status, $(cat "$SCRATCH/out")"
grep -q "^left running: $pid " "$SCRATCH/out" || fail "the process left is not named: $(cat "$SCRATCH/out")"
grep -q '^left in the temporary folder: ./left-file' "$SCRATCH/out" || fail "the file left is not named: $(cat "$SCRATCH/out")"
# Gone, or dead and not yet reaped by whoever took it over.
gone() { ! kill -0 "$pid" 2>/dev/null || [ "$(awk '{ print $3 }' "/proc/$pid/stat" 2>/dev/null)" = Z ]; }
for _ in 1 2 3 4 5 6 7 8 9 10; do gone && break; sleep 0.1; done
gone || fail "the process left is still running"
echo "ok what a run leaves is a failure, and goes"
echo "PASS run_stages"
