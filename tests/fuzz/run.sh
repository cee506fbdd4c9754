#!/usr/bin/env bash
# Fuzzes every target of a build folder for a bounded time each, starting from its seed corpus (copied,
# so the tree stays clean). A crash, a leak, an input slower than the timeout, a single allocation over
# the malloc budget or a resident size over the memory budget fails the run; the input is kept in
# <build>/fuzz/findings. Usage: run.sh BUILD_DIR [SECONDS_PER_TARGET]
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-15}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$build/fuzz/findings"
failed=0
for target in "$build"/fuzz/fuzz_*; do
  name=$(basename "$target")
  mkdir -p "$work/$name"
  cp -r "$here/corpus/$name/." "$work/$name/"
  if "$target" "$work/$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -malloc_limit_mb=512 \
       -artifact_prefix="$build/fuzz/findings/$name-" -print_final_stats=0 >"$work/$name.log" 2>&1; then
    echo "fuzz: $name: $(grep -o 'Done [0-9]* runs' "$work/$name.log" | tail -n 1)"
  else
    echo "fuzz: $name FAILED" >&2
    tail -n 40 "$work/$name.log" >&2
    failed=1
  fi
done
exit $failed
