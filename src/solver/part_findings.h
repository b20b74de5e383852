// Findings about single parts after an analysis run, on the part's bounding-box line: the parts
// an analysis examined but had nothing to judge by, whose verdict says "not failing" (or rests on
// planes through empty slots) without the mesh having said anything about them, and the parts
// whose tilt planes are ill-conditioned.
#pragma once

class TQS_DMA;
class TQS_PreRead;
class TQS_SMA;

namespace tqs {

// Stress analysis: every examined part that no node under it gave a stress in any mode.
void ReportUnjudgedParts(const TQS_SMA& sma, const TQS_PreRead& preRead);
// Transition analysis: every part with fewer than three board or three body vertices.
void ReportUnjudgedParts(TQS_DMA& dma, const TQS_PreRead& preRead);
// Transition analysis: every judged part whose board or body plane is nearly degenerate (shape
// below tqs::kIllConditionedShape), so that its tilts magnify uneven displacements.
void ReportIllConditionedPlanes(TQS_DMA& dma, const TQS_PreRead& preRead);

}  // namespace tqs
