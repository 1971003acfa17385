# Installs the Debian packages the scripts need, skipping what is there, so
# a second run installs nothing (source this file). Functions:
#   ocx_install_deps        building the program and running it under Wine
#   ocx_install_test_deps   also the fuzzers' compiler and runtime
#   ocx_install_release_deps  packing the release: zip, and pandoc for the user guide
# shellcheck shell=bash

OCX_DEPS=(g++ cmake googletest libgtest-dev g++-mingw-w64-i686 mingw-w64-tools wine wine32:i386
  xvfb xauth imagemagick fonts-wqy-microhei)
OCX_TEST_DEPS=(clang libclang-rt-14-dev)
OCX_RELEASE_DEPS=(zip unzip pandoc)

# Prints the packages of the arguments that are not installed.
ocx_missing_packages() {
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      printf '%s\n' "$package"
  done
}

ocx_apt_install() {
  local missing sudo=
  mapfile -t missing < <(ocx_missing_packages "$@")
  [ "${#missing[@]}" -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || {
      echo "missing packages (${missing[*]}); run as root or install sudo" >&2
      return 1
    }
    sudo=sudo
  fi
  echo "installing ${missing[*]}" >&2
  if printf '%s\n' "${missing[@]}" | grep -q ':i386$' &&
    ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386 || return 1
  fi
  $sudo apt-get update || return 1
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
}

ocx_install_deps() { ocx_apt_install "${OCX_DEPS[@]}"; }

ocx_install_test_deps() { ocx_apt_install "${OCX_TEST_DEPS[@]}"; }

ocx_install_release_deps() { ocx_apt_install "${OCX_RELEASE_DEPS[@]}"; }
