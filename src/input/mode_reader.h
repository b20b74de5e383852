// TQS_ModeReader: reads the per-mode result files (stresses and displacements) of every mode and
// hands their records to the analysis that asked, in mode order on the caller's thread however many
// threads read them.
#pragma once

#include <string>

#include "input/mode_records.h"
#include "tqsolver/types.h"

class TQS_Config;
class TQS_Frequency;
class ZNLogger;

class TQS_ModeReader {
 public:
  TQS_ModeReader(TQS_Frequency* freq, TQS_Config* config);
  ~TQS_ModeReader();
  TQS_ModeReader(const TQS_ModeReader&) = delete;
  TQS_ModeReader& operator=(const TQS_ModeReader&) = delete;

  // Every mode's file, in mode order. 0, or 4 when a file cannot be opened or read to its end
  // for any reason but that it is not there (which leaves its mode without data).
  ETQS_RetVal ReadStresses(tqs::StressRecordSink* sink);
  ETQS_RetVal ReadStressFile(int sfid, const char* path, tqs::StressRecordSink* sink);
  ETQS_RetVal ReadDisplacements(tqs::DisplacementRecordSink* sink);
  ETQS_RetVal ReadDisplacementFile(int sfid, const char* path, tqs::DisplacementRecordSink* sink);

 private:
  TQS_Config* mConfig;
  TQS_Frequency* mFrequency;
  ZNLogger* mLogger;
  // The analysis directory, taken once at construction; held whole, so a long path is never cut.
  std::string mFEADir;
  // Threads that read the mode files ahead, from the process settings.
  unsigned mThreads = 1;
};
