#!/usr/bin/env bash
# Benchmark of klaven against GNU sort.
#
#   bash bench/klaven/run.sh [BUILD_DIR] [WORK_DIR] [REPEATS]
#
# Generates, in WORK_DIR (default /tmp/klaven-bench): 1,000,000 and 10,000,000
# lines of 18 random digits, and 1,000,000 52-byte CR LF lines shaped like the
# antenna heading table. For each it times, REPEATS rounds (default 5), each
# command once a round in turn:
#   klaven IN OUT                                   (banner and counts to /dev/null)
#   LC_ALL=C sort -o OUT IN                          (GNU sort, all defaults)
#   LC_ALL=C sort --parallel=1 -S BUDGET -o OUT IN   (one thread, klaven's memory)
#   cat IN > /dev/null   and   cp IN OUT             (the I/O floor)
# and prints the medians, their spread and the ratios of klaven to both GNU sorts.
# Goals: klaven / sort-1-thread <= 0.30, klaven / sort-defaults <= 1.0.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$repo/build}"
work="${2:-/tmp/klaven-bench}"
repeats="${3:-5}"
# kMemoryBudget of klaven/memory_budget.h (8 MiB).
budget=8M

klaven="$build/bin/klaven"
gen="$build/bin/klaven_benchgen"
if [[ ! -x "$klaven" || ! -x "$gen" ]]; then
  cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j"$(nproc)" --target klaven klaven_benchgen >/dev/null
fi
mkdir -p "$work"
export LC_ALL=C

# Seconds taken by the command, with OUT removed first.
time_once() {
  rm -f "$work/OUT"
  local t0 t1
  t0=$(date +%s%N)
  "$@"
  t1=$(date +%s%N)
  echo $(( (t1 - t0) / 1000 ))
}

# The median of the microsecond samples given, in seconds with three decimals.
median_of() {
  printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {
    m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2; printf "%.3f", m / 1e6 }'
}
# Lowest-highest of the samples, in seconds.
spread_of() {
  printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END { printf "%.3f-%.3f", a[1] / 1e6, a[NR] / 1e6 }'
}

cat_in() { cat "$1" > /dev/null; }
klaven_in_out() { "$klaven" "$1" "$2" 2> /dev/null; }

echo "Generating inputs in $work ..."
[[ -s "$work/digits-1m" ]] || "$gen" digits 1000000 1 > "$work/digits-1m"
[[ -s "$work/digits-10m" ]] || "$gen" digits 10000000 2 > "$work/digits-10m"
[[ -s "$work/heading-1m" ]] || "$gen" heading 1000000 3 > "$work/heading-1m"

printf '\n%-12s %9s %9s %9s %7s %7s %13s %13s\n' input klaven sort sort-1 cat cp \
  "klaven/sort-1" "klaven/sort"
spreads=()
for name in digits-1m digits-10m heading-1m; do
  in="$work/$name"
  # Both sorts must agree before their times mean anything.
  "$klaven" -q "$in" "$work/OUT.klaven"
  sort -o "$work/OUT.sort" "$in"
  cmp -s "$work/OUT.klaven" "$work/OUT.sort" || { echo "$name: klaven and sort differ"; exit 1; }
  rm -f "$work/OUT.klaven" "$work/OUT.sort"

  # Contender and anchors take turns within each round, so a change of the
  # machine's load falls on all of them alike.
  ks=() ss=() s1s=() cs=() ps=()
  for ((i = 0; i < repeats; ++i)); do
    ks+=("$(time_once klaven_in_out "$in" "$work/OUT")")
    s1s+=("$(time_once sort --parallel=1 -S "$budget" -o "$work/OUT" "$in")")
    ss+=("$(time_once sort -o "$work/OUT" "$in")")
    cs+=("$(time_once cat_in "$in")")
    ps+=("$(time_once cp "$in" "$work/OUT")")
  done
  k=$(median_of "${ks[@]}") s=$(median_of "${ss[@]}") s1=$(median_of "${s1s[@]}")
  c=$(median_of "${cs[@]}") p=$(median_of "${ps[@]}")
  spreads+=("$name: klaven $(spread_of "${ks[@]}") s, sort-1 $(spread_of "${s1s[@]}") s, sort $(spread_of "${ss[@]}") s")
  r1=$(awk -v a="$k" -v b="$s1" 'BEGIN { printf "%.2f", a / b }')
  r=$(awk -v a="$k" -v b="$s" 'BEGIN { printf "%.2f", a / b }')
  printf '%-12s %9s %9s %9s %7s %7s %13s %13s\n' "$name" "$k" "$s" "$s1" "$c" "$p" "$r1" "$r"
done
rm -f "$work/OUT"
echo
echo "Medians of $repeats alternating runs in seconds; sort-1 = sort --parallel=1 -S $budget."
echo "Spread (lowest-highest):"
printf '  %s\n' "${spreads[@]}"
echo "Goals: klaven/sort-1 <= 0.30 and klaven/sort <= 1.00 on every input."
