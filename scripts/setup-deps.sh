#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, when they are missing.
# As root it runs apt-get itself; otherwise it prints the one command to run and fails.
set -euo pipefail

packages=(
  g++ make cmake ninja-build pkg-config git
  clang-format  # make test checks the layout of every C++ source
  libgtest-dev libgmock-dev libbenchmark-dev
  libcli11-dev nlohmann-json3-dev libfast-float-dev
  librsvg2-bin libpng-dev
  clang libclang-rt-14-dev  # make fuzz: libFuzzer with ASan and UBSan, run by CI
  chromium
  poppler-utils  # the report's print test reads the PDF that Chromium prints back with pdftotext
  # tqs model reads its board file with toml++; tqs solve runs gmsh and ccx, and so do its tests.
  libtomlplusplus-dev gmsh calculix-ccx
  # tqs placement reads the heights of KiCad 3D models from their STEP files with gmsh's library.
  libgmsh-dev
)
foreign_architectures=()
case "${1:-}" in
  --win32)
    # The 32-bit Windows build: the cross compiler, GoogleTest's sources to build for the
    # target, and 32-bit Wine to run the tests.
    packages+=(g++-mingw-w64-i686-posix googletest wine wine32:i386)
    foreign_architectures+=(i386)
    ;;
esac

missing_architectures=()
for a in "${foreign_architectures[@]}"; do
  if ! dpkg --print-foreign-architectures | grep -qx "$a"; then
    missing_architectures+=("$a")
  fi
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
  echo "Missing Debian packages. Install them with:" >&2
  for a in "${missing_architectures[@]}"; do
    echo "  sudo dpkg --add-architecture $a" >&2
  done
  if [[ ${#missing_architectures[@]} -gt 0 ]]; then
    echo "  sudo apt-get update" >&2
  fi
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if [[ ${#missing_architectures[@]} -gt 0 ]]; then
  # Packages of a newly added architecture are listed only after an update.
  for a in "${missing_architectures[@]}"; do
    echo "Adding the Debian architecture $a"
    dpkg --add-architecture "$a"
  done
  apt-get update
fi
echo "Installing missing Debian packages: ${missing[*]}"
if ! apt-get install -y --no-install-recommends "${missing[@]}"; then
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
