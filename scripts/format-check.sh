#!/usr/bin/env bash
# Fails when a C++ source is not laid out as .clang-format says (`clang-format -i FILE` fixes it),
# or when it includes a file by a path that climbs out of its folder ("../"): such an include
# would pass by the layers' include roots, which are what keeps a layer from reaching up.
set -euo pipefail
cd "$(dirname "$0")/.."
sources=(-name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.cxx' -o -name '*.h' -o -name '*.hh'
  -o -name '*.hpp' -o -name '*.hxx' -o -name '*.inc' -o -name '*.inl' -o -name '*.ipp')
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  list() { git ls-files -z '*.c' '*.cc' '*.cpp' '*.cxx' '*.h' '*.hh' '*.hpp' '*.hxx' '*.inc' '*.inl' '*.ipp'; }
else
  list() { find include src tools tests bench fuzz \( "${sources[@]}" \) -print0; }
fi
list | xargs -0 clang-format --dry-run -Werror
if climbing=$(list | xargs -0 grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"\.\./'); then
  echo "$climbing" >&2
  echo 'format-check: an include climbs out of its folder with "../"; include by the layer path' \
    '("geometry/point.h") instead' >&2
  exit 1
fi
echo "format-check: every C++ source is formatted and includes no \"../\" path"
