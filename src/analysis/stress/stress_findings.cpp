// The warnings of the peak measure where the mesh, not the board, may have decided a part: its
// deciding node in a neighbour's body (the box rule lends a neighbour's nodes), or on the first
// element layer above its bonded interface, where the stress of the model is singular, while its
// share lies close to a band.
#include <cmath>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "analysis/common/deciding_figure.h"
#include "analysis/common/part_report.h"
#include "analysis/stress/sma.h"
#include "geometry/component.h"
#include "geometry/tolerance.h"
#include "text/diagnostics.h"
#include "tqsolver/analysis_config.h"

namespace {

// A node is on the first element layer when it lies no higher than twice the part's lowest node
// level: the level itself (the top of the first layer of linear elements) and, for second-order
// elements, whose first level is their mid-side nodes, the layer's corner nodes above it.
constexpr double kFirstLayerReach = 2.0;

std::string Share(double value) { return tqs::NumberText(value); }

}  // namespace

void TQS_SMA::ReportMeshFindings(const TQS_PreRead& preRead) const {
  // Each part's lowest node level above its board face.
  std::unordered_map<const tqs::PartStress*, double> lowest;
  for (const auto& [id, height] : mHeightOf) {
    const tqs::PartStress* part = FindPart(id);
    if (part == nullptr) continue;
    const auto [it, first] = lowest.emplace(part, height);
    if (!first && height < it->second) it->second = height;
  }
  const std::vector<double> bands = {mConfig->get_STHT(0), mConfig->get_STHT(1),
                                     mConfig->get_STHT(2)};
  for (const auto& state : mParts) {
    const TQS_Component& part = state->Part();
    if (part.GetITHS() != 1 && part.GetITHS() != 0) continue;
    TQS_PartFigures figures;
    for (int s = 1; s <= state->GetLastSFID(); ++s) {
      const TQS_SFStress& mode = state->GetSFStress(s);
      if (mode.MaxAST != 0)
        figures.modes.push_back(tqs::PlaceFigure(s, mode.NormMaxAST, mode.NodeID, bands));
    }
    tqs::ChooseFigures(figures);
    if (figures.deciding < 0) continue;
    const std::string refdes = part.GetRefdes();

    const TQS_ModeFigure& deciding = figures.modes[static_cast<std::size_t>(figures.deciding)];
    if (const auto other = mInsideOther.find(deciding.node); other != mInsideOther.end()) {
      tqs::ReportPart(
          preRead, part,
          refdes + "'s deciding stress (mode " + std::to_string(deciding.sfid) + ", " +
              Share(deciding.figure) + " of the mode's peak) is at node " +
              std::to_string(deciding.node) + ", which lies in the body of " +
              mComponents[other->second]->GetRefdes() +
              " (its outline, up to its height): the box rule gives a part every node of its "
              "grown box, a neighbour's too, so the verdict may be the neighbour's; "
              "--node-owner mesh judges each part on its own body nodes");
    }

    // The figure closest to a band among those a first-layer node carries.
    const auto low = lowest.find(state.get());
    if (low == lowest.end()) continue;
    const double reach = low->second * kFirstLayerReach + tqs::Tolerance();
    const TQS_ModeFigure* flagged = nullptr;
    for (const TQS_ModeFigure& m : figures.modes) {
      if (std::fabs(m.distance) > TQS_kCloseToBand) continue;
      const auto height = mHeightOf.find(m.node);
      if (height == mHeightOf.end() || height->second > reach) continue;
      if (flagged == nullptr || std::fabs(m.distance) < std::fabs(flagged->distance)) flagged = &m;
    }
    if (flagged == nullptr) continue;
    tqs::ReportPart(
        preRead, part,
        refdes + "'s stress in mode " + std::to_string(flagged->sfid) + " (" +
            Share(flagged->figure) + " of the mode's peak, within " +
            tqs::NumberText(TQS_kCloseToBand * 100) + " % of the band limit " +
            Share(flagged->limit) + ") is at node " + std::to_string(flagged->node) +
            ", at height " + tqs::NumberText(mHeightOf.at(flagged->node)) +
            " above the board face, on the first element layer of its bonded interface, where "
            "the model's stress is singular and grows as the mesh is refined there: a finer mesh "
            "may move the part across the band; --stress-measure footprint-mean takes the "
            "footprint's mean stress instead, and tqs converge shows whether the verdict moves");
  }
}
