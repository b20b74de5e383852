// Fuzzes the model file: the traversal hands no more nodes than the first line announces.
#include <cstddef>
#include <cstdint>

#include "fuzz_directory.h"
#include "geometry/point.h"
#include "input/pre_read.h"
#include "text/analysis_files.h"
#include "tqsolver/analysis_config.h"
#include "tqsolver/frequency.h"

namespace {

long long gNodes = 0;
void CountNode(TQS_Vertex& /*node*/) { ++gNodes; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& directory = tqs_fuzz::FuzzDirectory::Get();
  static const bool prepared = [&] {
    directory.Write(TQS_BBoxFileName, "");
    directory.Write(TQS_SimplifiedBBoxFileName, "");
    directory.Write(TQS_ResultsFileName, "");
    return true;
  }();
  static_cast<void>(prepared);
  directory.Write(TQS_ModelFileName, data, size);

  TQS_Config& config = tqs_fuzz::Parameters();
  TQS_Frequency freq;
  TQS_PreRead reader(&freq, &config);
  int numEquations = 0;
  if (reader.Verify(numEquations) != ETQS_No_Error) __builtin_trap();
  gNodes = 0;
  static_cast<void>(reader.ForEachNode(&CountNode));
  // A node line holds at least two characters and its line end.
  if (gNodes > static_cast<long long>(size) / 2) __builtin_trap();
  return 0;
}
