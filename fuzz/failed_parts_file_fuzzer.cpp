// Fuzzes the failed-parts file as a solver reads it when it is constructed: every record it makes
// holds a designator within its bound and can be written out again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>

#include "fuzz_directory.h"
#include "text/analysis_files.h"
#include "tqsolver/failed_part.h"
#include "tqsolver/solver.h"
#include "tqsolver/solver_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& directory = tqs_fuzz::FuzzDirectory::Get();
  directory.Write(TQS_FailedPartsFileName, data, size);
  static TQSSolverConfig settings;
  ZNS_List parts;
  {
    TQS_Solver2 solver(1.6, &settings);
    solver.GetParts(parts);
  }
  std::ostringstream text;
  for (ZNS_Obj* o : parts) {
    auto* part = static_cast<TQS_FailedPart*>(o);
    char refdes[52] = {};
    part->GetRefdes(refdes);
    if (std::strlen(refdes) > 50) __builtin_trap();
    text << *part << '\n';
  }
  parts.clearAndDestroy();
  return 0;
}
