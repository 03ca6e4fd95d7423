# The manual page formats without a single warning or style message, and has
# the sections a reader looks for, in the usual order.
set -u
PAGE=$(cd "$(dirname "$0")/../.." && pwd)/man/zephalux.1
fail() { echo "FAIL: $*" >&2; exit 1; }
warnings=$(groff -man -ww -z "$PAGE" 2>&1) || fail "groff failed: $warnings"
[ -z "$warnings" ] || fail "groff warns: $warnings"
echo "ok groff"
messages=$(mandoc -T lint "$PAGE" 2>&1)
[ -z "$messages" ] || fail "mandoc: $messages"
echo "ok mandoc"
text=$(groff -man -Tutf8 -P -cbou "$PAGE" 2>/dev/null)
# These in this order; a page may have more between them.
want='NAME,SYNOPSIS,DESCRIPTION,OPTIONS,KEYS AND KEYWORDS,EXIT STATUS,ENVIRONMENT,FILES,EXAMPLES,SEE ALSO,BUGS,AUTHORS,COPYRIGHT,'
sections=$(printf '%s\n' "$text" | grep -E '^[A-Z][A-Z -]+$' | grep -xF "$(printf '%s\n' "${want//,/$'\n'}")" | tr '\n' ,)
[ "$sections" = "$want" ] || fail "sections: $sections"
echo "ok sections"
printf '%s\n' "$text" | grep -qF "printf '\\n62 miles per hour\\nkm per hour\\n' | zephalux" || fail "no piped example"
printf '%s\n' "$text" | grep -q 'MIT' || fail "no licence named"
echo "PASS manual_page"
