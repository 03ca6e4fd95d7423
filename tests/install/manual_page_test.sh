# The manual page formats without a single warning, and names what it must.
set -u
PAGE=$(cd "$(dirname "$0")/../.." && pwd)/man/zephalux.1
fail() { echo "FAIL: $*" >&2; exit 1; }
warnings=$(groff -man -ww -z "$PAGE" 2>&1) || fail "groff failed: $warnings"
[ -z "$warnings" ] || fail "groff warns: $warnings"
text=$(groff -man -Tutf8 -P -cbou "$PAGE" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS 'KEYS AND KEYWORDS' 'INPUT LANGUAGE' 'PLAIN-TEXT MODE' \
  'EXIT STATUS' ENVIRONMENT NOTES; do
  printf '%s\n' "$text" | grep -qx "$section" || fail "no section $section"
done
printf '%s\n' "$text" | grep -qF "printf '\\n62 miles per hour\\nkm per hour\\n' | zephalux" || fail "no piped example"
echo "PASS manual_page"
