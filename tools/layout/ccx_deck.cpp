// Writing the CalculiX deck of a board model.
#include "layout/ccx_deck.h"

#include <set>
#include <sstream>

#include "layout/text_fields.h"
#include "text/deck_keywords.h"
#include "text/model_groups.h"

namespace tqs::layout {

namespace {

// Builds the text of a CalculiX deck in one stream and returns it; no file is written here. The
// mesh include comes first because it brings in the groups that the boundary and section cards
// name. Materials follow, then the sections that assign them, and the frequency step closes the
// deck. Material and section names are computed separately from the same part fields, so both
// loops must test those fields alike.
void WriteMaterial(std::ostringstream& out, const std::string& name, const Material& m) {
  out << deck::MaterialLine(name) << "*ELASTIC\n"
      << m.modulus << ", " << m.poisson << '\n'
      << deck::kDensity << '\n'
      << m.density << '\n';
}

}  // namespace

std::string DeckText(const BoardDescription& board, const std::vector<ModelPart>& parts,
                     const std::string& origin) {
  std::ostringstream out;
  out << "** " << origin << "\n"
      << "** tqs solve meshes " << kGeometryFile << " with gmsh into " << kMeshFile
      << " (solid elements only) and runs ccx on this deck.\n";
  out << deck::HeadingLines(parts.size(), board.supports.size(), board.modes);
  out << deck::kInclude << ", " << deck::kInputOption << '=' << kMeshFile << '\n';
  out << deck::kBoundary << '\n';
  for (std::size_t i = 0; i < board.supports.size(); ++i) {
    const Support& s = board.supports[i];
    const std::string group = groups::SupportGroup(i);
    // A support that is not simple holds degrees of freedom 1 to 3, all three displacements.
    if (!s.simple) {
      out << group << ", 1, 3\n";
      continue;
    }
    // Held along the edge and out of plane: x for a side along x, y for one along y.
    out << (s.alongX ? group + ", 1, 1\n" + group + ", 3, 3\n" : group + ", 2, 3\n");
  }

  // A set, so a material shared by the board and several parts is defined once, in sorted order.
  std::set<std::string> used = {board.material};
  for (const ModelPart& p : parts) used.insert(p.material);
  for (const std::string& name : used)
    WriteMaterial(out, groups::MaterialName(name), board.materials.at(name));
  for (const ModelPart& p : parts) {
    // A scaled body needs its own material, since changing the shared one would alter other parts.
    // Only density changes: 2e-9 with a scale of 1.5 becomes 3e-9. The section loop repeats this
    // exact comparison to pick the name.
    if (p.bodyScale != 1.0) {
      Material body = board.materials.at(p.material);
      body.density *= p.bodyScale;
      WriteMaterial(out, groups::BodyMaterialName(p.refdes), body);
    }
    if (p.leadHeight > 0) {
      WriteMaterial(out, groups::LeadsMaterialName(p.refdes),
                    {p.leadModulus, kLeadPoisson, kLeadDensity});
    }
  }
  out << deck::SolidSectionLine(groups::kBoard, groups::MaterialName(board.material));
  for (const ModelPart& p : parts) {
    out << deck::SolidSectionLine(
        groups::PartGroup(p.refdes),
        p.bodyScale != 1.0 ? groups::BodyMaterialName(p.refdes) : groups::MaterialName(p.material));
    if (p.leadHeight > 0) {
      out << deck::SolidSectionLine(groups::LeadsGroup(p.refdes),
                                    groups::LeadsMaterialName(p.refdes));
    }
  }
  out << "*STEP\n*FREQUENCY\n" << board.modes << "\n*NODE FILE\nU\n*EL FILE\nS\n*END STEP\n";
  return out.str();
}

}  // namespace tqs::layout
