// What the transition analysis warns of after its run, part by part: the parts it could not
// judge, and those whose tilt planes are ill-conditioned.
#pragma once

#include <memory>
#include <vector>

#include "analysis/transition/part_transition.h"

class TQS_PreRead;

namespace tqs {

using TransitionParts = std::vector<std::unique_ptr<PartTransition>>;

// Every part with fewer than three board or three body vertices.
void ReportUnjudgedParts(const TransitionParts& parts, const TQS_PreRead& preRead);
// Every judged part whose board or body plane is nearly degenerate (shape below
// tqs::kIllConditionedShape), so that its tilts magnify uneven displacements.
void ReportIllConditionedPlanes(const TransitionParts& parts, const TQS_PreRead& preRead);

}  // namespace tqs
