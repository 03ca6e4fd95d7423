# Each make target asks for exactly the packages it needs: on a machine with
# only a compiler, CMake, make and the terminfo headers the build needs
# nothing more, while the test build names the test tools it lacks. Without
# root (or with --check) the missing packages are named on one line and
# nothing is installed; as root they are installed, waiting for another
# install's lock. The machine here is a scratch folder of tools and headers,
# and apt-get a stand-in that notes how it was called.
set -u
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
# The scratch machine, and the script it runs, must be open to a user who is
# not root, wherever the tree lies (a clone in a private folder, say): both
# go into /tmp itself, not into the tree nor a private temporary folder.
SCRATCH=$(mktemp -d /tmp/zx-deps.XXXXXX)
trap 'rm -rf "$SCRATCH"' EXIT
chmod 755 "$SCRATCH"
SCRIPT=$SCRATCH/ensure-deps.sh
cp "$ROOT/scripts/ensure-deps.sh" "$SCRIPT"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs the script for the targets in $@ as a user who is not root, with the
# tools of $TOOLS and the headers of $HEADERS; its exit status and what it
# wrote are in $status and $SCRATCH/out.
machine() {
  rm -rf "$SCRATCH/bin" "$SCRATCH/include" "$SCRATCH/apt-get.called"
  mkdir -p "$SCRATCH/bin" "$SCRATCH/include"
  for tool in $TOOLS; do printf '#!/bin/sh\n' >"$SCRATCH/bin/$tool"; done
  printf '#!/bin/sh\necho "$*" >>%s/apt-get.called\n' "$SCRATCH" >"$SCRATCH/bin/apt-get"
  chmod 755 "$SCRATCH"/bin/*
  for header in $HEADERS; do mkdir -p "$(dirname "$SCRATCH/include/$header")" && : >"$SCRATCH/include/$header"; done
  chmod -R a+rX "$SCRATCH"
  local run=()
  if [ "$EUID" = 0 ] && [ "${AS_ROOT:-0}" = 0 ]; then
    run=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
  status=0
  "${run[@]}" env -i PATH="$SCRATCH/bin" ZX_INCLUDE_DIRS="$SCRATCH/include" ZX_LIBRARY_DIRS="$SCRATCH/lib" \
    ZX_LOCALE_SOURCES="$SCRATCH/locales" \
    ${CXX_GIVEN:+CXX=$CXX_GIVEN} "$BASH" "$SCRIPT" "$@" >"$SCRATCH/out" 2>&1 || status=$?
}

expect_missing() {
  [ "$status" = 1 ] || fail "$*: exit status $status: $(cat "$SCRATCH/out")"
  [ "$(cat "$SCRATCH/out")" = "Missing packages; please install: sudo apt-get install $*" ] ||
    fail "expected \"$*\" missing, got: $(cat "$SCRATCH/out")"
  [ ! -e "$SCRATCH/apt-get.called" ] || fail "apt-get ran: $(cat "$SCRATCH/apt-get.called")"
}

BUILD_TOOLS="g++ cmake make"
TOOLS=$BUILD_TOOLS HEADERS=term.h machine build
[ "$status" = 0 ] && [ ! -s "$SCRATCH/out" ] || fail "the build asks for more: $(cat "$SCRATCH/out")"
TOOLS=$BUILD_TOOLS HEADERS=ncursesw/term.h machine build
[ "$status" = 0 ] || fail "the build misses the headers in ncursesw/: $(cat "$SCRATCH/out")"
echo "ok the build needs a compiler, CMake, make and the terminfo headers"

TOOLS="" HEADERS="" machine build
expect_missing g++ cmake make libncurses-dev
TOOLS=$BUILD_TOOLS HEADERS=term.h machine test
expect_missing libgtest-dev libvterm-dev tmux groff-base mandoc locales
TOOLS="$BUILD_TOOLS tmux groff mandoc" HEADERS="term.h gtest/gtest.h" machine test
expect_missing libvterm-dev locales
TOOLS=$BUILD_TOOLS HEADERS=term.h machine bench build
expect_missing libbenchmark-dev units
TOOLS=$BUILD_TOOLS HEADERS=term.h machine deb
expect_missing debhelper dpkg-dev lintian
TOOLS=$BUILD_TOOLS HEADERS=term.h machine compare
expect_missing libvterm-dev
echo "ok each target names exactly what it lacks"

TOOLS="clang++ cmake make" HEADERS=term.h CXX_GIVEN=clang++ machine build
[ "$status" = 0 ] || fail "CXX=clang++ still asks: $(cat "$SCRATCH/out")"
TOOLS=$BUILD_TOOLS HEADERS=term.h CXX_GIVEN=clang++ machine build
expect_missing clang
echo "ok the compiler is the one CXX names"

if [ "$EUID" = 0 ]; then
  TOOLS=$BUILD_TOOLS HEADERS=term.h AS_ROOT=1 machine --check test
  expect_missing libgtest-dev libvterm-dev tmux groff-base mandoc locales
  TOOLS=$BUILD_TOOLS HEADERS=term.h AS_ROOT=1 machine test
  [ "$status" = 0 ] || fail "as root: exit status $status: $(cat "$SCRATCH/out")"
  grep -qx -- '-o DPkg::Lock::Timeout=600 -qq install -y libgtest-dev libvterm-dev tmux groff-base mandoc locales' \
    "$SCRATCH/apt-get.called" || fail "as root apt-get was called as: $(cat "$SCRATCH/apt-get.called" 2>&1)"
  echo "ok as root the missing packages are installed, unless only checked"
fi
echo "PASS ensure_deps"
