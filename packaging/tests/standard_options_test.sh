#!/usr/bin/env bash
# The command-line face every program shows: --help (the usage on standard
# output, exit 0), --version (the project's version) and an unknown option
# (said on standard error with the usage). With --every, each program in
# BIN_DIR is checked: one without a row here must answer as the shared
# helper (platform/devices/program_options.h) makes it, its usage beginning
# "usage: NAME".
#   standard_options_test.sh BIN_DIR VERSION [--every]
set -euo pipefail
bin_dir=$(cd "$1" && pwd)
version=$2
every=${3:-}

# program | exit code of an unknown option | its first line on standard error | first line of the usage
table=(
  "kesto|2|kesto: unknown option --no-such-option|usage: kesto [-CALL | /CALL | +TEXT]"
  "vandrell|2|vandrell: unknown option --no-such-option|usage: vandrell"
  "klaven|1|Invalid option: --no-such-option|usage: klaven [-k] [-q] [-v] [-tDIR] INPUT OUTPUT [REC_LEN] [FIELD ...]"
  "kesto-adif|2|kesto-adif: unknown option --no-such-option|usage: kesto-adif export [-o FILE] [--since DATE[THH:MM]] [--not-uploaded SERVICE]"
  "kesto-callbook|2|kesto-callbook: unknown option --no-such-option|usage: kesto-callbook import FILE.zip|DIR [BOOK]   make the book from l_amat.zip"
  "idxtool|2|idxtool: unknown option --no-such-option|usage: idxtool create FILE"
  "dxcclookup|2|dxcclookup: unknown option --no-such-option|usage: dxcclookup [-f DXCC.DAT] < CALLS"
)
# klaven's bad command line keeps its own one-line usage and exit code 1.
refusal_usage() { [[ $1 == klaven ]] && echo "USAGE: klaven input_file output_file rec_len" || echo "$2"; }

work=$(mktemp -d "${TMPDIR:-/tmp}/kesto-options-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"  # an empty directory: no log for any program to touch
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# run PROGRAM ARGS...: status in $status, the two streams in out and err.
run() {
  set +e
  timeout 10 "$bin_dir/$1" "${@:2}" </dev/null >out 2>err
  status=$?
  set -e
}

declare -A listed=()
for row in "${table[@]}"; do listed[${row%%|*}]=1; done
if [[ $every == --every ]]; then
  for program in "$bin_dir"/*; do
    name=${program##*/}
    [[ -n ${listed[$name]+set} ]] || table+=("$name|2|$name: unknown option --no-such-option|")
  done
fi

for row in "${table[@]}"; do
  IFS='|' read -r name bad_exit bad_line usage_line <<<"$row"
  [[ -x $bin_dir/$name ]] || continue  # a tool this build does not have
  run "$name" --help
  [[ $status == 0 ]] || fail "$name --help: exit $status"
  if [[ -n $usage_line ]]; then
    [[ $(head -n1 out) == "$usage_line" ]] || fail "$name --help: first line '$(head -n1 out)'"
  else
    usage_line=$(head -n1 out)
    [[ $usage_line == "usage: $name"* ]] || fail "$name --help: first line '$usage_line'"
  fi
  [[ ! -s err ]] || fail "$name --help: wrote to standard error: $(cat err)"

  run "$name" --version
  [[ $status == 0 ]] || fail "$name --version: exit $status"
  [[ $(cat out) == "$name (KESTO) $version" ]] || fail "$name --version: '$(cat out)'"

  run "$name" --no-such-option
  [[ $status == "$bad_exit" ]] || fail "$name --no-such-option: exit $status, not $bad_exit"
  [[ ! -s out ]] || fail "$name --no-such-option: wrote to standard output: $(cat out)"
  [[ $(head -n1 err) == "$bad_line" ]] || fail "$name --no-such-option: '$(head -n1 err)'"
  grep -qxF -- "$(refusal_usage "$name" "$usage_line")" err ||
    fail "$name --no-such-option: no usage on standard error"
  echo "$name: --help, --version, --no-such-option ok"
done

# kesto's one-argument modes are no options: -CALL still looks for the log.
if [[ -x $bin_dir/kesto ]]; then
  run kesto -W1AW
  [[ $status == 2 ]] && grep -q 'there is no log (KESTO.DAT)' err ||
    fail "kesto -W1AW: exit $status, $(cat err)"
fi
if [[ -x $bin_dir/vandrell ]]; then
  run vandrell extra
  [[ $status == 2 && $(head -n1 err) == "vandrell: takes no arguments" ]] ||
    fail "vandrell extra: exit $status, $(head -n1 err)"
fi

((failures == 0)) || exit 1
echo "standard options: ok"
