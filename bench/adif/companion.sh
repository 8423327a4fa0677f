#!/usr/bin/env bash
# The companion file KESTO.ADX at full size: a 1,000,000-contact demo log
# exported, 20 fields no record has a place for added to every record, then
# timed (medians of REPEATS, files in the page cache):
#   import    of those contacts into a fresh log (goal 10 s)
#   export    of that log with its companion (goal 2 s)
#   confirm   of a LoTW-like report of every tenth contact (goal 3 s)
#   maintenance of the log with its companion against the same log without
#             one (goal 1.5 x)
#
#   bash bench/adif/companion.sh [BUILD_DIR] [CONTACTS] [REPEATS]
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$repo/build}"
contacts="${2:-1000000}"
repeats="${3:-3}"
bin="$build/bin"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/demo"
"$bin/demolog" --call W1AW --contacts "$contacts" --dir "$work/demo" >/dev/null
"$bin/kesto-adif" export -o "$work/plain.adi" "$work/demo" 2>/dev/null
extra='<GRIDSQUARE:6>JO62QM <MY_GRIDSQUARE:6>JO31LK <STATE:2>CT <CNTY:8>Hartford <CQZ:2>05 '
extra+='<ITUZ:2>08 <DXCC:3>291 <COUNTRY:24>United States of America <TX_PWR:3>100 '
extra+='<RX_PWR:2>50 <QSO_DATE_OFF:8>20240315 <TIME_OFF:6>184627 <QSLSDATE:8>20240316 '
extra+='<QSL_VIA:6>BUREAU <CONT:2>NA <PROP_MODE:2>F2 <ANT_AZ:3>075 <MY_CITY:6>Berlin '
extra+='<APP_N1MM_ID:12>abcdef123456 <SWR:3>1.2 '
sed "s|<EOR>|$extra<EOR>|" "$work/plain.adi" > "$work/full.adi"
# Every tenth record as LoTW reports a confirmation.
awk 'BEGIN { RS = "<EOR>\r\n"; ORS = "" }
     NR == 1 { sub(/.*<EOH>\r\n/, ""); print "<PROGRAMID:4>LoTW\n<eoh>\n" }
     NR % 10 == 1 { print $0 "<QSL_RCVD:1>Y <QSLRDATE:8>20240318 <eor>\n" }' \
  "$work/plain.adi" > "$work/report.adi"

# Each timed step starts with nothing left to write back (the copies made for
# it would otherwise reach the disk during the step timed first).
ms() { local t0; sync; t0=$(date +%s%N); "$@" >/dev/null 2>&1; echo $(( ($(date +%s%N) - t0) / 1000000 )); }
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {printf "%.3f", a[int((NR+1)/2)] / 1e3}'; }
fresh() { rm -rf "$work/log"; mkdir -p "$work/log"; "$bin/demolog" --call W1AW --contacts 0 --dir "$work/log" >/dev/null; }

i=() e=() c=() m=() n=()
for ((r = 0; r < repeats; ++r)); do
  fresh
  i+=("$(ms "$bin/kesto-adif" import "$work/full.adi" "$work/log")")
  e+=("$(ms "$bin/kesto-adif" export -o "$work/out.adi" "$work/log")")
  rm -rf "$work/confirm"; cp -r "$work/log" "$work/confirm"
  c+=("$(ms "$bin/kesto-adif" confirm "$work/report.adi" "$work/confirm")")
  rm -rf "$work/with" "$work/without"; cp -r "$work/log" "$work/with"; cp -r "$work/log" "$work/without"
  rm "$work/without/KESTO.ADX"
  # With and without the companion take turns at going first.
  if ((r % 2 == 0)); then
    m+=("$(ms "$bin/maint_bench" "$work/with")")
    n+=("$(ms "$bin/maint_bench" "$work/without")")
  else
    n+=("$(ms "$bin/maint_bench" "$work/without")")
    m+=("$(ms "$bin/maint_bench" "$work/with")")
  fi
done
"$bin/idxtool" check "$work/log/KESTO.ADX" "$work/log/KESTO.DAT"
echo "ADI with 20 extra fields: $(stat -c %s "$work/full.adi") bytes; KESTO.ADX $(stat -c %s "$work/log/KESTO.ADX") bytes"
echo "report: $(grep -c '<eor>' "$work/report.adi") confirmations"
echo "import $(median "${i[@]}") s (goal 10 s)"
echo "export $(median "${e[@]}") s (goal 2 s)"
echo "confirm $(median "${c[@]}") s (goal 3 s)"
awk -v a="$(median "${m[@]}")" -v b="$(median "${n[@]}")" \
  'BEGIN {printf "maintenance %.3f s with the companion, %.3f s without: %.2f x (goal 1.5 x)\n", a, b, a / b}'
