# `make install` puts the program and its manual page under PREFIX inside
# DESTDIR, the same two files as `cmake --install`; `make uninstall` takes
# exactly those away again.
set -u
BUILD=${1:?usage: $0 build-folder}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
STAGE=$(mktemp -d "${TMPDIR:-/tmp}/zx-install.XXXXXX")
trap 'rm -rf "$STAGE"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
files() { (cd "$1" && find . -type f | sort); }

# Something of someone else's already there stays.
mkdir -p "$STAGE/make/opt/zx/bin"
echo other >"$STAGE/make/opt/zx/bin/other-program"

make -s -C "$ROOT" install DESTDIR="$STAGE/make" PREFIX=/opt/zx BUILD_DIR="$BUILD" >"$STAGE/log" 2>&1 ||
  fail "make install: $(cat "$STAGE/log")"
[ "$(files "$STAGE/make")" = "$(printf '%s\n' ./opt/zx/bin/other-program ./opt/zx/bin/zephalux ./opt/zx/share/man/man1/zephalux.1)" ] ||
  fail "make install installed: $(files "$STAGE/make")"
[ "$(stat -c %a "$STAGE/make/opt/zx/bin/zephalux")" = 755 ] || fail "the program is not mode 755"
[ "$(stat -c %a "$STAGE/make/opt/zx/share/man/man1/zephalux.1")" = 644 ] || fail "the manual page is not mode 644"
"$STAGE/make/opt/zx/bin/zephalux" --version | grep -q '^zephalux ' || fail "the installed program does not run"
cmp -s "$ROOT/man/zephalux.1" "$STAGE/make/opt/zx/share/man/man1/zephalux.1" || fail "another manual page installed"
echo "ok make install"

DESTDIR="$STAGE/cmake" cmake --install "$BUILD" --prefix /opt/zx >"$STAGE/log" 2>&1 || fail "cmake --install: $(cat "$STAGE/log")"
[ "$(files "$STAGE/cmake")" = "$(files "$STAGE/make" | grep -v other-program)" ] ||
  fail "cmake --install installed other files: $(files "$STAGE/cmake")"
echo "ok cmake --install"

make -s -C "$ROOT" uninstall DESTDIR="$STAGE/make" PREFIX=/opt/zx >"$STAGE/log" 2>&1 || fail "make uninstall: $(cat "$STAGE/log")"
[ "$(files "$STAGE/make")" = "./opt/zx/bin/other-program" ] || fail "after uninstall: $(files "$STAGE/make")"
echo "ok uninstall"
echo "PASS install"
