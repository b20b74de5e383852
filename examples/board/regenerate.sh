#!/usr/bin/env bash
# Rebuilds the example board's analysis directory: geometry and bounding boxes from parts.txt,
# mesh with gmsh, modal analysis with CalculiX, import with tqs import-ccx.
#
#   examples/board/regenerate.sh [PATH/TO/tqs]
#
# Without an argument, tqs is taken from build/default/bin/tqs of this source tree.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
tqs="${1:-$root/build/default/bin/tqs}"
if [[ ! -x "$tqs" ]]; then
  echo "regenerate.sh: no tqs at $tqs; build it or pass its path" >&2
  exit 66
fi
for tool in python3 gmsh ccx; do
  command -v "$tool" >/dev/null || { echo "regenerate.sh: $tool is not installed" >&2; exit 69; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/tqs-board.XXXXXX")"
trap 'rm -rf "$work"' EXIT

python3 "$here/make_board.py" geo "$work"
cp "$work/board.geo" "$here/board.geo"
gmsh "$work/board.geo" -3 -o "$work/mesh.inp" > "$work/gmsh.log"
python3 "$here/make_board.py" inp "$work/mesh.inp" "$work/board.inp"
cp "$work/board.inp" "$here/board.inp"

# More than two threads in the equation solver gave wrong mode shapes with ccx 2.20; assembly
# and stress recovery may use more.
(cd "$work" && CCX_NPROC_EQUATION_SOLVER=2 ccx -i board > ccx.log 2>&1) || {
  tail -20 "$work/ccx.log" >&2
  exit 70
}
# ccx prints the count on the line after "number of equations"; it is not in the .frd.
equations="$(awk '/number of equations/ { getline; print $1; exit }' "$work/ccx.log")"

"$tqs" import-ccx "$work/board.frd" --out "$here/analysis" --board-top-z 1.6 --equations "$equations"
cp "$work/bbox.txt" "$work/bbox_simplified.txt" "$here/analysis/"
