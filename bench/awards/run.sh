#!/usr/bin/env bash
# The DXCC and WAS windows over the 1,000,000-contact demo log. Makes the log
# with demolog in /tmp/kesto-awards-bench when it is not there yet, adds the
# shipped DXCC.DAT, and runs the benchmark (a Release-like build is best).
#   bash bench/awards/run.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
dir=/tmp/kesto-awards-bench
cmake --build "$build" -j8 --target demolog awards_bench >/dev/null
if [[ ! -f $dir/KESTO.DAT ]]; then
  mkdir -p "$dir"
  "$build/bin/demolog" --contacts 1000000 --dir "$dir" --force
fi
cp data/DXCC.DAT "$dir/DXCC.DAT"
"$build/bin/awards_bench" "$dir"
