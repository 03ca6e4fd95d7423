#!/usr/bin/env bash
# The release program's text starts with the code its start-up runs
# (link/first-text.ld): the functions of the start-up to the rate dialog lie
# in the section .text.first, and that section is a small part of the text.
#
# Usage: tests/link/first_text_test.sh PROGRAM
set -u
program=${1:?usage: $0 PROGRAM}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A section's address and size, in hexadecimal (readelf's columns after its
# name: type, address, offset, size).
section() { readelf -SW "$program" | awk -v name="$1" '{for (i = 1; i < NF; i++) if ($i == name) print $(i + 2), $(i + 4)}'; }
read -r start size < <(section .text.first)
[ -n "${start:-}" ] || fail "no .text.first section in $program"
read -r _ text < <(section .text)
first=$((16#$size))
rest=$((16#${text:-0}))
[ "$first" -gt 0 ] && [ "$first" -lt "$rest" ] ||
  fail ".text.first holds $first bytes against the rest of the text's $rest"

checked=0
for function in '__libc_start_main' 'malloc' 'zx::TerminalCaps::load(' 'zx::Terminal::Terminal(' \
  'zx::ScreenPainter::ScreenPainter(' 'zx::ScreenPainter::paint(' 'zx::askExchangeRate(' 'zx::showTitleScreen('; do
  address=$(nm -C "$program" | awk -v name="$function" '$2 ~ /^[Tt]$/ && index(substr($0, 20), name) == 1 {print $1; exit}')
  [ -n "$address" ] || fail "no function $function in $program"
  [ $((16#$address)) -ge $((16#$start)) ] && [ $((16#$address)) -lt $((16#$start + first)) ] ||
    fail "$function (at $address) lies outside .text.first ($start, $first bytes)"
  checked=$((checked + 1))
done
echo "$checked start-up functions in .text.first ($first bytes of $((first + rest)))"
