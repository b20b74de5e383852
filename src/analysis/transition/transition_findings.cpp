// Warns, after a transition run, of the parts it could not judge and of the ill-conditioned
// tilt planes, on the parts' bounding-box lines.
#include "analysis/transition/transition_findings.h"

#include <string>

#include "analysis/common/part_report.h"
#include "geometry/component.h"
#include "geometry/plane_fit.h"
#include "text/diagnostics.h"

namespace tqs {
namespace {

// A fitted plane through fewer nodes than this hangs on the few the mesh happens to put there:
// three span a plane, and six leave three to average out the local bending between them.
constexpr std::size_t kFewFitNodes = 6;

// An ID of 0 marks an empty vertex slot. ReportIllConditionedPlanes skips a part with even one
// such slot, since PlaneName would otherwise print node 0 as a corner of a plane.
bool HasAllVertices(const PartTransition& part) {
  for (int i = 0; i < 6; ++i) {
    if (part.GetVert(i).GetID() == 0) return false;
  }
  return true;
}

// "board plane (phase 1, nodes 12, 15, 19)" or "body plane fit (phase 2, 312 nodes)".
std::string PlaneName(const PartTransition& part, bool board,
                      const PartTransition::PlaneShape& shape) {
  std::string name = board ? "board plane" : "body plane";
  // A fitted plane is told by its node count, since it rests on more nodes than a line could list;
  // a three-node plane is told by the IDs themselves, so that they can be found in the mesh.
  if (shape.fitted) {
    return name + " fit (phase " + (board ? "1" : "2") + ", " + std::to_string(shape.nodes) +
           (board ? " board nodes)" : " body nodes)");
  }
  // Slots 0 to 2 hold the board vertices and 3 to 5 the body vertices, so the body plane names
  // slots 3, 4 and 5.
  const int first = board ? 0 : 3;
  return name + " (phase " + (board ? "1" : "2") + ", nodes " +
         std::to_string(part.GetVert(first).GetID()) + ", " +
         std::to_string(part.GetVert(first + 1).GetID()) + ", " +
         std::to_string(part.GetVert(first + 2).GetID()) + ")";
}

}  // namespace

void ReportUnjudgedParts(const TransitionParts& parts, const TQS_PreRead& preRead) {
  for (const auto& part : parts) {
    const int board = part->BoardVertices();
    const int body = part->BodyVertices();
    // Both planes need their full three: a part with 3 board and 2 body vertices is still
    // reported.
    if (board == 3 && body == 3) continue;
    ReportUnjudgedPart(
        preRead, part->Part(),
        "the transition analysis found " + std::to_string(board) + " board and " +
            std::to_string(body) +
            " body vertices of the three it needs for each plane (board vertices are nodes "
            "of the board face, those under the outline first; body vertices are nodes of "
            "the part's body off the board)");
  }
}

// The two planes of a part are checked independently, and each can draw two messages: one on its
// fit and one on its shape.
void ReportIllConditionedPlanes(const TransitionParts& parts, const TQS_PreRead& preRead) {
  for (const auto& part : parts) {
    if (!HasAllVertices(*part)) continue;
    for (const bool board : {true, false}) {
      const PartTransition::PlaneShape shape = part->ShapeOf(board);
      // A fit was asked for but not made. This branch needs an unfitted plane and the next a
      // fitted one, so a plane gets at most one of the two messages.
      if (part->FitsPlanes() && !shape.fitted) {
        ReportPart(
            preRead, part->Part(),
            std::string(part->Part().GetRefdes()) + "'s " + (board ? "board" : "body") +
                " plane cannot be fitted: " +
                (board ? "the closed footprint holds " : "the body's outer face holds ") +
                std::to_string(shape.nodes) +
                " nodes, and a fit needs three that do not lie on one line; the plane keeps its "
                "three nodes");
      } else if (shape.fitted && shape.nodes < kFewFitNodes) {
        // With the limit at 6, a fit through 5 nodes is reported and one through 6 is not.
        ReportPart(preRead, part->Part(),
                   std::string(part->Part().GetRefdes()) + "'s " + PlaneName(*part, board, shape) +
                       " rests on fewer than " + std::to_string(kFewFitNodes) +
                       " nodes, so its tilt is the mesh's as much as the part's and may change "
                       "when the mesh does; a mesh finer under the part gives the plane more");
      }
      // The shape is a ratio that falls as the nodes close in on a line: a triangle with longest
      // side 20 and smallest altitude 1 has 0.05. A shape equal to the limit passes. This is a
      // separate test, not a further else, so a plane already reported for its fit is still
      // checked here.
      if (shape.shape >= kIllConditionedShape) continue;
      std::string message = std::string(part->Part().GetRefdes()) + "'s " +
                            PlaneName(*part, board, shape) + " is ill-conditioned: ";
      if (shape.fitted) {
        message += "its nodes spread " + NumberText(shape.shape) +
                   " as far across their main line as along it";
      } else {
        message += "the smallest altitude of their triangle is " + NumberText(shape.shape) +
                   " of its longest side " + NumberText(shape.longestSide);
      }
      message += " (below " + NumberText(kIllConditionedShape) +
                 "), so the part's tilts magnify any uneven displacement of those nodes and its "
                 "verdict cannot be trusted";
      // The 'fit' setting is suggested only where it is off; where it is on and failed, the advice
      // would be of no use, so the message names the fallback instead.
      if (!shape.fitted) {
        message += part->FitsPlanes()
                       ? "; its nodes could not be fitted, so the plane keeps its three nodes"
                       : "; the tilt-plane setting 'fit' (tqs run --tilt-plane fit) spans each "
                         "plane by the least-squares plane through all the nodes of the part's "
                         "closed footprint and of its body's outer face";
      }
      ReportPart(preRead, part->Part(), message);
    }
  }
}

}  // namespace tqs
