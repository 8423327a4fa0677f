#!/usr/bin/env bash
# Makes a demo log of CONTACTS contacts (default 1,000,000) with demolog in a
# temporary directory and runs wsjtx_bench on it.
#   bench/wsjtx/run.sh [BUILD_DIR] [CONTACTS]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
contacts=${2:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bin/demolog" --call W1AW --contacts "$contacts" --dir "$work" >/dev/null
echo "demolog: $contacts contacts"
"$build/bin/wsjtx_bench" "$work"
