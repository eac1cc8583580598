#!/usr/bin/env bash
# Installs the Debian packages the build needs, when some are missing.
# Sourced by ./run and ./test; exits 1 with the exact install line when it cannot install.
ZORVALE_PACKAGES="build-essential cmake ninja-build pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
libsdl2-mixer-dev fonts-dejavu-core nlohmann-json3-dev libsqlite3-dev libtweeny-dev googletest
libgtest-dev libgmock-dev libbenchmark-dev python3 clang libclang-rt-14-dev"

# Waits up to 10 minutes for apt's lock when another install holds it.
zorvale_install_deps() {
  local missing=()
  for p in $ZORVALE_PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local line="apt-get update && apt-get install -y ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    apt-get -o DPkg::Lock::Timeout=600 update -qq && DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}" || exit 1
  elif command -v sudo >/dev/null 2>&1; then
    sudo apt-get -o DPkg::Lock::Timeout=600 update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq "${missing[@]}" || exit 1
  else
    echo "Cannot install packages without root or sudo. Run as root:"
    echo "  $line"
    exit 1
  fi
}

zorvale_generator() {
  if command -v ninja >/dev/null 2>&1; then echo "-G Ninja"; fi
}
