#!/usr/bin/env bash
# Runs the Windows build's tests under 32-bit Wine, then the bundled examples through tqs.exe and
# through the Linux tqs: the verdicts, the part data logs and the summary logs must be the same
# bytes on both platforms.
set -euo pipefail

win32=${1:?usage: scripts/test-win32.sh WIN32_BUILD_DIR LINUX_BUILD_DIR [JOBS]}
linux=${2:?usage: scripts/test-win32.sh WIN32_BUILD_DIR LINUX_BUILD_DIR [JOBS]}
jobs=${3:-4}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
win32=$(cd "$win32" && pwd)
linux=$(cd "$linux" && pwd)

# The same Wine set-up as the win32 test preset: a prefix of the build's own, no debug chatter,
# no prompt to install Mono or Gecko, the runtime DLLs beside the programs.
export WINEPREFIX="$win32/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEPATH="$win32/bin"

# One server for the whole run, detached from our output so that nothing waits for it to close;
# the prefix is made once here, not by the first test under a timeout.
wineserver -p </dev/null >/dev/null 2>&1 || true
trap 'wineserver -k </dev/null >/dev/null 2>&1 || true' EXIT
wineboot -i </dev/null >/dev/null 2>&1

# A test program has now and then crashed under Wine while exiting, after all its tests had
# passed (twice in many runs, not reproduced on its own); a test that really fails fails every
# try, so a failed test gets two more before the suite counts it.
ctest --preset win32 -j "$jobs" --repeat until-pass:3

# The copies lie under a directory whose name holds spaces, which both platforms must take.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"; wineserver -k </dev/null >/dev/null 2>&1 || true' EXIT
work="$scratch/analysis copies"
failed=0
compared=0
for example in "$root"/examples/*/; do
  name=$(basename "$example")
  for analysis in stress transition; do
    for platform in linux win32; do
      rm -rf "${work:?}/$platform"
      mkdir -p "$work/$platform"
      cp -R "$example" "$work/$platform/$name"
    done
    linux_dir=$(dirname "$(find "$work/linux/$name" -name results.qslv | head -n 1)")
    [[ -n $linux_dir && $linux_dir != . ]] || continue
    win32_dir=$work/win32/${linux_dir#"$work/linux/"}
    status_linux=0
    status_win32=0
    "$linux/bin/tqs" run "$linux_dir" --analysis "$analysis" --quiet >"$work/linux.out" || status_linux=$?
    wine "$win32/bin/tqs.exe" run "$win32_dir" --analysis "$analysis" --quiet >"$work/win32.out" ||
      status_win32=$?
    what="$name, $analysis analysis"
    if [[ $status_linux -ne $status_win32 ]]; then
      echo "test-win32: $what: exit status $status_linux on Linux, $status_win32 under Wine" >&2
      failed=1
    fi
    if ! cmp -s "$work/linux.out" "$work/win32.out"; then
      echo "test-win32: $what: the printed verdicts differ" >&2
      failed=1
    fi
    for file in "$linux_dir"/FailedParts.txt "$linux_dir"/ZN_*.log "$linux_dir"/summary.log; do
      [[ -f $file ]] || continue
      base=$(basename "$file")
      # A summary log that names its directory differs by that path alone.
      if [[ $base == summary.log ]] && grep -q -e "$linux_dir" "$file"; then continue; fi
      compared=$((compared + 1))
      if ! cmp -s "$file" "$win32_dir/$base"; then
        echo "test-win32: $what: $base differs" >&2
        failed=1
      fi
    done
  done
done
if [[ $failed -ne 0 ]]; then
  exit 1
fi
echo "test-win32: $compared output files of the bundled examples are the same bytes under Wine"
