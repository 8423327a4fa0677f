#!/usr/bin/env bash
# Benchmark of kesto-adif on the demo log against cat moving the same bytes.
#
#   bash bench/adif/run.sh [BUILD_DIR] [CONTACTS] [REPEATS]
#
# Makes a demo log of CONTACTS contacts (default 1,000,000) with demolog in a
# temporary directory, then times, REPEATS times each (default 5):
#   export:     kesto-adif export LOG > FILE    against  cat KESTO.DAT > FILE
#   export -o:  kesto-adif export -o FILE LOG   against  cat KESTO.DAT > FILE; sync FILE
#   import:     kesto-adif import FILE FRESH    against  cat of the four files that
#               import wrote (KESTO.DAT, KESTO.IDX, QSL.IDX, KESTO.QSL) to copies; sync
# (-o and the import flush their files to disk, so their cat peers sync too;
# FRESH is a log with no contacts, made anew before each run) and prints the
# medians in seconds, the spread (fastest to slowest run) and the ratios.
# Goals: export within 3 x its cat; import within 6 x its floor.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$repo/build}"
contacts="${2:-1000000}"
repeats="${3:-5}"
bin="$build/bin"
if [[ ! -x "$bin/kesto-adif" || ! -x "$bin/demolog" ]]; then
  cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j"$(nproc)" --target kesto-adif demolog >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/log"
"$bin/demolog" --call W1AW --contacts "$contacts" --dir "$work/log" >/dev/null

# Milliseconds taken by the command.
time_once() {
  local t0 t1
  t0=$(date +%s%N)
  "$@"
  t1=$(date +%s%N)
  echo $(( (t1 - t0) / 1000000 ))
}
# Fastest-slowest of the samples given, in seconds.
spread() {
  printf '%s\n' "$@" | sort -n | awk 'NR == 1 {lo = $1} {hi = $1} END { printf "%.3f-%.3f", lo / 1e3, hi / 1e3 }'
}
# Median over the samples given, in seconds with three decimals.
median() {
  printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {
    m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2; printf "%.3f", m / 1e3 }'
}

export_adif() { "$bin/kesto-adif" export "$work/log" > "$work/log.adi" 2>/dev/null; }
cat_log() { cat "$work/log/KESTO.DAT" > "$work/cat.out"; }
export_file() { "$bin/kesto-adif" export -o "$work/log.adi" "$work/log" 2>/dev/null; }
cat_log_sync() { cat "$work/log/KESTO.DAT" > "$work/cat.out" && sync "$work/cat.out"; }
fresh() {
  rm -rf "$work/fresh"
  mkdir -p "$work/fresh"
  "$bin/demolog" --call W1AW --contacts 0 --dir "$work/fresh" >/dev/null
}
import_adif() { "$bin/kesto-adif" import "$work/log.adi" "$work/fresh" 2>/dev/null; }
# The floor of an import: the four files it leaves, written and synced.
cat_imported() {
  mkdir -p "$work/copy"
  local f
  for f in KESTO.DAT KESTO.IDX QSL.IDX KESTO.QSL; do cat "$work/imported/$f" > "$work/copy/$f"; done
  sync "$work/copy"/*
}

# Each output is removed (untimed) before the run that writes it: freeing the
# last run's 200 MB is no part of either side, and a constant added to both
# would flatter the ratio.
e=() ec=() o=() oc=() i=() ic=()
for ((r = 0; r < repeats; ++r)); do
  rm -f "$work/log.adi"
  e+=("$(time_once export_adif)")
  rm -f "$work/cat.out"
  ec+=("$(time_once cat_log)")
  rm -f "$work/log.adi"
  o+=("$(time_once export_file)")
  rm -f "$work/cat.out"
  oc+=("$(time_once cat_log_sync)")
  fresh
  i+=("$(time_once import_adif)")
  rm -rf "$work/imported" && mv "$work/fresh" "$work/imported"
  ic+=("$(time_once cat_imported)")
done
"$bin/kesto-adif" import --dry-run "$work/log.adi" "$work/log" 2>&1 | sed -n 2,3p
E=$(median "${e[@]}") EC=$(median "${ec[@]}") O=$(median "${o[@]}") OC=$(median "${oc[@]}")
I=$(median "${i[@]}") IC=$(median "${ic[@]}")
ES=$(spread "${e[@]}") ECS=$(spread "${ec[@]}") OS=$(spread "${o[@]}") OCS=$(spread "${oc[@]}")
IS=$(spread "${i[@]}") ICS=$(spread "${ic[@]}")
adi_mb=$(( $(stat -c %s "$work/log.adi") / 1000000 ))
dat_mb=$(( $(stat -c %s "$work/log/KESTO.DAT") / 1000000 ))
echo "kesto-adif on $contacts demo contacts (KESTO.DAT $dat_mb MB, ADI $adi_mb MB), medians of $repeats:"
awk -v e="$E" -v ec="$EC" -v o="$O" -v oc="$OC" -v i="$I" -v ic="$IC" -v is="$IS" -v ics="$ICS" \
    -v es="$ES" -v ecs="$ECS" -v os="$OS" -v ocs="$OCS" 'BEGIN {
  printf "  export    %6.3f s (%s)   cat        %6.3f s (%s)   ratio %5.1f   (goal: 3 x)\n", e, es, ec, ecs, e / ec
  printf "  export -o %6.3f s (%s)   cat, sync  %6.3f s (%s)   ratio %5.1f\n", o, os, oc, ocs, o / oc
  printf "  import    %6.3f s (%s)   cat, sync of its four files %6.3f s (%s)   ratio %5.1f   (goal: 6 x)\n", i, is, ic, ics, i / ic }'
