// Fuzzes the results file: whatever it holds, the mode count stays within the table.
#include <cstddef>
#include <cstdint>

#include "fuzz_directory.h"
#include "input/pre_read.h"
#include "text/analysis_files.h"
#include "tqsolver/analysis_config.h"
#include "tqsolver/frequency.h"

// Stores the input as the results file, reads it into a frequency table made for this input and
// checks the mode count held there.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& directory = tqs_fuzz::FuzzDirectory::Get();
  const std::string path = directory.Write(TQS_ResultsFileName, data, size);
  TQS_Config& config = tqs_fuzz::Parameters();
  TQS_Frequency freq;
  TQS_PreRead reader(&freq, &config);
  int numEquations = 0;
  static_cast<void>(reader.ReadResults(path.c_str(), numEquations));
  // The read's status is dropped, so this holds for refused input too; a count equal to
  // TQS_MaxModes already traps.
  if (freq.get_NumSF() < 0 || freq.get_NumSF() >= TQS_MaxModes) __builtin_trap();
  return 0;
}
