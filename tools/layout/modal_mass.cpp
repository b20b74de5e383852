// Participation factors from the mesh's consistent mass: the masses of the nodes, integrated
// over every brick with its density, weighed by the mode shapes.
#include "layout/modal_mass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "text/analysis_files.h"
#include "text/deck_keywords.h"
#include "text/files.h"
#include "tqsolver/mode_shapes.h"

namespace tqs::layout {

namespace {

using Coordinates = std::vector<std::array<double, 3>>;

// One integration point: the shape functions' values and their derivatives in the element's
// natural coordinates, and the point's weight.
struct ShapeAt {
  // One entry per node, in the order the element lists its nodes; dn[a][i] is the derivative of
  // node a's function along natural axis i.
  std::vector<double> n;
  std::vector<std::array<double, 3>> dn;
  double weight = 0.0;
};

// The integration points of the first-order solids a board mesh holds, each rule exact for the
// element's shape functions times its Jacobian: 8-node bricks (2 × 2 × 2 Gauss points), 6-node
// wedges (three points on the triangle, two through), 4-node tetrahedra (one point).
std::optional<std::vector<ShapeAt>> Rule(std::size_t nodes) {
  std::vector<ShapeAt> rule;
  // The two-point Gauss abscissa, about 0.577 on an axis from -1 to 1. The brick uses it on all
  // three axes, the wedge only through its thickness.
  const double g = 1 / std::sqrt(3.0);
  if (nodes == 8) {
    // The corners serve twice: as the nodes' natural coordinates in element order and, scaled by
    // g, as the integration points.
    static constexpr int kCorner[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                          {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    for (const auto& p : kCorner) {
      ShapeAt at{{}, {}, 1.0};
      for (const auto& c : kCorner) {
        // A node's value is largest at the point nearest to it: 1.577³ / 8 ≈ 0.491, against 0.423³
        // / 8 ≈ 0.009 at the opposite point. At each point the eight values sum to 1.
        const double s[3] = {1 + c[0] * p[0] * g, 1 + c[1] * p[1] * g, 1 + c[2] * p[2] * g};
        at.n.push_back(s[0] * s[1] * s[2] / 8);
        at.dn.push_back({c[0] * s[1] * s[2] / 8, c[1] * s[0] * s[2] / 8, c[2] * s[0] * s[1] / 8});
      }
      rule.push_back(std::move(at));
    }
  } else if (nodes == 6) {
    static constexpr double kTriangle[3][2] = {
        {1.0 / 6, 1.0 / 6}, {2.0 / 3, 1.0 / 6}, {1.0 / 6, 2.0 / 3}};
    for (const auto& t : kTriangle) {
      for (const double z : {-g, g}) {
        // The triangle's area of 1/2 shared by three points, times the Gauss weight 1 through the
        // thickness. The six weights sum to 1, the volume of the reference wedge.
        ShapeAt at{{}, {}, 1.0 / 6};
        const double l[3] = {1 - t[0] - t[1], t[0], t[1]};
        const double dl[3][2] = {{-1, -1}, {1, 0}, {0, 1}};
        // The three nodes of the lower triangle come first, then the three of the upper; the order
        // must match the element's node list, since NodeVolumes pairs them by index.
        for (int side : {-1, 1}) {
          for (int k = 0; k < 3; ++k) {
            const double h = (1 + side * z) / 2;
            at.n.push_back(l[k] * h);
            at.dn.push_back({dl[k][0] * h, dl[k][1] * h, l[k] * side / 2});
          }
        }
        rule.push_back(std::move(at));
      }
    }
  } else if (nodes == 4) {
    // The point is the centroid and the weight 1/6 the reference tetrahedron's volume, so each
    // node receives a quarter of the element.
    rule.push_back(
        {{0.25, 0.25, 0.25, 0.25}, {{-1, -1, -1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 1.0 / 6});
  } else {
    return std::nullopt;
  }
  return rule;
}

// ∫ Nₐ dV of an element over the points of its rule.
std::vector<double> NodeVolumes(const std::vector<ShapeAt>& rule, const Coordinates& x) {
  std::vector<double> volumes(x.size(), 0.0);
  for (const ShapeAt& at : rule) {
    double jac[3][3] = {};
    // jac[i][j] sums, over the nodes, the derivative along natural axis i times coordinate j.
    for (std::size_t a = 0; a < x.size(); ++a) {
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
          jac[i][j] += at.dn[a][static_cast<std::size_t>(i)] * x[a][static_cast<std::size_t>(j)];
      }
    }
    const double det = jac[0][0] * (jac[1][1] * jac[2][2] - jac[1][2] * jac[2][1]) -
                       jac[0][1] * (jac[1][0] * jac[2][2] - jac[1][2] * jac[2][0]) +
                       jac[0][2] * (jac[1][0] * jac[2][1] - jac[1][1] * jac[2][0]);
    // The absolute value keeps the mass positive for an element whose nodes run in the mirrored
    // order. For a 2 × 1 × 1 brick det is 1 × 0.5 × 0.5 = 0.25 at all eight points, so each node
    // gets 0.25 and the element 2.
    for (std::size_t a = 0; a < x.size(); ++a) volumes[a] += at.n[a] * std::abs(det) * at.weight;
  }
  return volumes;
}

}  // namespace

// The nodal masses are built once from the mesh, then each mode's displacements are weighed by
// them. totalMass is set before the first shape file is read, so `modes` can be partly replaced
// when this returns false.
bool ParticipationFromMesh(const std::string& meshInp, const std::string& deckInp,
                           const std::string& analysisDir, TQS_ModalParticipation& modes,
                           std::string& error) {
  const auto mesh = deck::ReadDeck(meshInp, error);
  if (!mesh) return false;
  // Only the sections, densities and boundaries are used from the deck; nodes, elements and sets
  // come from the mesh.
  const auto model = deck::ReadDeck(deckInp, error, {.includes = false, .nodes = false});
  if (!model) return false;

  // mₙ = Σₑ ρₑ ∫ Nₙ dV, over the elements of the solid sections' sets.
  std::unordered_map<long, const deck::Element*> elements;
  for (const deck::ElementBlock& block : mesh->elementBlocks) {
    // The prefix takes in variants such as C3D8I; wedges and tetrahedra must match exactly, and 0
    // marks a type Rule has no points for.
    const std::size_t count = block.type.starts_with("C3D8") ? 8
                              : block.type == "C3D6"         ? 6
                              : block.type == "C3D4"         ? 4
                                                             : 0;
    if (count == 0) {
      error = block.file + ":" + std::to_string(block.line) + ": " + block.type +
              " elements; the masses are integrated over first-order bricks, wedges and "
              "tetrahedra";
      return false;
    }
    for (const deck::Element& e : block.elements) {
      // Rule is chosen by the node count and dereferenced unchecked further down, so a count other
      // than 8, 6 or 4 must not get past here.
      if (e.nodes.size() != count) {
        error = block.file + ":" + std::to_string(e.line) + ": " + block.type + " element " +
                std::to_string(e.id) + " has " + std::to_string(e.nodes.size()) + " nodes, not " +
                std::to_string(count);
        return false;
      }
      // The pointers refer into the blocks of `mesh`, which stays unchanged until the function
      // returns.
      elements[e.id] = &e;
    }
  }
  // The sets in the order of their names (the last section of a set holds), so that every node's
  // mass is summed in one order whatever the deck's.
  deck::NoCaseMap<const deck::SolidSection*> sections;
  for (const deck::SolidSection& section : model->sections) {
    sections.insert_or_assign(section.elementSet, &section);
  }
  std::unordered_map<long, double> mass;
  for (const auto& [setName, section] : sections) {
    // The density is looked up before the set, so a section without one is an error even when the
    // mesh lacks its set.
    const auto rho = model->densities.find(section->material);
    if (rho == model->densities.end()) {
      error = deckInp + ":" + std::to_string(section->line) + ": material " + section->material +
              " of " + setName + " has no density";
      return false;
    }
    const auto set = mesh->elementSets.find(setName);
    if (set == mesh->elementSets.end()) continue;
    for (long id : set->second.members) {
      const auto element = elements.find(id);
      if (element == elements.end()) continue;
      const std::vector<long>& ids = element->second->nodes;
      Coordinates x;
      for (long n : ids) {
        const auto node = mesh->nodes.find(n);
        if (node == mesh->nodes.end()) {
          error = meshInp + ":" + std::to_string(element->second->line) + ": element " +
                  std::to_string(id) + " names node " + std::to_string(n) +
                  ", which the mesh does not define";
          return false;
        }
        x.push_back(node->second);
      }
      const std::vector<double> v = NodeVolumes(*Rule(x.size()), x);
      // Elements meeting at a node each add their share, so the entry grows to the node's whole
      // mass.
      for (std::size_t a = 0; a < x.size(); ++a) mass[ids[a]] += rho->second * v[a];
    }
  }

  std::array<double, 3> total{};
  for (int k = 0; k < 3; ++k) {
    std::set<long> fixed;
    for (const deck::Boundary& b : model->boundaries) {
      // Directions count from 1 in the deck and from 0 here: a boundary from 1 to 2 holds its
      // nodes in x and y and leaves z free.
      if (b.first <= k + 1 && k + 1 <= b.last) {
        if (const auto set = mesh->nodeSets.find(b.nodes); set != mesh->nodeSets.end()) {
          fixed.insert(set->second.members.begin(), set->second.members.end());
        }
      }
    }
    for (const auto& [n, m] : mass) {
      if (!fixed.count(n)) total[static_cast<std::size_t>(k)] += m;
    }
  }
  modes.totalMass = std::max({total[0], total[1], total[2]});

  for (TQS_ModeParticipation& m : modes.modes) {
    const std::string path = JoinPath(analysisDir, files::DisplacementFileName(m.mode));
    TQS_FileError why;
    const auto shape = TQS_ReadModeShape(path, &why);
    if (!shape) {
      error = path + ": " + why.message;
      return false;
    }
    std::array<double, 3> gamma{};
    for (const TQS_NodeDisplacement& d : *shape) {
      const auto node = mass.find(d.id);
      // Nodes that no section's element uses carry no mass and add nothing.
      if (node == mass.end()) continue;
      const double component[3] = {d.dx, d.dy, d.dz};
      for (std::size_t k = 0; k < 3; ++k) gamma[k] += component[k] * node->second;
    }
    m.gamma = gamma;
    // The square alone is the effective mass because the shapes are mass-normalised, their modal
    // mass being 1: a gamma of 0.5 gives 0.25.
    for (std::size_t k = 0; k < 3; ++k) m.effectiveMass[k] = gamma[k] * gamma[k];
  }
  return true;
}

}  // namespace tqs::layout
