#!/usr/bin/env bash
# Builds every libFuzzer target (sources named */fuzz/*_fuzzer.cc) with clang
# in build-fuzz/ and runs each for a short, bounded time on its corpus, kept in
# the repository beside the target (fuzz/corpus/TARGET/). New inputs found go
# to build-fuzz/corpus/TARGET/, crashes to build-fuzz/artifacts/.
# KESTO_FUZZ_SECONDS sets the time per target (default 20).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${KESTO_FUZZ_SECONDS:-20}
build=build-fuzz
mapfile -t sources < <(find . -path ./build\* -prune -o -path '*/fuzz/*_fuzzer.cc' -print | sort)
if ((${#sources[@]} == 0)); then
  echo "fuzz.sh: no fuzz targets"
  exit 0
fi

cmake -S . -B "$build" -DKESTO_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
targets=()
for source in "${sources[@]}"; do
  targets+=("$(basename "$source" .cc)")
done
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

mkdir -p "$build/artifacts"
for source in "${sources[@]}"; do
  target=$(basename "$source" .cc)
  seeds="$(dirname "$source")/corpus/$target"
  found="$build/corpus/$target"
  mkdir -p "$seeds" "$found"
  echo "fuzz.sh: $target for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=1 "$build/bin/$target" "$found" "$seeds" \
    -max_total_time="$seconds" -max_len=65536 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$target-" 2>&1 | tail -n 12
  if ((PIPESTATUS[0] != 0)); then
    echo "fuzz.sh: $target failed; the input is in $build/artifacts/"
    exit 1
  fi
done
