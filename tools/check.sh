#!/usr/bin/env bash
# The test command: builds KESTO twice (plain, and with ASan + UBSan) and runs
# the whole suite in each; the tmux scenarios run against the plain build.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
kesto_ensure_packages "${kesto_packages[@]}"

jobs=$(nproc)
export LC_ALL=C.UTF-8

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs" --timeout 600

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKESTO_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" --timeout 900 -LE tmux

if [[ -f tools/fuzz.sh ]]; then
  bash tools/fuzz.sh
fi
