#!/usr/bin/env bash
# The Debian package end to end: made by CPack from the build, checked by
# lintian (no errors), installed with dpkg into a scratch root (never into
# this machine: the root holds a dpkg database of its own; without root
# privileges it is unpacked with dpkg-deb -x instead), its programs run from
# there (--version, the standard options, vandrell setting up a log in an
# empty directory in tmux from the reference files of the package, kesto's
# main menu), its manual pages rendered, and removed again without a file
# left behind; and an install under another prefix finding its own files.
#   package_test.sh BUILD_DIR SOURCE_DIR VERSION CPACK CMAKE
set -euo pipefail
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
version=$3
cpack=$4
cmake=$5

scratch=$(mktemp -d "${TMPDIR:-/tmp}/kesto-package-XXXXXX")
root=$scratch/root
mkdir -p "$root"

# The tmux helpers, with the programs of the package on the pane's PATH.
set -- "$root/usr/bin"
mkdir -p "$1"
source "$source_dir/tests/tmux/lib.sh"
trap 'cleanup; rm -rf "$scratch"' EXIT
check() { "$@" || fail "check failed: $*"; }

# --- made ---
"$cpack" -G DEB --config "$build_dir/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
deb=$scratch/out/kesto_${version}_amd64.deb
[[ -f $deb ]] || fail "no $deb"
field() { dpkg-deb -f "$deb" "$1"; }
check test "$(field Package)" = kesto
check test "$(field Version)" = "$version"
check test "$(field Section)" = hamradio
check test "$(field Recommends)" = hamradio-files
check test "$(field Suggests)" = "libhamlib-utils, wsjtx, trustedqsl"
for lib in libc6 libstdc++6 libncursesw6; do  # from dpkg-shlibdeps
  [[ $(field Depends) == *"$lib ("* ]] || fail "Depends lacks $lib: $(field Depends)"
done

# --- lintian ---
command -v lintian >/dev/null || fail "lintian is not installed (tools/deps.sh installs it)"
lintian --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 || true
cat "$scratch/lintian.log"
if grep -q '^E:' "$scratch/lintian.log"; then fail "lintian reports errors"; fi

# --- installed ---
by_dpkg=0
if [[ $(id -u) == 0 ]]; then
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
  : >"$root/var/lib/dpkg/status"
  # The libraries are this machine's; the scratch database does not list them.
  dpkg --root="$root" --force-depends -i "$deb" >"$scratch/dpkg.log" 2>&1 ||
    { cat "$scratch/dpkg.log" >&2; fail "dpkg -i failed"; }
  by_dpkg=1
else
  dpkg-deb -x "$deb" "$root"
fi
for program in kesto vandrell klaven kesto-adif; do check test -x "$root/usr/bin/$program"; done
for file in DXCC.DAT BEAMHEAD.DAT LogBook.rdf LogBookX.rdf ByCall_N.rdf ByCall_X.rdf; do
  cmp "$source_dir/data/$file" "$root/usr/share/kesto/$file" || fail "usr/share/kesto/$file"
done
doc=$root/usr/share/doc/kesto
check cmp "$source_dir/README.md" "$doc/README.md"
check grep -q 'Copyright © 1994- Jim Reisert AD1C' "$doc/copyright"
check grep -q 'Permission is hereby granted, free of charge' "$doc/copyright"
[[ $(zcat "$doc/changelog.gz" | head -n1) == "kesto ($version) "* ]] || fail "changelog.gz"

# --- the programs ---
[[ $("$root/usr/bin/kesto" --version) == "kesto (KESTO) $version" ]] || fail "kesto --version"
bash "$source_dir/packaging/tests/standard_options_test.sh" "$root/usr/bin" "$version" --every ||
  fail "the standard options of the packaged programs"

# vandrell in an empty directory, KESTO_DATA_DIR unset (the pane's
# environment is made from nothing): the reference files must come from the
# package's share/kesto, which a probe file there proves (the source tree's
# data/ has none).
probe=$root/usr/share/kesto/PROBE.DAT
echo "from the package" >"$probe"
log=$WORK_DIR/log
mkdir -p "$log"
start_shell "$log"
setup_log_with_vandrell W1AW -5
rm "$probe"
cmp "$log/PROBE.DAT" <(echo "from the package") || fail "vandrell did not use usr/share/kesto"
for file in DXCC.DAT BEAMHEAD.DAT LogBook.rdf; do
  cmp "$source_dir/data/$file" "$log/$file" || fail "log's $file"
done
type_text 'kesto; echo "KESTO_EXIT=$?"'
send Enter
wait_for "Main Menu KESTO - Version $version +W1AW"
send Escape
wait_for '^KESTO_EXIT=0'

# An install under any other prefix finds its share/kesto the same way: a
# damaged DXCC.DAT there is what dxcclookup, run elsewhere, reports.
prefix=$scratch/prefix
"$cmake" --install "$build_dir" --prefix "$prefix" >/dev/null
echo "not a country list" >"$prefix/share/kesto/DXCC.DAT"
if message=$(cd "$scratch" && echo W1AW | "$prefix/bin/dxcclookup" 2>&1); then
  fail "dxcclookup took no list from $prefix/share/kesto: $message"
fi
[[ $message == "dxcclookup: $prefix/share/kesto/DXCC.DAT: line 1:"* ]] || fail "dxcclookup: $message"

# --- the manual pages ---
# From the package itself: a machine's dpkg may be set to leave manual pages
# out when installing.
unpacked=$scratch/unpacked
dpkg-deb -x "$deb" "$unpacked"
for program in "$unpacked"/usr/bin/*; do
  name=${program##*/}
  page=$unpacked/usr/share/man/man1/$name.1.gz
  [[ -f $page ]] || fail "$name has no manual page"
  [[ $(MANPATH=$unpacked/usr/share/man man -w "$name") == "$page" ]] || fail "man -w $name"
  warnings=$(zcat "$page" | groff -ww -z -man 2>&1)
  [[ -z $warnings ]] || fail "groff on $name.1: $warnings"
  rendered=$(MANWIDTH=80 man -l "$page" 2>&1)
  for section in NAME SYNOPSIS DESCRIPTION FILES ENVIRONMENT 'EXIT STATUS' EXAMPLES; do
    grep -qx "$section" <<<"$rendered" || fail "man -l $name.1: no $section"
  done
done
for variable in KESTO_PRINTER KESTO_RIGCTLD KESTO_WSJTX KESTO_CLUSTER KESTO_CALLBOOK TZ; do
  MANWIDTH=80 man -l "$unpacked/usr/share/man/man1/kesto.1.gz" | grep -qE "^       $variable( |\$)" ||
    fail "kesto.1 does not describe $variable"
done

# --- removed ---
if ((by_dpkg)); then
  listed=$(dpkg --root="$root" -L kesto | sed 's|^/||' | sort)
  unpacked=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||; s|/$||' | grep -v '^$' | sort)
  [[ $listed == "$unpacked" ]] || fail "dpkg -L differs from the package's contents"
  dpkg --root="$root" -r kesto >>"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log" >&2; fail "dpkg -r"; }
  left=$(cd "$root" && find . -mindepth 1 -not -path './var*' | head)
  [[ -z $left ]] || fail "dpkg -r left: $left"
fi
echo "package: ok ($(basename "$deb"), $(wc -l <"$scratch/lintian.log") lintian lines)"
