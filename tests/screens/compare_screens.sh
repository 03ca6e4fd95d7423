#!/bin/bash
# Compares two builds of the program: the git revision BASE (main when not
# given) and the working tree. Both run the same sessions, the seed sessions
# of the fuzzer (tests/fuzz/corpus, and the folders named in CORPUS), and
# SESSIONS made-up ones (3000 unless given, from SEED), through the recorder
# of this tree (record_screens.cpp). Any difference fails, showing the first
# one in full on both sides.
#
#   tests/screens/compare_screens.sh [BASE]          or   make compare-screens BASE=...
#       the screen model at every wait for a key and every row that leaves it
#   tests/screens/compare_screens.sh --bytes [BASE]  or   make compare-bytes BASE=...
#       the bytes the terminal's painter sends, for each terminal description
#       of the recorder, in five passes: the painter painting at every wait,
#       at some, only after an Enter, and at every wait and at some with typed
#       characters one key at a time (each pass its own made-up sessions)
#   tests/screens/compare_screens.sh --shown [BASE]  or   make compare-shown BASE=...
#       what a terminal emulator shows of those bytes after every update, in
#       the same passes, for a change of the painter that means to change its
#       bytes but not what the terminal shows; the bytes of both are summed up
#   tests/screens/compare_screens.sh --model        or   make check-shown
#       this tree alone, in the same passes: where the emulator first shows
#       otherwise than the screen model (characters on terminals in UTF-8,
#       the cursor on all), for each session and description
set -euo pipefail

what=screens
if [[ ${1:-} == --bytes || ${1:-} == --shown || ${1:-} == --model ]]; then
  what=${1#--}
  shift
fi
base=${1:-main}
sessions=${SESSIONS:-3000}
seed=${SEED:-1}
jobs=${JOBS:-4}
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The recorder's options of each pass.
passes=("")
if [[ $what != screens ]]; then
  passes=("--paint" "--paint=some" "--paint=enter" "--paint --one-key" "--paint=some --one-key")
  [[ $what == shown ]] && passes=("${passes[@]/%/ --shown}")
  [[ $what == model ]] && passes=("${passes[@]/%/ --check}")
fi
sides=(base tree)
[[ $what == model ]] && sides=(tree)

# The revision's tree, without touching the repository's worktrees.
if [[ $what != model ]]; then
  mkdir "$work/base"
  git -C "$root" archive "$base" | tar -x -C "$work/base"
fi

# The program's library of a tree, and the recorder of this tree linked to it.
build() {
  cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DZX_TESTS=OFF >/dev/null
  cmake --build "$2" -j "$jobs" --target zxcore >/dev/null
  c++ -std=c++20 -O2 -I"$1/src" "$root/tests/screens/record_screens.cpp" "$2/libzxcore.a" -ltinfo -lvterm \
    -o "$2/record"
}
[[ $what != model ]] && build "$work/base" "$work/base-build"
build "$root" "$work/tree-build"

corpus=("$root"/tests/fuzz/corpus/*)
for folder in ${CORPUS:-}; do corpus+=("$folder"/*); done
# Pass k's records of one build; its made-up sessions from SEED + k.
record() {
  local options=${passes[$2]}
  # shellcheck disable=SC2086 # the options are words
  "$1" $options "${corpus[@]}"
  # shellcheck disable=SC2086
  "$1" $options --generate "$sessions" $((seed + $2))
}
# The whole record of one session of pass k (for the bytes, of one terminal).
full() {
  local options=${passes[$2]}
  [[ -n ${term:-} ]] && options+=" --term $term"
  if [[ $name == made-* ]]; then
    # shellcheck disable=SC2086
    "$1" $options --full --only "$name" --generate "$sessions" $((seed + $2))
  else
    # shellcheck disable=SC2086
    "$1" $options --full --only "$name" "${corpus[@]}"
  fi
}

# Every pass of both builds, JOBS at a time.
pids=()
for k in "${!passes[@]}"; do
  for side in "${sides[@]}"; do
    while (($(jobs -rp | wc -l) >= jobs)); do wait -n; done
    record "$work/$side-build/record" "$k" >"$work/$side-$k.txt" &
    pids+=($!)
  done
done
for pid in "${pids[@]}"; do wait "$pid"; done

if [[ $what == model ]]; then
  cat "$work"/tree-*.txt | grep ' shows otherwise than the model: ' >"$work/otherwise.txt" || true
  read -r updates total < <(cat "$work"/tree-*.txt | grep -v ' otherwise ' | awk '{ u += $3 } END { print u, NR }')
  if [[ ! -s $work/otherwise.txt ]]; then
    echo "model: ${#corpus[@]} recorded sessions and $sessions made-up ones in each of ${#passes[@]} passes," \
      "$updates updates on $total sessions and descriptions, the terminal shows the model at every update"
    exit 0
  fi
  echo "model: the terminal shows otherwise than the model in $(wc -l <"$work/otherwise.txt") of $total" \
    "sessions and descriptions; by description:"
  cut -d' ' -f2 "$work/otherwise.txt" | sort | uniq -c
  echo "the first of each pass:"
  for k in "${!passes[@]}"; do grep -m 1 ' shows otherwise than the model: ' "$work/tree-$k.txt" || true; done
  exit 1
fi

# What must be the same: every line; of what is shown, all but the bytes.
same() {
  if [[ $what == shown ]]; then
    cut -d' ' -f1-4,7 "$1"
  else
    cat "$1"
  fi
}
# The bytes of each description in pass k, where they differ.
bytes() {
  awk 'NR == FNR { b[$2] += $5; next } { t[$2] += $5 }
       END { for (d in t) if (b[d] != t[d]) printf "  %s: %d bytes in the base, %d in this tree\n", d, b[d], t[d] }' \
    "$work/base-$1.txt" "$work/tree-$1.txt" | sort
}

for k in "${!passes[@]}"; do
  same "$work/base-$k.txt" >"$work/base.same"
  same "$work/tree-$k.txt" >"$work/tree.same"
  cmp -s "$work/base.same" "$work/tree.same" && continue
  # The first session that differs, in full on both sides.
  line=$( (cmp "$work/base.same" "$work/tree.same" || true) | sed -n 's/.* line \([0-9]*\).*/\1/p')
  name=$(sed -n "${line}p" "$work/base.same" | cut -d' ' -f1)
  if [[ $what == screens ]]; then
    echo "screens differ from $base, first in session $name (line $line of the records):"
  else
    term=$(sed -n "${line}p" "$work/base.same" | cut -d' ' -f2)
    echo "$what differ from $base with ${passes[$k]}, first in session $name on $term (line $line of the records)."
    bytes "$k"
    echo "The session's updates:"
  fi
  full "$work/base-build/record" "$k" >"$work/base-full.txt"
  full "$work/tree-build/record" "$k" >"$work/tree-full.txt"
  diff -u --label "$base" --label "this tree" "$work/base-full.txt" "$work/tree-full.txt" | head -120 || true
  exit 1
done

if [[ $what == screens ]]; then
  screens=$(grep -vc ' end ' "$work/tree-0.txt" || true)
  echo "screens: ${#corpus[@]} recorded sessions and $sessions made-up ones, $screens screens, the same in $base and this tree"
  exit 0
fi
read -r updates total < <(cat "$work"/tree-*.txt | awk '{ u += $3; b += $5 } END { print u, b }')
terms=$(cut -d' ' -f2 "$work/tree-0.txt" | sort -u | wc -l)
if [[ $what == bytes ]]; then
  echo "bytes: ${#corpus[@]} recorded sessions and $sessions made-up ones in each of ${#passes[@]} passes," \
    "$terms terminal descriptions, $updates updates, $total bytes, the same in $base and this tree"
  exit 0
fi
echo "shown: ${#corpus[@]} recorded sessions and $sessions made-up ones in each of ${#passes[@]} passes," \
  "$terms terminal descriptions, $updates updates, what the terminal shows the same in $base and this tree"
# The bytes sent: each pass's, and each description's over all passes.
for k in "${!passes[@]}"; do
  read -r was now < <(paste -d' ' <(cut -d' ' -f5 "$work/base-$k.txt") <(cut -d' ' -f5 "$work/tree-$k.txt") |
    awk '{ b += $1; t += $2 } END { print b, t }')
  echo "  bytes with ${passes[$k]}: $was in $base, $now in this tree"
done
cat "$work"/base-*.txt >"$work/base-all.txt"
cat "$work"/tree-*.txt >"$work/tree-all.txt"
bytes all
