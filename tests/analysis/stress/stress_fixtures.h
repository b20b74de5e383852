// Hand-built parts and per-mode stresses for the stress analysis tests.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "geometry/component.h"
#include "tqsolver/frequency.h"

namespace tqs_test {

// A part read from a bounding-box line, its COE grown by `com` as the reader does.
inline std::unique_ptr<TQS_Component> MakePart(std::string_view line, double com = 110) {
  auto part = std::make_unique<TQS_Component>();
  std::istringstream in{std::string(line)};
  in >> part.get();
  part->CalculateCOE(com);
  return part;
}

// Gives `part` the peak `stress` in mode `sfid` and the table the mode's peak `modePeak`, then
// normalises: the part's NormMaxAST becomes stress / modePeak.
inline void GivePeak(TQS_Component& part, TQS_Frequency& table, int sfid, double stress,
                     double modePeak) {
  part.AddStress(sfid, 1000 + sfid, stress);
  table.set_NOF(sfid, modePeak, 1);
  part.Normalize(&table);
}

}  // namespace tqs_test
