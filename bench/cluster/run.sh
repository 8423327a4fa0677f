#!/usr/bin/env bash
# The cluster window over the 1,000,000-contact demo log with spots arriving
# at 500 a second from a sender on loopback. Makes the log with demolog in
# /tmp/kesto-cluster-bench when it is not there yet, adds the shipped
# DXCC.DAT, and runs the benchmark (a Release-like build is best).
#   bash bench/cluster/run.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
seconds=${2:-60}
dir=/tmp/kesto-cluster-bench
cmake --build "$build" -j6 --target demolog cluster_bench >/dev/null
if [[ ! -f $dir/KESTO.DAT ]]; then
  mkdir -p "$dir"
  "$build/bin/demolog" --contacts 1000000 --dir "$dir" --force
fi
cp data/DXCC.DAT "$dir/DXCC.DAT"
"$build/bin/cluster_bench" "$dir" "$seconds"
