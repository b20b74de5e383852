#!/usr/bin/env bash
# Rebuilds the tetrahedral example board's analysis directory: geometry and bounding boxes from
# parts.txt, a mesh of second-order tetrahedra with gmsh, modal analysis with CalculiX, import
# with tqs import-ccx.
#
#   examples/board-tet/regenerate.sh [PATH/TO/tqs]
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

work="$(mktemp -d "${TMPDIR:-/tmp}/tqs-board-tet.XXXXXX")"
trap 'rm -rf "$work"' EXIT

python3 "$here/make_board_tet.py" geo "$work"
cp "$work/board.geo" "$here/board.geo"
gmsh "$work/board.geo" -3 -o "$work/mesh.inp" > "$work/gmsh.log"
python3 "$here/make_board_tet.py" inp "$work/mesh.inp" "$work/board.inp"

# As for the brick board: at most two threads in ccx 2.20's equation solver.
(cd "$work" && CCX_NPROC_EQUATION_SOLVER=2 ccx -i board > ccx.log 2>&1) || {
  tail -20 "$work/ccx.log" >&2
  exit 70
}
equations="$(awk '/number of equations/ { getline; print $1; exit }' "$work/ccx.log")"

"$tqs" import-ccx "$work/board.frd" --out "$here/analysis" --board-top-z 1.6 --equations "$equations"
cp "$work/bbox.txt" "$work/bbox_simplified.txt" "$here/analysis/"
