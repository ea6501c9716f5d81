#!/usr/bin/env bash
# Installs the Debian packages that the project's documented commands need. With no option: the
# build, the tests, the package and the app. Options add what one command needs beyond that:
#   --clang      a build with clang (make test CXX=clang++)
#   --sanitizer  the sanitizer and fuzzing build (make sanitize, make fuzz)
#   --format     the format check alone (make format-check, make format)
# Does nothing when every package is already present.
set -euo pipefail

base=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-svg-dev libqt6svg6 qt6-tools-dev qt6-l10n-tools
  libphonenumber-dev libprotobuf-dev libicu-dev libfontconfig-dev
  fonts-inter fonts-noto-color-emoji bootstrap-icons
  xvfb xauth
  desktop-file-utils appstream file dpkg-dev
  dbus at-spi2-core python3-pyatspi xdotool
  orca speech-dispatcher libglib2.0-bin
)
clang=(clang)
# clang's sanitizer and libFuzzer runtimes, and llvm-symbolizer for readable reports.
sanitizer=(clang libclang-rt-14-dev llvm)
format=(clang-format git)

packages=()
[ $# -eq 0 ] && packages=("${base[@]}")
for option in "$@"; do
  case "$option" in
    --clang) packages+=("${base[@]}" "${clang[@]}") ;;
    --sanitizer) packages+=("${base[@]}" "${sanitizer[@]}") ;;
    --format) packages+=("${format[@]}") ;;
    *) echo "install-deps: unknown option $option" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
# Listed twice when two options share a package.
mapfile -t missing < <(printf '%s\n' "${missing[@]}" | awk '!seen[$0]++')

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "velomi: cannot install ${missing[*]}: not root and sudo is missing" >&2
  exit 1
fi

echo "velomi: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! { "${sudo[@]}" apt-get update -qq &&
       "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; }; then
  echo "velomi: could not install ${missing[*]} with apt-get (see the messages above)" >&2
  exit 1
fi
