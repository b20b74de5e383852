// Test helper: a failed part's per-mode records as (mode number, severity) pairs, in list order.
#pragma once

#include <utility>
#include <vector>

#include "tqsolver/failed_part.h"

namespace tqs_test {

inline std::vector<std::pair<int, int>> Details(TQS_FailedPart& fp) {
  ZNS_List list;
  fp.GetDetails(list);
  std::vector<std::pair<int, int>> out;
  for (ZNS_Obj* o : list) {
    const auto* sf = static_cast<TQS_FailedPartSF*>(o);
    out.emplace_back(sf->GetSFID(), sf->GetSevirity());
  }
  return out;
}

}  // namespace tqs_test
