#!/usr/bin/env bash
# The run command: builds what it runs (kesto, klaven for its maintenance run,
# demolog for the demo log, vandrell to set up a new log) and starts KESTO in
# the log directory given as the first argument, or in demo/. Only demo/ gets
# a demo log when it holds none; a directory of the operator's without a log
# gets VANDRELL first, which sets up a log of the operator's own there. The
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
echo "Building kesto, klaven, demolog and vandrell..."
cmake --build "$build" -j"$(nproc)" --target kesto klaven demolog vandrell

has_log() { ls "$1" | grep -qix 'kesto.dat'; }

logdir="${1:-$repo/demo}"
mkdir -p "$logdir"
if ! has_log "$logdir"; then
  if [[ $# -eq 0 ]]; then
    echo "No log in $logdir: making a demo log there."
    (cd "$logdir" && "$build/bin/demolog" --call W1AW --contacts 300)
  else
    echo "No log in $logdir: VANDRELL sets one up there first."
    (cd "$logdir" && "$build/bin/vandrell")
    if ! has_log "$logdir"; then
      echo "VANDRELL ended before it made a log; KESTO is not started."
      exit 1
    fi
  fi
fi
cd "$logdir"
exec "$build/bin/kesto"
