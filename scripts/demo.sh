#!/usr/bin/env bash
# The demo: first the whole path from a board layout to a report, on the screwed example's KiCad
# board file (placement, model, solve, both analyses), one line per step; then both analyses on
# fresh copies of every bundled analysis directory, with their board maps and reports. Everything
# is written inside the build tree; the repository itself is never written to. What the commands
# say beyond their verdicts (progress, notes, warnings) goes to a log beside the results, so that
# the screen holds the verdicts and the paths.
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

# step LOG NAME COMMAND...: runs one command with its output in LOG and prints one line; on a
# failure it prints the end of LOG and stops the demo.
step() {
  local log=$1 name=$2 start status=0
  shift 2
  start=$(date +%s%N)
  {
    echo "\$ $*"
    "$@"
  } >>"$log" 2>&1 || status=$?
  if [[ $status -ne 0 ]]; then
    echo "  $name: failed (exit status $status); the end of $log:" >&2
    tail -n 15 "$log" >&2
    exit "$status"
  fi
  local tenths=$((($(date +%s%N) - start) / 100000000))
  printf '  %-10s done in %d.%d s\n' "$name" $((tenths / 10)) $((tenths % 10))
}

# The warnings a command wrote into LOG, counted for the one line that points at them.
say_warnings() {
  local log=$1 count
  count=$(grep -c '^tqs: warning:' "$log" || true)
  if [[ $count -gt 0 ]]; then
    echo "  ($count warnings about the inputs, some of them put there on purpose: $log)"
  fi
}

layout_demo() {
  local example="$root/examples/screwed" work="$demo/screwed-from-layout" analysis
  [[ -f $example/board.kicad_pcb ]] || return 0
  if ! command -v gmsh >/dev/null || ! command -v ccx >/dev/null; then
    echo "== screwed: from its KiCad board file to a report: skipped (gmsh and ccx are needed) =="
    return 0
  fi
  rm -rf "${work:?}"
  mkdir -p "$work"
  analysis="$work/analysis"
  local log="$work/steps.log"
  echo "== screwed: from its KiCad board file to a report =="
  step "$log" placement "$tqs" placement "$example/board.kicad_pcb" --parts "$example/parts.csv" \
    --out "$analysis" --board-out "$work/skeleton.toml"
  step "$log" model "$tqs" model "$analysis" --board "$example/board.toml"
  step "$log" solve "$tqs" solve "$analysis"
  for kind in stress transition; do
    local report="$work/$kind.html" verdicts
    verdicts=$("$tqs" run "$analysis" --analysis "$kind" --quiet --report "$report" 2>>"$log" |
      head -n 1) || true
    if [[ ! -f $report ]]; then
      echo "  $kind analysis failed; the end of $log:" >&2
      tail -n 15 "$log" >&2
      exit 1
    fi
    printf '  %-10s %s analysis: %s\n' run "$kind" "$verdicts"
    echo "             report: $report"
  done
  echo "  every command's own output: $log"
}

layout_demo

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
    log="$demo/$name-$analysis.log"
    rm -f "$map" "$report" "$log"
    status=0
    "$tqs" run "$dir" --analysis "$analysis" --quiet --map "$map" --report "$report" 2>"$log" ||
      status=$?
    say_warnings "$log"
    # 73: the verdicts are there, only the map or the report could not be written; anything else
    # is a failure.
    if [[ $status -ne 0 && $status -ne 73 ]]; then
      echo "demo: tqs run on $dir with the $analysis analysis failed (exit status $status)" >&2
      cat "$log" >&2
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
  # The random-vibration life, where the example keeps its modal data.
  if [[ -f $dir/modal_participation.txt ]]; then
    echo
    echo "== $name: life under NAVMAT P-9492 random vibration, z axis, 1 h =="
    report="$demo/$name-life.html"
    log="$demo/$name-life.log"
    rm -f "$report" "$log"
    status=0
    "$tqs" life "$dir" --profile navmat --axis z --duration 1h --quiet 2>"$log" || status=$?
    say_warnings "$log"
    if [[ $status -ne 0 && $status -ne 73 ]]; then
      echo "demo: tqs life on $dir failed (exit status $status)" >&2
      cat "$log" >&2
      exit "$status"
    fi
    "$tqs" report "$dir" -o "$report" 2>>"$log" && echo "Report: $report"
  fi
  echo
  echo "Analysis directory with every log of the runs: $dir"
done

if [[ $found -eq 0 ]]; then
  echo "demo: no example under $root/examples holds an analysis directory yet"
fi
