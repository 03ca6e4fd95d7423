#!/bin/bash
# Compares every screen of two builds of the program: the git revision BASE
# (main when not given) and the working tree. Both run the same sessions,
# the seed sessions of the fuzzer (tests/fuzz/corpus, and the folders named
# in CORPUS), and SESSIONS made-up ones (3000 unless given, from SEED), and
# record the screen at every wait for a key and every row that leaves it
# (record_screens.cpp). Any difference fails, showing the first screen that
# differs in full on both sides.
#
#   tests/screens/compare_screens.sh [BASE]      or   make compare-screens BASE=...
set -euo pipefail

base=${1:-main}
sessions=${SESSIONS:-3000}
seed=${SEED:-1}
jobs=${JOBS:-4}
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The revision's tree, without touching the repository's worktrees.
mkdir "$work/base"
git -C "$root" archive "$base" | tar -x -C "$work/base"

# The program's library of a tree, and the recorder of this tree linked to it.
build() {
  cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DZX_TESTS=OFF >/dev/null
  cmake --build "$2" -j "$jobs" --target zxcore >/dev/null
  c++ -std=c++20 -O2 -I"$1/src" "$root/tests/screens/record_screens.cpp" "$2/libzxcore.a" -ltinfo -o "$2/record"
}
build "$work/base" "$work/base-build"
build "$root" "$work/tree-build"

corpus=("$root"/tests/fuzz/corpus/*)
for folder in ${CORPUS:-}; do corpus+=("$folder"/*); done
record() {
  "$1" "${corpus[@]}"
  "$1" --generate "$sessions" "$seed"
}
record "$work/base-build/record" >"$work/base.txt"
record "$work/tree-build/record" >"$work/tree.txt"

screens=$(grep -vc ' end ' "$work/tree.txt" || true)
if cmp -s "$work/base.txt" "$work/tree.txt"; then
  echo "screens: ${#corpus[@]} recorded sessions and $sessions made-up ones, $screens screens, the same in $base and this tree"
  exit 0
fi

# The first session that differs, in full on both sides.
line=$( (cmp "$work/base.txt" "$work/tree.txt" || true) | sed -n 's/.* line \([0-9]*\).*/\1/p')
name=$(sed -n "${line}p" "$work/base.txt" | cut -d' ' -f1)
echo "screens differ from $base, first in session $name (line $line of the records):"
full() {
  if [[ $name == made-* ]]; then
    "$1" --full --only "$name" --generate "$sessions" "$seed"
  else
    "$1" --full --only "$name" "${corpus[@]}"
  fi
}
full "$work/base-build/record" >"$work/base-full.txt"
full "$work/tree-build/record" >"$work/tree-full.txt"
diff -u --label "$base" --label "this tree" "$work/base-full.txt" "$work/tree-full.txt" | head -120 || true
exit 1
