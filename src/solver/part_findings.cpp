// Reports, after an analysis run, the parts that could not be judged and the ill-conditioned
// tilt planes, on the parts' bounding-box lines.
#include "solver/part_findings.h"

#include <string>

#include "analysis/stress/sma.h"
#include "analysis/transition/dma.h"
#include "geometry/component.h"
#include "geometry/plane_fit.h"
#include "input/pre_read.h"
#include "platform/process_settings.h"
#include "text/diagnostics.h"

namespace tqs {
namespace {

// Turns the state an analysis leaves behind into warnings, each placed on the part's line in the
// bounding-box file. The two ReportUnjudgedParts functions pick out parts with no stress or too
// few vertices, and ReportUnjudged adds what the recorded severity is worth.
// ReportIllConditionedPlanes looks at the board and body planes of parts whose vertex slots are
// filled. The severities must be settled before these functions run, because the wording depends
// on them.
void Report(const TQS_PreRead& preRead, const TQS_Component& part, std::string message) {
  const ZNConfig provider(nullptr);
  ReportWarning(provider.GetBoundaryBoxFile(false), preRead.PartLine(&part), std::move(message));
}

// The closing clause follows the part's severity: 0 reads as not failing, while a severity of 2 is
// quoted as "its severity 2" and declared meaningless.
void ReportUnjudged(const TQS_PreRead& preRead, const TQS_Component& part, const std::string& why) {
  const std::string verdict =
      part.GetFP() == 0 ? "it is reported as not failing"
                        : "its severity " + std::to_string(part.GetFP()) +
                              " rests on planes through empty slots at the origin and means "
                              "nothing";
  Report(preRead, part,
         std::string(part.GetRefdes()) + " cannot be judged: " + why + "; " + verdict);
}

// Slots 0 to 2 span the board plane and 3 to 5 the body plane, as PlaneName reads them. A node ID
// of 0 marks an empty slot.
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
  if (shape.fitted) {
    return name + " fit (phase " + (board ? "1" : "2") + ", " + std::to_string(shape.nodes) +
           (board ? " board nodes)" : " body nodes)");
  }
  const int first = board ? 0 : 3;
  return name + " (phase " + (board ? "1" : "2") + ", nodes " +
         std::to_string(part.GetVert(first).GetID()) + ", " +
         std::to_string(part.GetVert(first + 1).GetID()) + ", " +
         std::to_string(part.GetVert(first + 2).GetID()) + ")";
}

}  // namespace

void ReportUnjudgedParts(const TQS_SMA& sma, const TQS_PreRead& preRead) {
  for (const auto& state : sma.Parts()) {
    if (state->Stressed()) continue;
    ReportUnjudged(
        preRead, state->Part(),
        "no mesh node off the board within its grown outline carries a stress in any mode");
  }
}

void ReportUnjudgedParts(TQS_DMA& dma, const TQS_PreRead& preRead) {
  for (const auto& part : dma.Parts()) {
    const int board = part->BoardVertices();
    const int body = part->BodyVertices();
    // Both planes need their full three vertices: a part with 3 board and 2 body vertices is still
    // reported, with both counts.
    if (board == 3 && body == 3) continue;
    ReportUnjudged(
        preRead, part->Part(),
        "the transition analysis found " + std::to_string(board) + " board and " +
            std::to_string(body) +
            " body vertices of the three it needs for each plane (board vertices are nodes "
            "of the board face, those under the outline first; body vertices are nodes of "
            "the part's body off the board)");
  }
}

void ReportIllConditionedPlanes(TQS_DMA& dma, const TQS_PreRead& preRead) {
  for (const auto& part : dma.Parts()) {
    // With a slot empty, a plane does not rest on three mesh nodes, so its shape would say nothing
    // about the mesh.
    if (!HasAllVertices(*part)) continue;
    for (const bool board : {true, false}) {
      const PartTransition::PlaneShape shape = part->ShapeOf(board);
      // A fit was asked for but this plane has none. The plane still goes on to the shape check
      // below, so it can draw two warnings.
      if (part->FitsPlanes() && !shape.fitted) {
        Report(preRead, part->Part(),
               std::string(part->Part().GetRefdes()) + "'s " + (board ? "board" : "body") +
                   " plane cannot be fitted: the selection considered " +
                   std::to_string(shape.nodes) +
                   " nodes for it, and a fit needs three that do not lie on one line; the plane "
                   "keeps its three nodes");
      }
      // A shape equal to the limit passes; only smaller ones are reported.
      if (shape.shape >= kIllConditionedShape) continue;
      std::string message = std::string(part->Part().GetRefdes()) + "'s " +
                            PlaneName(*part, board, shape) + " is ill-conditioned: ";
      // The shape is a ratio with two meanings. For a fitted plane it is the spread of the nodes
      // across their main line over that along it: 1 across and 10 along give 0.1. For three nodes
      // it is the smallest altitude over the longest side: a triangle with sides 3, 4 and 5 has an
      // altitude of 2.4 and gives 0.48.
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
      // The advice to turn on fitting is given only where it is off; where it is on, the message
      // explains that the plane fell back to its three nodes.
      if (!shape.fitted) {
        message += part->FitsPlanes()
                       ? "; its nodes could not be fitted, so the plane keeps its three nodes"
                       : "; the tilt-plane setting 'fit' (tqs run --tilt-plane fit) spans each "
                         "plane by the least-squares plane through all the nodes the selection "
                         "considered";
      }
      Report(preRead, part->Part(), message);
    }
  }
}

}  // namespace tqs
