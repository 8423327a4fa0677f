# Installs the Debian packages KESTO needs when any is missing. Sourced by the
# run and test commands; does nothing when everything is present.
kesto_packages=(cmake g++ make pkg-config libncurses-dev libgtest-dev libgmock-dev
                libbenchmark-dev libsqlite3-dev libcurl4-openssl-dev libzip-dev openssl python3 tmux
                faketime hamradio-files clang libclang-rt-14-dev libhamlib-utils nodejs wsjtx dpkg-dev
                lintian man-db groff-base)
# The ADIF tests install an independent ADIF reader with npm; Debian's nodejs
# comes without it, other builds of nodejs carry their own.
command -v npm >/dev/null 2>&1 || kesto_packages+=(npm)

kesto_ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    [[ $(id -u) -ne 0 ]] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
  fi
}
