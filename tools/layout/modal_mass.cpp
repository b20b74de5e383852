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

#include "layout/text_fields.h"
#include "text/analysis_files.h"
#include "text/files.h"

namespace tqs::layout {

namespace {

// One card of an input deck: the keyword line's keyword and options, and its data lines' fields.
struct Card {
  std::string keyword;                        // upper case, with its '*'
  std::map<std::string, std::string> option;  // upper-case names and values
  std::vector<std::vector<std::string>> data;
};

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return out;
}

std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  while (at <= line.size()) {
    std::size_t end = line.find(',', at);
    if (end == std::string_view::npos) end = line.size();
    const std::string_view field = Trim(line.substr(at, end - at));
    if (!field.empty()) fields.emplace_back(field);
    at = end + 1;
  }
  return fields;
}

std::optional<std::vector<Card>> ReadCards(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<Card> cards;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with("**")) continue;
    if (line.starts_with("*")) {
      Card card;
      const std::vector<std::string> fields = Fields(line);
      card.keyword = Upper(fields.empty() ? line : fields[0]);
      for (std::size_t i = 1; i < fields.size(); ++i) {
        const std::size_t eq = fields[i].find('=');
        card.option[Upper(Trim(fields[i].substr(0, eq)))] =
            eq == std::string::npos ? "" : Upper(Trim(fields[i].substr(eq + 1)));
      }
      cards.push_back(std::move(card));
    } else if (!cards.empty() && !Trim(line).empty()) {
      // One line a record: the 8-node bricks read here fit on one.
      cards.back().data.push_back(Fields(line));
    }
  }
  return cards;
}

std::optional<double> Number(const std::string& field) { return ParseNumber(field); }

using Coordinates = std::vector<std::array<double, 3>>;

// One integration point: the shape functions' values and their derivatives in the element's
// natural coordinates, and the point's weight.
struct ShapeAt {
  std::vector<double> n;
  std::vector<std::array<double, 3>> dn;
  double weight = 0.0;
};

// The integration points of the first-order solids a board mesh holds, each rule exact for the
// element's shape functions times its Jacobian: 8-node bricks (2 × 2 × 2 Gauss points), 6-node
// wedges (three points on the triangle, two through), 4-node tetrahedra (one point).
std::optional<std::vector<ShapeAt>> Rule(std::size_t nodes) {
  std::vector<ShapeAt> rule;
  const double g = 1 / std::sqrt(3.0);
  if (nodes == 8) {
    static constexpr int kCorner[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                          {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    for (const auto& p : kCorner) {
      ShapeAt at{{}, {}, 1.0};
      for (const auto& c : kCorner) {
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
        ShapeAt at{{}, {}, 1.0 / 6};
        const double l[3] = {1 - t[0] - t[1], t[0], t[1]};
        const double dl[3][2] = {{-1, -1}, {1, 0}, {0, 1}};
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
    for (std::size_t a = 0; a < x.size(); ++a) {
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
          jac[i][j] += at.dn[a][static_cast<std::size_t>(i)] * x[a][static_cast<std::size_t>(j)];
      }
    }
    const double det = jac[0][0] * (jac[1][1] * jac[2][2] - jac[1][2] * jac[2][1]) -
                       jac[0][1] * (jac[1][0] * jac[2][2] - jac[1][2] * jac[2][0]) +
                       jac[0][2] * (jac[1][0] * jac[2][1] - jac[1][1] * jac[2][0]);
    for (std::size_t a = 0; a < x.size(); ++a) volumes[a] += at.n[a] * std::abs(det) * at.weight;
  }
  return volumes;
}

}  // namespace

bool ParticipationFromMesh(const std::string& meshInp, const std::string& deckInp,
                           const std::string& analysisDir, TQS_ModalParticipation& modes,
                           std::string& error) {
  const auto mesh = ReadCards(meshInp);
  const auto deck = ReadCards(deckInp);
  if (!mesh || !deck) {
    error = (mesh ? deckInp : meshInp) + ": cannot be read";
    return false;
  }
  // The densities of the solid sections' element sets.
  std::map<std::string, double> density;
  std::map<std::string, std::string> sectionMaterial;
  std::vector<std::pair<std::string, std::array<int, 2>>> boundaries;
  std::string material;
  for (const Card& c : *deck) {
    if (c.keyword == "*MATERIAL") material = c.option.count("NAME") ? c.option.at("NAME") : "";
    if (c.keyword == "*DENSITY" && !c.data.empty() && !c.data[0].empty()) {
      if (const auto rho = Number(c.data[0][0])) density[material] = *rho;
    }
    if (c.keyword == "*SOLID SECTION") {
      sectionMaterial[c.option.count("ELSET") ? c.option.at("ELSET") : ""] =
          c.option.count("MATERIAL") ? c.option.at("MATERIAL") : "";
    }
    if (c.keyword == "*BOUNDARY") {
      for (const auto& row : c.data) {
        if (row.size() < 2) continue;
        const auto first = Number(row[1]);
        const auto last = row.size() > 2 ? Number(row[2]) : first;
        if (first && last) {
          boundaries.push_back(
              {Upper(row[0]), {static_cast<int>(*first), static_cast<int>(*last)}});
        }
      }
    }
  }

  std::unordered_map<long, std::array<double, 3>> nodes;
  std::unordered_map<long, std::vector<long>> elements;
  std::map<std::string, std::vector<long>> elementSets;
  std::map<std::string, std::vector<long>> nodeSets;
  for (const Card& c : *mesh) {
    if (c.keyword == "*NODE") {
      for (const auto& row : c.data) {
        if (row.size() < 4) continue;
        const auto id = Number(row[0]), x = Number(row[1]), y = Number(row[2]), z = Number(row[3]);
        if (id && x && y && z) nodes[static_cast<long>(*id)] = {*x, *y, *z};
      }
    } else if (c.keyword == "*ELEMENT") {
      const std::string type = c.option.count("TYPE") ? c.option.at("TYPE") : "";
      const std::size_t count = type.starts_with("C3D8") ? 8
                                : type == "C3D6"         ? 6
                                : type == "C3D4"         ? 4
                                                         : 0;
      if (count == 0) {
        error = meshInp + ": " + type +
                " elements; the masses are integrated over first-order bricks, wedges and "
                "tetrahedra";
        return false;
      }
      for (const auto& row : c.data) {
        std::vector<long> ids;
        for (const std::string& f : row) {
          if (const auto v = Number(f)) ids.push_back(static_cast<long>(*v));
        }
        if (ids.size() != count + 1) {
          error = meshInp + ": a " + type + " element without its " + std::to_string(count) +
                  " nodes on its line";
          return false;
        }
        elements[ids[0]] = {ids.begin() + 1, ids.end()};
      }
    } else if (c.keyword == "*ELSET" || c.keyword == "*NSET") {
      const bool isElements = c.keyword == "*ELSET";
      const std::string name = c.option.count(isElements ? "ELSET" : "NSET")
                                   ? c.option.at(isElements ? "ELSET" : "NSET")
                                   : "";
      auto& members = (isElements ? elementSets : nodeSets)[name];
      for (const auto& row : c.data) {
        for (const std::string& f : row) {
          if (const auto v = Number(f)) members.push_back(static_cast<long>(*v));
        }
      }
    }
  }

  // mₙ = Σₑ ρₑ ∫ Nₙ dV.
  std::unordered_map<long, double> mass;
  for (const auto& [set, materialName] : sectionMaterial) {
    const auto rho = density.find(materialName);
    if (rho == density.end()) {
      error = deckInp + ": material " + materialName + " of " + set + " has no density";
      return false;
    }
    for (long e : elementSets[set]) {
      const auto element = elements.find(e);
      if (element == elements.end()) continue;
      Coordinates x;
      for (long n : element->second) x.push_back(nodes.at(n));
      const std::vector<double> v = NodeVolumes(*Rule(x.size()), x);
      for (std::size_t a = 0; a < x.size(); ++a) mass[element->second[a]] += rho->second * v[a];
    }
  }

  std::array<double, 3> total{};
  for (int k = 0; k < 3; ++k) {
    std::set<long> fixed;
    for (const auto& [set, dofs] : boundaries) {
      if (dofs[0] <= k + 1 && k + 1 <= dofs[1]) {
        for (long n : nodeSets[set]) fixed.insert(n);
      }
    }
    for (const auto& [n, m] : mass) {
      if (!fixed.count(n)) total[static_cast<std::size_t>(k)] += m;
    }
  }
  modes.totalMass = std::max({total[0], total[1], total[2]});

  for (TQS_ModeParticipation& m : modes.modes) {
    const std::string path = JoinPath(analysisDir, files::DisplacementFileName(m.mode));
    std::ifstream in(path, std::ios::binary);
    std::string header;
    if (!in || !std::getline(in, header)) {
      error = path + ": cannot be read";
      return false;
    }
    std::array<double, 3> gamma{};
    long id;
    double d[3];
    while (in >> id >> d[0] >> d[1] >> d[2]) {
      const auto node = mass.find(id);
      if (node == mass.end()) continue;
      for (std::size_t k = 0; k < 3; ++k) gamma[k] += d[k] * node->second;
    }
    m.gamma = gamma;
    for (std::size_t k = 0; k < 3; ++k) m.effectiveMass[k] = gamma[k] * gamma[k];
  }
  return true;
}

}  // namespace tqs::layout
