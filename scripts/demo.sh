#!/usr/bin/env bash
# Runs tqs on every bundled example, on fresh copies inside the build tree, with both analyses,
# and draws the board maps and writes the reports there. The repository itself is never written to.
set -euo pipefail

build=${1:?usage: scripts/demo.sh BUILD_DIR}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
tqs="$build/bin/tqs"
if [[ ! -x $tqs ]]; then
  echo "demo: $tqs is missing; build first (make build)" >&2
  exit 1
fi
mkdir -p "$build/demo"
demo=$(cd "$build/demo" && pwd)

# The analysis directory of an example: the example itself, or one directory inside it.
analysis_dir_of() {
  local example=$1 sub
  if [[ -f $example/results.qslv ]]; then
    echo "$example"
    return
  fi
  for sub in "$example"/*/; do
    if [[ -f ${sub}results.qslv ]]; then
      echo "${sub%/}"
      return
    fi
  done
}

# An example takes part in an analysis only when it holds that analysis's per-mode files.
has_mode_files() {
  local dir=$1 extension=$2
  compgen -G "$dir/result-*.$extension" >/dev/null
}

found=0
for example in "$root"/examples/*/; do
  example=${example%/}
  name=$(basename "$example")
  source_dir=$(analysis_dir_of "$example")
  [[ -n $source_dir ]] || continue
  found=1

  # A fresh copy each time, so that the logs of earlier demos never mix in.
  rm -rf "${demo:?}/$name"
  cp -R "$example" "$demo/$name"
  dir="$demo/$name${source_dir#"$example"}"

  for analysis in stress transition; do
    extension=qstr
    [[ $analysis == transition ]] && extension=qdis
    echo
    echo "== $name: $analysis analysis =="
    if ! has_mode_files "$dir" "$extension"; then
      echo "(skipped: the example has no result-*.$extension files yet)"
      continue
    fi
    map="$demo/$name-$analysis.svg"
    report="$demo/$name-$analysis.html"
    rm -f "$map" "$report"
    status=0
    "$tqs" run "$dir" --analysis "$analysis" --map "$map" --report "$report" || status=$?
    # 73: the verdicts are there, only the map or the report could not be written; anything else
    # is a failure.
    if [[ $status -ne 0 && $status -ne 73 ]]; then
      echo "demo: tqs run on $dir with the $analysis analysis failed (exit status $status)" >&2
      exit "$status"
    fi
    if [[ -f $map ]]; then
      echo "Board map: $map"
    else
      echo "(no board map drawn)"
    fi
    if [[ -f $report ]]; then
      echo "Report: $report"
    else
      echo "(no report written)"
    fi
  done
  echo
  echo "Analysis directory with every log of the runs: $dir"
done

if [[ $found -eq 0 ]]; then
  echo "demo: no example under $root/examples holds an analysis directory yet"
fi
