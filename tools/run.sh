#!/usr/bin/env bash
# The run command: builds KESTO and starts it in the log directory given as the
# first argument, or in demo/ (made with a demo log when it holds none).
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
cd "$repo"
source tools/deps.sh
kesto_ensure_packages "${kesto_packages[@]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" >/dev/null

logdir="${1:-$repo/demo}"
mkdir -p "$logdir"
if ! ls "$logdir" | grep -qix 'kesto.dat'; then
  echo "No log in $logdir: making a demo log there."
  (cd "$logdir" && "$repo/build/bin/demolog" --call W1AW --contacts 300)
fi
cd "$logdir"
exec "$repo/build/bin/kesto"
