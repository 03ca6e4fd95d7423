#!/usr/bin/env bash
# Configures the CMake build folder $1 with the CMake arguments after it,
# for the compiler and flags in CXX, CXXFLAGS, CPPFLAGS and LDFLAGS. CMake
# keeps the compiler a folder was first configured with, so a folder whose
# last configuration differs in any of these starts afresh: what is given
# to make always takes effect.
set -eu
dir=$1
shift
wanted=$(printf '%s\n' "CXX=${CXX:-}" "CXXFLAGS=${CXXFLAGS:-}" "CPPFLAGS=${CPPFLAGS:-}" "LDFLAGS=${LDFLAGS:-}" "$@")
if [ -e "$dir/CMakeCache.txt" ] && [ "$(cat "$dir/zx-configuration" 2>/dev/null)" != "$wanted" ]; then
  rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
fi
cmake -S . -B "$dir" ${CXX:+"-DCMAKE_CXX_COMPILER=$CXX"} "-DCMAKE_CXX_FLAGS=${CPPFLAGS:-} ${CXXFLAGS:-}" \
  "-DCMAKE_EXE_LINKER_FLAGS=${LDFLAGS:-}" "$@" >/dev/null
printf '%s\n' "$wanted" >"$dir/zx-configuration"
