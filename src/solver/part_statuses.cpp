// The last calculation's part statuses, held for TQS_GetPartStatuses.
#include "solver/part_statuses.h"

#include <utility>

namespace {

TQS_PartStatuses& Stored() {
  static TQS_PartStatuses statuses;
  return statuses;
}

}  // namespace

namespace tqs {

void ClearPartStatuses() { Stored() = TQS_PartStatuses{}; }

void StorePartStatuses(TQS_PartStatuses statuses) {
  statuses.complete = true;
  Stored() = std::move(statuses);
}

}  // namespace tqs

TQS_PartStatuses TQS_GetPartStatuses() { return Stored(); }
