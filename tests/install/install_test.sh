# `make install` puts the program and its manual page under PREFIX inside
# DESTDIR; `make uninstall` takes exactly those away again.
set -u
BIN=${1:?usage: $0 path-of-zephalux}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
STAGE=$(mktemp -d "${TMPDIR:-/tmp}/zx-install.XXXXXX")
trap 'rm -rf "$STAGE"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Something of someone else's already there stays.
mkdir -p "$STAGE/opt/zx/bin"
echo other >"$STAGE/opt/zx/bin/other-program"

make -s -C "$ROOT" install DESTDIR="$STAGE" PREFIX=/opt/zx PROGRAM="$BIN" >"$STAGE.log" 2>&1 || fail "make install: $(cat "$STAGE.log")"
[ -x "$STAGE/opt/zx/bin/zephalux" ] || fail "no program in PREFIX/bin"
[ "$(stat -c %a "$STAGE/opt/zx/share/man/man1/zephalux.1")" = 644 ] || fail "no manual page in PREFIX/share/man/man1"
[ "$(stat -c %a "$STAGE/opt/zx/bin/zephalux")" = 755 ] || fail "the program is not mode 755"
"$STAGE/opt/zx/bin/zephalux" --version | grep -q '^zephalux ' || fail "the installed program does not run"
cmp -s "$ROOT/man/zephalux.1" "$STAGE/opt/zx/share/man/man1/zephalux.1" || fail "another manual page installed"
echo "ok install"

make -s -C "$ROOT" uninstall DESTDIR="$STAGE" PREFIX=/opt/zx >"$STAGE.log" 2>&1 || fail "make uninstall: $(cat "$STAGE.log")"
left=$(cd "$STAGE" && find . -type f | sort)
[ "$left" = "./opt/zx/bin/other-program" ] || fail "after uninstall: $left"
echo "ok uninstall"
rm -f "$STAGE.log"
echo "PASS install"
