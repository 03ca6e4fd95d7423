#!/usr/bin/env bash
# Builds the Debian package of the tree as it is, in the folder $1: a copy of
# the sources (the files git tracks or would track; outside a git checkout
# the tree without its build folders) in $1/zephalux-VERSION, built there by
# dpkg-buildpackage, which leaves the package in $1. $2 jobs at a time.
set -eu
out=$1
jobs=${2:-2}
version=$(dpkg-parsechangelog -S Version)
src=$out/zephalux-${version%-*}
rm -rf "$out"
mkdir -p "$src"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf - | tar -xf - -C "$src"
else
  tar --exclude=./build --exclude='./build-*' --exclude=./.git -cf - . | tar -xf - -C "$src"
fi
# Built as the distribution builds it: its own compiler and flags, not the
# CXX, flags or make variables given to this make.
if ! (cd "$src" && env -u CXX -u CXXFLAGS -u CPPFLAGS -u LDFLAGS -u MAKEFLAGS -u MFLAGS -u MAKELEVEL \
  dpkg-buildpackage -us -uc -b -j"$jobs") >"$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log"
  echo "make deb: dpkg-buildpackage failed (the whole log: $out/build.log)"
  exit 1
fi
echo "make deb: $(ls "$out"/zephalux_"$version"_*.deb)"
