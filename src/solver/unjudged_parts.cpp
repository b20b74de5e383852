// Reports, after an analysis run, the parts that could not be judged, on their bounding-box line.
#include "solver/unjudged_parts.h"

#include <string>

#include "analysis/stress/sma.h"
#include "analysis/transition/dma.h"
#include "geometry/component.h"
#include "input/pre_read.h"
#include "platform/diagnostics.h"
#include "platform/process_settings.h"

namespace tqs {
namespace {

void Report(const TQS_PreRead& preRead, const TQS_Component& part, const std::string& why) {
  const ZNConfig provider(nullptr);
  const std::string verdict =
      part.GetFP() == 0 ? "it is reported as not failing"
                        : "its severity " + std::to_string(part.GetFP()) +
                              " rests on planes through empty slots at the origin and means "
                              "nothing";
  ReportWarning(provider.GetBoundaryBoxFile(false), preRead.PartLine(&part),
                std::string(part.GetRefdes()) + " cannot be judged: " + why + "; " + verdict);
}

}  // namespace

void ReportUnjudgedParts(const TQS_SMA& sma, const TQS_PreRead& preRead) {
  for (const auto& state : sma.Parts()) {
    bool stressed = false;
    for (int s = 0; s <= state->GetLastSFID() && !stressed; ++s) {
      stressed = state->GetSFStress(s).MaxAST != 0;
    }
    if (stressed) continue;
    Report(preRead, state->Part(),
           "no mesh node off the board within its grown outline carries a stress in any mode");
  }
}

void ReportUnjudgedParts(TQS_DMA& dma, const TQS_PreRead& preRead) {
  for (const auto& part : dma.Parts()) {
    // An empty slot holds node id 0; slots 0-2 span the board plane, 3-5 the part's.
    int board = 0;
    int body = 0;
    for (int i = 0; i < 3; ++i) {
      if (part->GetVert(i).GetID() != 0) ++board;
      if (part->GetVert(i + 3).GetID() != 0) ++body;
    }
    if (board == 3 && body == 3) continue;
    Report(preRead, part->Part(),
           "the transition analysis found " + std::to_string(board) + " board and " +
               std::to_string(body) +
               " body vertices of the three it needs for each plane (board vertices are nodes "
               "of the board face, those under the outline first; body vertices are nodes of "
               "the part's body off the board)");
  }
}

}  // namespace tqs
