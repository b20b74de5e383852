// Hand-built parts and per-mode stresses for the stress analysis tests.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "analysis/stress/part_stress.h"
#include "geometry/component.h"
#include "tqsolver/frequency.h"

namespace tqs_test {

// A part together with the stress analysis's record of it, so that a test reaches both at once.
struct StressedPart : TQS_Component, tqs::PartStress {
  StressedPart() : tqs::PartStress(static_cast<TQS_Component&>(*this)) {}
};

// A part read from a bounding-box line, its COE grown by `com` as the reader does.
inline std::unique_ptr<StressedPart> MakePart(std::string_view line, double com = 110) {
  auto part = std::make_unique<StressedPart>();
  std::istringstream in{std::string(line)};
  in >> static_cast<TQS_Component*>(part.get());
  part->CalculateCOE(com);
  return part;
}

// Gives `part` the peak `stress` in mode `sfid` and the table the mode's peak `modePeak`, then
// normalises: the part's NormMaxAST becomes stress / modePeak.
inline void GivePeak(tqs::PartStress& part, TQS_Frequency& table, int sfid, double stress,
                     double modePeak) {
  part.AddStress(sfid, 1000 + sfid, stress);
  table.set_NOF(sfid, modePeak, 1);
  part.Normalize(&table);
}

}  // namespace tqs_test
