#!/usr/bin/env bash
# Checks that the packages the named make targets need are present:
#
#   scripts/ensure-deps.sh [--check] TARGET...
#
# As root it installs the missing ones with apt-get (never with --check);
# otherwise it names exactly those on one line and fails. The compiler is
# the one CXX names (g++ unless given).
#
# Targets: build (also run and install), test, unit, bench, fuzz, deb,
# web (the page), webtest (the unit tests compiled for the page), browser
# (what drives the page in the tests) and compare (the comparisons of two
# builds: compare-screens, compare-bytes, compare-shown).
# A target's needs are the words of need_TARGET below; each word is a
# package and is_there_PACKAGE says whether it is present. A new target
# or package is a new line in each table.
set -u

check_only=0
if [ "${1:-}" = --check ]; then
  check_only=1
  shift
fi

cxx=${CXX:-g++}
case "${cxx##*/}" in
  clang*) compiler=clang ;;
  *) compiler=g++ ;;
esac

# The sanitizers' run-time libraries of clang are packaged on their own.
sanitizers=
[ "$compiler" = clang ] && sanitizers=libclang-rt-dev

need_build="$compiler cmake make libncurses-dev"
need_unit="$need_build $sanitizers libgtest-dev libvterm-dev"
need_test="$need_unit tmux groff-base mandoc locales"
need_bench="$need_build libbenchmark-dev units"
need_fuzz="clang libclang-rt-dev cmake make libncurses-dev"
need_deb="g++ cmake make libncurses-dev debhelper dpkg-dev lintian"
need_web="emscripten cmake make"
need_webtest="$need_web libgtest-dev nodejs"
need_browser="chromium nodejs npm"
need_compare="$need_build libvterm-dev"

# Where headers and libraries are looked for (a test may point elsewhere).
include_dirs=${ZX_INCLUDE_DIRS:-/usr/include /usr/local/include}
library_dirs=${ZX_LIBRARY_DIRS:-/usr/lib /usr/local/lib}

have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_header() {
  local d
  for d in $include_dirs; do [ -e "$d/$1" ] && return 0; done
  return 1
}
# A file matching the pattern $1 below one of the library folders.
have_library() {
  local d f
  for d in $library_dirs; do
    for f in $d/$1; do [ -e "$f" ] && return 0; done
  done
  return 1
}

is_there() {
  case $1 in
    g++) if [ "$compiler" = g++ ]; then have_cmd "$cxx"; else have_cmd g++; fi ;;
    clang) if [ "$compiler" = clang ]; then have_cmd "$cxx"; else have_cmd clang++; fi ;;
    libclang-rt-dev) have_library 'llvm-*/lib/clang/*/lib/linux/libclang_rt.asan-*.a' ||
      have_library 'clang/*/lib/linux/libclang_rt.asan-*.a' ;;
    cmake | make | tmux | mandoc | lintian | units | chromium | npm) have_cmd "$1" ;;
    emscripten) have_cmd emcc ;;
    nodejs) have_cmd node ;;
    groff-base) have_cmd groff ;;
    debhelper) have_cmd dh ;;
    dpkg-dev) have_cmd dpkg-buildpackage ;;
    libncurses-dev) have_header term.h || have_header ncursesw/term.h || have_header ncurses/term.h ;;
    libgtest-dev) have_header gtest/gtest.h ;;
    libvterm-dev) have_header vterm.h ;;
    libbenchmark-dev) have_header benchmark/benchmark.h ;;
    # A locale whose decimal point is a comma, for the script forms' tests.
    locales) [ -e "${ZX_LOCALE_SOURCES:-/usr/share/i18n/locales}/de_DE" ] ;;
    *) echo "ensure-deps: no check for the package $1" >&2; return 1 ;;
  esac
}

missing=()
for target in "$@"; do
  list=need_$target
  if [ -z "${!list+set}" ]; then
    echo "ensure-deps: no such target: $target" >&2
    exit 2
  fi
  for package in ${!list}; do
    case " ${missing[*]} " in *" $package "*) continue ;; esac
    is_there "$package" || missing+=("$package")
  done
done

[ ${#missing[@]} -eq 0 ] && exit 0

if [ $check_only = 0 ] && [ "$EUID" = 0 ] && have_cmd apt-get; then
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # A lock held by another install is waited for, not failed on.
  apt="apt-get -o DPkg::Lock::Timeout=600 -qq"
  $apt update >/dev/null && $apt install -y "${missing[@]}" >/dev/null && exit 0
  echo "apt-get could not install: ${missing[*]}" >&2
  exit 1
fi
echo "Missing packages; please install: sudo apt-get install ${missing[*]}" >&2
exit 1
