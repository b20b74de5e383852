// Fuzzes the two bounding-box files: the input up to its first NUL byte is the bounding-box file,
// the rest the simplified file.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_directory.h"
#include "geometry/component.h"  // the collection owns components
#include "input/pre_read.h"
#include "text/analysis_files.h"
#include "tqsolver/analysis_config.h"
#include "tqsolver/frequency.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& directory = tqs_fuzz::FuzzDirectory::Get();
  const void* nul = std::memchr(data, 0, size);
  const std::size_t split =
      nul != nullptr ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - data)
                     : size;
  directory.Write(TQS_BBoxFileName, data, split);
  const std::size_t rest = split < size ? split + 1 : size;
  directory.Write(TQS_SimplifiedBBoxFileName, data + rest, size - rest);

  TQS_Config& config = tqs_fuzz::Parameters();
  TQS_Frequency freq;
  TQS_PreRead reader(&freq, &config);
  ZNS_Ordered components;
  static_cast<void>(reader.ReadBBoxData(components));
  static_cast<void>(reader.ReadSimplifiedBBoxData(components));
  components.clearAndDestroy();
  return 0;
}
