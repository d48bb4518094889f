#!/usr/bin/env bash
# Builds the desktop program, prepares a program folder and starts mdrE5 in it.
# Usage: scripts/run.sh [PROGRAM_FOLDER]   (default: $HOME/mdrE5)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMDR_BUILD_TESTS=OFF
cmake --build "$root/build/release"
folder="${1:-$HOME/mdrE5}"
mkdir -p "$folder"
"$root/build/release/bin/mdrE5cli" --program-dir "$folder" init
cd "$folder"
exec "$root/build/release/bin/mdrE5"
