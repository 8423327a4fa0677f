#!/usr/bin/env bash
# Fails on an #include "..." against the allowed directions of the layers:
# a folder includes only folders below it (or itself), so platform knows no
# record, index or form, logdata and index know no form, no form opens the
# main menu, and klaven includes nothing of the others. A file under a
# folder's tests/ or fuzz/ may also include the test support (tests/support)
# and the test helpers of folders not above its own.
#   tools/check_layers.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# The layers, bottom up. Folders of one rank stand side by side and do not
# include each other. A kesto/ subsystem not listed is a form subsystem (70),
# a tools/ or bench/ folder not listed a program of its own.
declare -A rank=(
  [platform]=0
  [logdata]=10
  [wsjtx]=15  # WSJT-X's UDP messages and the socket they arrive on
  [index]=20
  [logbook]=25
  [callbook]=25  # the call-book services: the FCC book, HamQTH, QRZ.com
  [kesto/session]=30
  [tests/support]=35
  [kesto/awards]=40
  [tools/demolog]=45  # the demo-log maker: a library tests and benchmarks make logs with
  [adif]=45  # the ADIF codec, which kesto-adif and the WSJT-X logging read records with
  [kesto/entry]=50
  [kesto/browse]=60
  [kesto/output]=65  # "Output to?" and the file written whole, for reports, labels and headings
  [kesto/maint]=70 [kesto/reports]=70 [kesto/headings]=70
  [kesto/cluster]=72  # the cluster window and its add-form note use the heading table
  [kesto/shell]=80
  [kesto]=90 [vandrell]=90 [kesto-adif]=90
)
isolated=klaven  # includes nothing of the others, and nothing includes it

# The folder a project path belongs to, in REPLY ("" for none of ours).
folder_of() {
  local path=$1 rest
  case $path in
    kesto/*/*) rest=${path#kesto/}; REPLY="kesto/${rest%%/*}" ;;
    kesto/*) REPLY=kesto ;;
    tests/support/*) REPLY=tests/support ;;
    tools/*/* | bench/*/*) rest=${path#*/}; REPLY="${path%%/*}/${rest%%/*}" ;;
    */*) REPLY=${path%%/*} ;;
    *) REPLY="" ;;
  esac
}

# The rank of a folder in REPLY ("" for a folder without a layer).
rank_of() {
  local folder=$1
  if [[ -n ${rank[$folder]+set} ]]; then
    REPLY=${rank[$folder]}
  else
    case $folder in
      kesto/*) REPLY=70 ;;
      tools/*) REPLY=90 ;;
      bench/*) REPLY=100 ;;
      *) REPLY="" ;;
    esac
  fi
}

# Test code: a folder's tests and fuzz targets, and the benchmarks.
is_test_path() { [[ $1 == */tests/* || $1 == */fuzz/* || $1 == tests/* || $1 == bench/* ]]; }

# Why `file` may not include `target`, in WHY; "" when it may.
check() {
  local file=$1 target=$2 from to from_rank to_rank file_is_test=0 target_is_test=0
  WHY=""
  folder_of "$file"; from=$REPLY
  folder_of "$target"; to=$REPLY
  is_test_path "$file" && file_is_test=1
  is_test_path "$target" && target_is_test=1
  if [[ $from == "$isolated" || $to == "$isolated" ]]; then
    [[ $from == "$to" ]] || WHY="$isolated includes nothing of the others"
    return
  fi
  rank_of "$to"; to_rank=$REPLY
  [[ -z $to || -z $to_rank ]] && return  # not a path of ours
  rank_of "$from"; from_rank=$REPLY
  if [[ -z $from_rank ]]; then
    WHY="$from has no layer in tools/check_layers.sh"
    return
  fi
  if ((target_is_test && !file_is_test)); then
    WHY="only tests include test helpers"
  elif [[ $from == "$to" ]]; then
    return
  elif ((file_is_test)); then
    [[ $to == tests/support ]] || ((to_rank <= from_rank)) || WHY="$to is above $from"
  elif ((to_rank == from_rank)); then
    WHY="$from and $to stand side by side"
  elif ((to_rank > from_rank)); then
    WHY="$to is above $from"
  fi
}

failures=0
checked=0
while IFS= read -r line; do
  checked=$((checked + 1))
  file=${line%%:*}
  file=${file#./}
  rest=${line#*:}
  number=${rest%%:*}
  target=${rest#*:}
  target=${target#*\"}
  target=${target%%\"*}
  check "$file" "$target"
  if [[ -n $WHY ]]; then
    echo "$file:$number: #include \"$target\": $WHY"
    failures=$((failures + 1))
  fi
done < <(find . \( -path ./.git -o -path './build*' -o -path ./data \) -prune -o \
           \( -name '*.cc' -o -name '*.h' \) -print0 |
         xargs -0 grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' /dev/null || true)

if ((failures)); then
  echo "$failures include(s) against the layer directions" >&2
  exit 1
fi
echo "layers: $checked includes, every one runs downward"
