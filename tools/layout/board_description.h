// The board description of a model: outline, thickness and material, holes, supports, the number
// of modes and the mesh, read from a TOML file.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "layout/contour.h"
#include "layout/finding.h"
#include "layout/plane_shapes.h"

namespace tqs::layout {

struct Material {
  double modulus = 0.0;  // Young's modulus, MPa
  double poisson = 0.0;
  double density = 0.0;  // t/mm³, the unit that goes with mm and MPa
};

struct Hole {
  Point2 centre;
  double diameter = 0.0;
};

// A support is clamped, held in x, y and z, except an edge held simply.
struct Support {
  // The faces of the board a pad, point or ring holds: a standoff holds the bottom face, a
  // clamp from above the top, a screw with its head or washer on top and its standoff below both.
  enum class Faces { Bottom, Top, Both };
  enum class Kind {
    Pad,    // a rectangle of the board face, as a standoff's foot
    Ring,   // a ring of the board face round a hole: a screw, its washer and standoff
    Edge,   // one side of the outline, as in a card guide
    Point,  // a small square of the board face, as a pin
  };
  Kind kind = Kind::Pad;
  Faces faces = Faces::Bottom;  // Pad, Point and Ring
  Polygon area;                 // Pad and Point: the clamped rectangle of the face
  int hole = -1;                // Ring: index into the holes
  double diameter = 0.0;        // Ring: outer diameter
  int edge = -1;                // Edge: index of the outline's side from corner `edge` to the next
  // Edge: simply supported, its side face held out of plane (z) and along the edge but free to
  // turn about it; the edge is straight and runs along x (alongX) or y.
  bool simple = false;
  bool alongX = false;
  long line = 0;
};

// Where the mesh is finer than its element sizes say: layers through the board and the bodies,
// and the board face round the footprints. Sizes in mm.
struct MeshRefinement {
  int boardLayers = 1;             // element layers through the board's thickness
  std::optional<int> partLayers;   // layers in every body; empty: one per kBodyLayerHeight
  std::optional<double> nearSize;  // element size of the board face round the footprints
  double nearDistance = 0.0;       // how far from a footprint's outline nearSize holds
};

// A part's body gets one layer of elements per this height (mm) unless part_layers says.
inline constexpr double kBodyLayerHeight = 4.0;
// The most layers board_layers or part_layers may ask for.
inline constexpr int kMaxLayers = 64;

struct BoardDescription {
  std::string path;
  Contour shape;                        // the outline as written, counter-clockwise, its arcs exact
  Polygon outline;                      // the outline with its arcs polygonised, for the checks
  std::vector<Contour> cutouts;         // counter-clockwise, inside the outline
  std::vector<Polygon> cutoutOutlines;  // polygonised
  double thickness = 0.0;
  std::string material;
  std::map<std::string, Material> materials;
  std::vector<Hole> holes;
  std::vector<Support> supports;
  int modes = 6;
  double meshSize = 4.0;      // element size of the board away from the parts
  double partMeshSize = 2.5;  // element size in the parts' footprints
  std::string element = "C3D8I";
  MeshRefinement refinement;
};

// The element types a board may be meshed with: gmsh's bricks, made incompatible-mode (8 nodes)
// or reduced-integration (20 nodes) bricks, which bend well with one element through the board.
bool IsKnownElement(const std::string& element);

// Reads and checks the file; every unknown key, missing value or impossible one (a negative
// thickness, a hole outside the board) is an error naming the key and its line. Empty when any
// error was found.
std::optional<BoardDescription> ReadBoardDescription(const std::string& path, Findings& findings);

}  // namespace tqs::layout
