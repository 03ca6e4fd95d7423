#!/usr/bin/env bash
# Writes link/first-text.ld: the functions the release program runs from its
# start to the rate dialog, then those of a short session (conversions typed,
# the fault trap, the help ring), named for the linker so that it puts them
# together at the start of the program's text. Each 64 KiB stretch of the
# program that is run for the first time costs a page fault; gathered, the
# code the start-up runs lies in a few of them instead of nearly all.
#
# Usage: scripts/first-text.sh PROGRAM [OUTPUT]
#   PROGRAM  the static release program (make build: build/zephalux)
#   OUTPUT   where the list goes (link/first-text.ld)
# Needs valgrind (callgrind), tmux and nm. The program is run under callgrind
# in tmux at 80x25, as the end-to-end tests run it.
set -u
program=$(realpath "${1:?usage: $0 PROGRAM [OUTPUT]}")
here=$(cd "$(dirname "$0")/.." && pwd)
output=${2:-$here/link/first-text.ld}
cxx=${CXX:-c++}

# The end-to-end tests' helpers (their scratch folder holds the profiles),
# with the program run under callgrind; a run ends with SIGTERM, through the
# program's own way out.
# shellcheck source=../tests/e2e/lib.sh
source "$here/tests/e2e/lib.sh" "$program"
E2E_WAIT=60
profiles=$WORK
BIN=$profiles/callgrind.sh
# $CUT, where set, has callgrind write the profile so far each time just
# before a function runs (to PROFILE.1, PROFILE.2 and so on).
cat >"$BIN" <<WRAP
#!/bin/sh
exec valgrind --tool=callgrind --demangle=no \${CUT:+--dump-before=\$CUT} --callgrind-out-file="\$PROFILE" "$program"
WRAP
chmod +x "$BIN"
finish_run() {
  kill -TERM "$PID"
  local deadline=$((SECONDS + E2E_WAIT))
  until [ -s "$RUN/exit" ]; do
    [ $SECONDS -ge $deadline ] && fail "the program did not end"
    sleep 0.1
  done
}

# The start-up: to the rate dialog, drawn. The profile is cut before each
# read(): the start-up alone is the parts up to the first read after the
# first write, the update that draws the dialog, where the program waits.
PROGRAM_ENV="PROFILE=$profiles/start.cg CUT=read"
at_rate_dialog
wait_stable
finish_run
# A short session.
PROGRAM_ENV="PROFILE=$profiles/session.cg"
start_program
wait_for "$RATE_PROMPT"
send_keys Enter
wait_for '┌CONVERT WHAT? ┐'
for pair in "62 miles per hour|km per hour" "3.8 kilograms per foot^2|pounds per inch^2" \
  "8000 btu per hour|watts" "100 acres|hectares" "-40 F|" "? miles per day|" "1D400 m|"; do
  send_text "${pair%%|*}"
  send_keys Enter
  wait_stable
  if [ -n "${pair##*|}" ]; then
    send_text "${pair##*|}"
    send_keys Enter
    wait_stable
  fi
done
send_text x
wait_stable
send_text HELP
send_keys Enter
wait_stable
for _ in $(seq 15); do
  send_keys Enter
  wait_stable
done
send_text x
wait_stable
finish_run

# The functions each run named: those of the start-up (to its first read
# of the terminal) first, then those only the rest of the runs ran, each
# group sorted, so that the list changes only where the program does.
# Code callgrind knows no name for is named by its address: left out.
functions() {
  sed -n 's/^c\{0,1\}fn=([0-9]*) \(.*\)$/\1/p' "$1" | sed "s/'[0-9]*\$//" | grep -v '^0x[0-9a-f]*$' | LC_ALL=C sort -u
}
[ -s "$profiles/start.cg.1" ] && [ -s "$profiles/start.cg" ] && [ -s "$profiles/session.cg" ] ||
  fail "callgrind wrote no profile"
startup=""
rest="$profiles/start.cg $profiles/session.cg"
written=""
part=1
while [ -s "$profiles/start.cg.$part" ]; do
  if [ -z "$written" ]; then
    startup="$startup $profiles/start.cg.$part"
    grep -q '^c\{0,1\}fn=([0-9]*) write$' "$profiles/start.cg.$part" && written=yes
  else
    rest="$rest $profiles/start.cg.$part"
  fi
  part=$((part + 1))
done
[ -n "$written" ] || fail "the start-up's profile has no write"
# shellcheck disable=SC2086
cat $startup | functions /dev/stdin >"$profiles/start.names"
# shellcheck disable=SC2086
cat $rest | functions /dev/stdin | LC_ALL=C comm -23 - "$profiles/start.names" >"$profiles/session.names"
names=$(cat "$profiles/start.names" "$profiles/session.names")

# The C libraries are not built with a section for each function: their
# functions are named by the archive member that holds them. A function's
# form for a particular processor that ran (memmove-avx-unaligned-erms.o,
# chosen at start by memmove.o's resolver) brings its AVX2, EVEX and AVX-512
# forms along, since the processor the program runs on chooses; where only
# the resolver ran (as it does at start for every such function the program
# holds), the member of the resolver alone is named.
archives=""
for lib in libc.a libm.a libgcc.a libgcc_eh.a libtinfo.a; do
  path=$("$cxx" -print-file-name=$lib)
  [ "$lib" = libm.a ] && path=$(ls "$(dirname "$path")"/libm-*.a 2>/dev/null | head -n 1)
  [ -f "$path" ] && archives="$archives $path"
done
# shellcheck disable=SC2086
for a in $archives; do
  base=$(basename "$a" | sed 's/-[0-9.]*\.a$/-*.a/')
  nm -A --defined-only "$a" 2>/dev/null | awk -v lib="$base" -F'[: ]+' 'NF >= 5 && $4 ~ /^[TtWi]$/ {print $5, lib, $2}'
done >"$profiles/members"

{
  echo "/* The functions the program runs from its start to the rate dialog, then"
  echo "   those of a short session, first in its text (made by scripts/first-text.sh"
  echo "   from runs of the program under callgrind: run it again when the program"
  echo "   changes much; a name the link no longer has is passed over). */"
  echo "SECTIONS"
  echo "{"
  echo "  .text.first :"
  echo "  {"
  echo "    *crt1.o(.text)"
  # The start files' own code, main and the constructors of static data
  # (gcc puts them in .text.startup), all of which the start-up runs.
  echo "    *crtbegin.o(.text .text.*)"
  echo "    *(.text.startup .text.startup.*)"
  # What glibc's start runs for the kernel's vDSO, which callgrind's runs
  # lack (its symbols' names compared with strcmp in the processor's form),
  # the read of the terminal that the start-up's profile stops before (it
  # runs before the program waits), and the functions the runs named.
  printf '%s\n' _dl_new_object _dl_setup_hash _dl_lookup_symbol_x __pthread_mutex_lock __pthread_mutex_unlock \
    __strcmp_avx2 read $names |
    awk '
      FNR == NR {
        if (!($1 in lib)) { lib[$1] = $2; member[$1] = $3 }
        all[$2 ":" $3] = 1
        next
      }
      function out(text) { if (!(text in done)) { done[text] = 1; print "    " text } }
      {
        name = $0
        if (name in lib) {
          m = member[name]; l = lib[name]
          out("*" l ":" m "(.text .text.*)")
          stem = m; sub(/-.*$/, "", stem); sub(/\.o$/, "", stem)
          processorForm = m ~ /-(sse2|ssse3|sse4|avx|avx2|evex|evex512|avx512)/
          for (k in all) {
            split(k, p, ":")
            if (processorForm && p[1] == l && index(p[2], stem "-") == 1 && p[2] ~ /-(avx2|evex|avx512)/ &&
                p[2] !~ /rtm|no-vzeroupper/)
              variants[p[2]] = 1
          }
          nv = 0
          for (v in variants) list[++nv] = v
          # In a fixed order, whatever the order of awk s arrays.
          for (i = 1; i <= nv; i++) for (j = i + 1; j <= nv; j++) if (list[j] < list[i]) { t = list[i]; list[i] = list[j]; list[j] = t }
          for (i = 1; i <= nv; i++) out("*" l ":" list[i] "(.text .text.*)")
          delete variants; delete list
        } else if (name ~ /\.cold$/) {
          # The part of a function gcc moves out as cold (a throw, say) lies
          # in a section named for the function.
          sub(/\.cold$/, "", name)
          if (name ~ /^[A-Za-z0-9_.$]+$/) out("*(.text.unlikely." name ")")
        } else if (name ~ /^[A-Za-z0-9_.$]+$/) {
          out("*(.text." name ")")
          # A constructor or destructor is named for its complete form and
          # defined in the section of its base form.
          if (match(name, /C1[EI]/) || match(name, /D[01]E/))
            out("*(.text." substr(name, 1, RSTART) "2" substr(name, RSTART + 2) ")")
        }
      }' "$profiles/members" -
  echo "  }"
  echo "}"
  echo "INSERT BEFORE .text;"
} >"$output"
echo "$(grep -c '^    \*' "$output") sections listed in $output"
