#!/usr/bin/env bash
# A build with BUILD_TESTING=OFF needs no GoogleTest and defines no test program: configured here with
# GoogleTest made unfindable, it must succeed and list no test target.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cmake -S "$src" -B "$dir" -G Ninja -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON --no-warn-unused-cli >/dev/null
# Captured first: under pipefail, grep -q leaving at the first match would fail ninja's write into the pipe.
targets=$(ninja -C "$dir" -t targets all)
if grep -q '_test\b' <<<"$targets"; then
  echo "BUILD_TESTING=OFF still defines test programs" >&2
  exit 1
fi
echo "BUILD_TESTING=OFF: configured without GoogleTest, no test program"
