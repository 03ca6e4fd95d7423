#!/usr/bin/env bash
# Checks that the tools and libraries the build needs are present.
# As root it installs what is missing with apt-get; otherwise it names
# the packages to install on one line and fails.
set -u
missing=()
have_cmd() { command -v "$1" >/dev/null 2>&1; }
have_header() { [ -e "/usr/include/$1" ] || [ -e "/usr/local/include/$1" ]; }

have_cmd g++ || missing+=(g++)
have_cmd cmake || missing+=(cmake)
have_cmd tmux || missing+=(tmux)
have_header gtest/gtest.h || missing+=(libgtest-dev)
have_header ncursesw/ncurses.h || have_header ncurses.h || missing+=(libncurses-dev)
have_header benchmark/benchmark.h || missing+=(libbenchmark-dev)
have_header vterm.h || missing+=(libvterm-dev)
have_cmd groff || missing+=(groff-base)    # checks the manual page
[ -e /usr/share/i18n/locales/de_DE ] || missing+=(locales)  # a locale whose decimal point is a comma, for the script tests
if [ "${ZX_NEED_BENCH:-0}" = 1 ]; then
  have_cmd units || missing+=(units)       # GNU units, the peer of the piped and terminal benchmarks
fi
if [ "${ZX_NEED_FUZZ:-0}" = 1 ]; then
  have_cmd clang++ || missing+=(clang)
  ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || missing+=(libclang-rt-dev)
fi

if [ "${ZX_NEED_WEB:-0}" = 1 ]; then
  have_cmd emcc || missing+=(emscripten)   # the page, compiled to WebAssembly
fi
if [ "${ZX_NEED_BROWSER:-0}" = 1 ]; then
  have_cmd chromium || missing+=(chromium)   # the page's tests and figures, headless
  have_cmd node || missing+=(nodejs)
  have_cmd npm || missing+=(npm)             # installs puppeteer-core, which drives it
fi

[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null && apt-get install -y -qq "${missing[@]}" >/dev/null && exit 0
  echo "apt-get could not install: ${missing[*]}" >&2
  exit 1
fi
echo "Missing packages; please install: sudo apt-get install ${missing[*]}" >&2
exit 1
