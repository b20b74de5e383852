// The part data logs "ZN_SMA_PartData.log" (stress) and "ZN_DMA_PartData.log" (transition): one
// block per examined part, in the order of the bounding-box file. Their one writer and their one
// reader: each analysis hands its findings to the writers below, and the tools read a log back
// through TQS_ReadPartDataLog (tqsolver/part_data_log.h), so that the format lives here only.
//
//   ================================================
//   FPartNum: <FPartNum>   VPartNum: <VPartNum>     Refdes: <designator>
//   CompHeight: <height>  Side: <1 or 2>
//   ==== COB/COE data:  ====
//   ...                                 the boxes, the corners and the analysis's own findings
//   mFP: <grade>
//
// The stress block ends with the grading flag ("mITHS: ") and a table of one row per mode in
// which a node of the part carried a stress; the transition block lists the six result vertices
// ("<slot>: [<node id>, (x, y, z)]  Status: <s>  Dist: <d>"), the two planes and the threat sum.
#pragma once

#include <array>
#include <span>

#include "tqsolver/part_data_log.h"

class TQS_Component;
class TQS_Plane_Vector;
class TQS_Vertex;

namespace tqs {
class TextBuffer;
}  // namespace tqs

namespace tqs::part_data_log {

// The writers append to a text buffer, which the analyses write out with one write per block.

// A stress block is written as its start, one row per mode that has a record, and its end.
// `sths` are the part's three threat sums.
void WriteStressBlockStart(TextBuffer& out, const TQS_Component& part,
                           const std::array<double, 3>& sths);

// One mode's row of the stress block's table.
struct StressModeRow {
  int mode = 0;
  int nodeId = 0;
  double stress = 0.0;
  double normalized = 0.0;
  // The mode's contributions to the three threat sums.
  std::array<double, 3> sthsContribution{};
};
void WriteStressModeRow(TextBuffer& out, const StressModeRow& row);

void WriteStressBlockEnd(TextBuffer& out);

// What a transition block tells of a part, besides the part's own model.
struct TransitionBlock {
  // The six result slots: their vertices (node id 0 where none was found), each one's status in
  // the part's boxes and its distance to the middle of the COB box.
  std::span<const TQS_Vertex, 6> vertices;
  std::span<const int, 6> statuses;
  std::span<const double, 6> distances;
  // The board plane (CBV) and the body plane (CTV); null when the part has none.
  const TQS_Plane_Vector* boardPlane = nullptr;
  const TQS_Plane_Vector* bodyPlane = nullptr;
  double athw = 0.0;
};
void WriteTransitionBlock(TextBuffer& out, const TQS_Component& part, const TransitionBlock& block);

}  // namespace tqs::part_data_log
