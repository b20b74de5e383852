#!/usr/bin/env bash
# Runs every reader fuzzer of a fuzz build for the given number of seconds, one after another,
# starting from the seed corpus kept in fuzz/corpus. New inputs and any crash stay in the build
# directory; the seeds in the repository are only read. Fails when a fuzzer finds a crash.
#   scripts/fuzz.sh BUILD_DIR SECONDS
set -euo pipefail
build=${1:?build directory}
seconds=${2:?seconds per fuzzer}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
failed=()
for fuzzer in "$build"/bin/tqs_fuzz_*; do
  name=${fuzzer##*/tqs_fuzz_}
  corpus="$build/corpus/$name"
  artifacts="$build/artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  log="$build/fuzz-$name.log"
  if "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$artifacts/" \
      "$corpus" "$source_dir/fuzz/corpus/$name" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    printf '%-20s %10s runs %7s exec/s  no crash\n' "$name" "$runs" "$rate"
  else
    printf '%-20s FAILED, see %s and %s\n' "$name" "$log" "$artifacts"
    failed+=("$name")
  fi
done
if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzzers that found a crash: ${failed[*]}" >&2
  exit 1
fi
