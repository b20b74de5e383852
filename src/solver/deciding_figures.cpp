// The last calculation's deciding figures, held for TQS_GetDecidingFigures.
#include "solver/deciding_figures.h"

#include <utility>

namespace {

TQS_DecidingFigures& Stored() {
  static TQS_DecidingFigures figures;
  return figures;
}

}  // namespace

namespace tqs {

void ClearDecidingFigures() { Stored() = TQS_DecidingFigures{}; }

void StoreDecidingFigures(TQS_DecidingFigures figures) {
  figures.complete = true;
  Stored() = std::move(figures);
}

}  // namespace tqs

TQS_DecidingFigures TQS_GetDecidingFigures() { return Stored(); }
