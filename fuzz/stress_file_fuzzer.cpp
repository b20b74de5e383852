// Fuzzes a stress file read against two examined parts with assigned nodes.
#include <cstddef>
#include <cstdint>

#include "analysis/stress/sma.h"
#include "fuzz_directory.h"
#include "geometry/point.h"
#include "input/mode_reader.h"
#include "input/pre_read.h"
#include "platform/process_settings.h"
#include "text/analysis_files.h"
#include "tqsolver/analysis_config.h"
#include "tqsolver/frequency.h"

// Reads two fixed parts, prepares a TQS_SMA with them, hands it eight nodes and then reads the
// input as one mode's stress file. There is no check of the outcome.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& directory = tqs_fuzz::FuzzDirectory::Get();
  // The part lines are the same for every input, so one write per process is enough.
  static const bool prepared = [&] {
    directory.Write(TQS_BBoxFileName,
                    "U1 F V 1 Top 2 (0,0,0) (10,0,0) (10,10,0) (0,10,0)\n"
                    "U2 F V 0 Bottom 2 (0,0,0) (10,0,0) (10,10,0) (0,10,0)\n");
    return true;
  }();
  static_cast<void>(prepared);
  const auto [sfid, path] = directory.WriteModeFile(tqs::files::StressFileName(1), data, size);

  TQS_Config& config = tqs_fuzz::Parameters();
  TQS_Frequency freq;
  TQS_PreRead preRead(&freq, &config);
  TQS_ModeReader reader(&freq, &config);
  ZNS_Ordered components;
  const ZNConfig paths(nullptr);
  TQS_SMA sma({components, freq, config, reader, paths});
  static_cast<void>(preRead.ReadBBoxData(components));
  sma.Prepare(components);
  // Nodes run from (1,1) to (8,8), inside both 10 by 10 outlines; odd ids get z -4.0, even ids
  // 2.0.
  for (int id = 1; id <= 8; ++id) {
    TQS_Vertex node(id, id, id, id % 2 == 0 ? 2.0 : -4.0);
    sma.TakeNode(node);
  }
  static_cast<void>(reader.ReadStressFile(sfid, path.c_str(), &sma));
  // The collection does not delete its parts itself, so without this every input would leak them.
  components.clearAndDestroy();
  return 0;
}
