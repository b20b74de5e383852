// The parts an analysis examined but had nothing to judge by: their verdict says "not failing"
// (or rests on planes through empty slots) without the mesh having said anything about them.
#pragma once

class TQS_DMA;
class TQS_PreRead;
class TQS_SMA;

namespace tqs {

// Stress analysis: every examined part that no node under it gave a stress in any mode.
void ReportUnjudgedParts(const TQS_SMA& sma, const TQS_PreRead& preRead);
// Transition analysis: every part with fewer than three board or three body vertices.
void ReportUnjudgedParts(TQS_DMA& dma, const TQS_PreRead& preRead);

}  // namespace tqs
