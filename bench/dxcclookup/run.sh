#!/usr/bin/env bash
# dxcclookup on 1,000,000 calls (MASTER.SCP repeated): calls per second of the
# whole command (reading, searching, writing), against the goal of 2,000,000/s;
# then the search alone against the PrefixList scan.
#   bench/dxcclookup/run.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
master=/usr/share/hamradio-files/MASTER.SCP
goal=2000000
calls=1000000

work=$(mktemp -d)
: > "$work/calls"
trap 'rm -rf "$work"' EXIT
grep -v '^#' "$master" > "$work/unique"
while (( $(wc -l < "$work/calls") < calls )); do
  cat "$work/unique" >> "$work/calls"
done
head -n "$calls" "$work/calls" > "$work/input"

best=
for run in 1 2 3; do
  start=$(date +%s%N)
  "$build/bin/dxcclookup" -f data/DXCC.DAT < "$work/input" > "$work/output"
  end=$(date +%s%N)
  ns=$(( end - start ))
  [[ -z $best || $ns -lt $best ]] && best=$ns
done
lines=$(wc -l < "$work/output")
rate=$(( lines * 1000000000 / best ))
echo "dxcclookup: $lines calls in $(( best / 1000000 )) ms (best of 3): $rate calls/s"
awk -v r="$rate" -v g="$goal" 'BEGIN { printf "ratio to the goal of %d calls/s: %.2f\n", g, r / g }'
"$build/bin/dxcclookup_search_bench" data/DXCC.DAT "$master"
