#!/usr/bin/env bash
# Makes a demo log of CONTACTS contacts (default 1,000,000) with demolog, then
# times the maintenance run on it against cp of KESTO.DAT and KESTO.IDX with
# the copies synced to disk, as maintenance syncs its new files: the floor of
# a rewrite of the log (files in the page cache; the two alternate, medians
# and spread of RUNS).
#   bench/maint/run.sh [BUILD_DIR] [CONTACTS] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
contacts=${2:-1000000}
runs=${3:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/log"
"$build/bin/demolog" --call W1AW --contacts "$contacts" --dir "$work/log" >/dev/null
cp /dev/null "$work/times"
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
spread() { sort -n | awk '{a[NR]=$1} END {printf "%.3f-%.3f s", a[1]/1e9, a[NR]/1e9}'; }
for i in $(seq "$runs"); do
  rm -rf "$work/run" "$work/cp"
  cp -r "$work/log" "$work/run"
  mkdir "$work/cp"
  start=$(date +%s%N)
  cp "$work/run/KESTO.DAT" "$work/run/KESTO.IDX" "$work/cp/"
  sync "$work/cp/KESTO.DAT" "$work/cp/KESTO.IDX" "$work/cp"
  echo "cp $(( $(date +%s%N) - start ))" >> "$work/times"
  "$build/bin/maint_bench" "$work/run" | tee -a "$work/phases" | awk '/^seconds/ {printf "maint %d\n", $2 * 1e9}' >> "$work/times"
done
maint=$(awk '/^maint/ {print $2}' "$work/times" | median)
cp_ns=$(awk '/^cp/ {print $2}' "$work/times" | median)
grep -v '^seconds' "$work/phases" | tail -n 6
echo "log: $(stat -c %s "$work/log/KESTO.DAT") + $(stat -c %s "$work/log/KESTO.IDX") bytes"
maint_spread=$(awk '/^maint/ {print $2}' "$work/times" | spread)
cp_spread=$(awk '/^cp/ {print $2}' "$work/times" | spread)
awk -v m="$maint" -v c="$cp_ns" -v r="$runs" -v ms="$maint_spread" -v cs="$cp_spread" \
  'BEGIN {printf "maintenance %.3f s (%s), cp + sync %.3f s (%s), ratio %.1f, median of %d runs\n", m/1e9, ms, c/1e9, cs, m/c, r}'
