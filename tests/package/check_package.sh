#!/usr/bin/env bash
# Installs the built library into a scratch prefix, then configures, builds and runs a consumer
# project that finds it with find_package(tqsolver). Given a toolchain file, the consumer is
# cross-built with it (the toolchain searches only the target's root, so the package's place is
# named) and run under Wine, with the installed DLLs copied beside it as a Windows host ships them.
set -euo pipefail
build_dir=$1
source_dir=$2
toolchain=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
cmake -S "$source_dir/tests/package/consumer" -B "$work/build" -G Ninja \
  -DCMAKE_PREFIX_PATH="$work/prefix" -DCMAKE_BUILD_TYPE=Release \
  ${toolchain:+-DCMAKE_TOOLCHAIN_FILE="$toolchain" -Dtqsolver_DIR="$work/prefix/lib/cmake/tqsolver"} >/dev/null
cmake --build "$work/build" >/dev/null
if [[ -n "$toolchain" ]]; then
  cp "$work/prefix"/bin/*.dll "$work/build/"
  wine "$work/build/consumer.exe"
else
  LD_LIBRARY_PATH="$work/prefix/lib:$work/prefix/lib64:${LD_LIBRARY_PATH:-}" "$work/build/consumer"
fi
echo "consumer found, linked and ran the installed library"
