#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the app need (with --sanitizer, also
# those of the sanitizer build).
# Does nothing when every package is already present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-svg-dev libqt6svg6 qt6-tools-dev qt6-l10n-tools
  libphonenumber-dev libprotobuf-dev libicu-dev libfontconfig-dev
  fonts-inter fonts-noto-color-emoji bootstrap-icons
  xvfb xauth
  desktop-file-utils appstream
  dbus dbus-x11 at-spi2-core python3-pyatspi xdotool
  orca speech-dispatcher libglib2.0-bin
)
# The sanitizer and fuzzing build (`make sanitize`, `make fuzz`): clang, its sanitizer and
# libFuzzer runtimes, and llvm-symbolizer for readable reports.
if [ "${1:-}" = "--sanitizer" ]; then
  packages+=(clang libclang-rt-14-dev llvm)
fi
# The format check (`make format-check`, `make format`).
if [ "${1:-}" = "--format" ]; then
  packages=(clang-format git)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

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
