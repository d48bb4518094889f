#!/usr/bin/env bash
# Runs every transcript in this folder against the CLI given as $1.
# A transcript is a shell script using $CLI and $DIR (a fresh program folder); it prints
# what it checks and ends non-zero on a failure.
set -u
cli="$1"
here="$(cd "$(dirname "$0")" && pwd)"
passed=0; failed=0
for t in "$here"/*.t.sh; do
  [ -e "$t" ] || continue
  dir="$(mktemp -d)"
  if CLI="$cli" DIR="$dir" bash -eu "$t" >"$dir.log" 2>&1; then
    passed=$((passed+1))
  else
    failed=$((failed+1)); echo "FAILED: $(basename "$t")"; cat "$dir.log"
  fi
  rm -rf "$dir" "$dir.log"
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
