#!/usr/bin/env bash
# The run command: builds what it runs (kesto, klaven for its maintenance run,
# demolog for the demo log) and starts KESTO in the log directory given as the
# first argument, or in demo/ (made with a demo log when it holds none). The
# build shows its progress; KESTO_BUILD_DIR names another build directory.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
cd "$repo"
source tools/deps.sh
kesto_ensure_packages "${kesto_packages[@]}"
build="${KESTO_BUILD_DIR:-$repo/build}"

if [[ -f $build/CMakeCache.txt ]]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
else
  echo "Configuring the build in $build (the first time only)..."
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
echo "Building kesto, klaven and demolog..."
cmake --build "$build" -j"$(nproc)" --target kesto klaven demolog

logdir="${1:-$repo/demo}"
mkdir -p "$logdir"
if ! ls "$logdir" | grep -qix 'kesto.dat'; then
  echo "No log in $logdir: making a demo log there."
  (cd "$logdir" && "$build/bin/demolog" --call W1AW --contacts 300)
fi
cd "$logdir"
exec "$build/bin/kesto"
