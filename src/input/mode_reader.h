// TQS_ModeReader: reads the per-mode result files (stresses and displacements) of every mode.
#pragma once

#include <string>

#include "tqsolver/types.h"

class TQS_Config;
class TQS_DMA;
class TQS_Frequency;
class TQS_SMA;
class ZNLogger;

class TQS_ModeReader {
 public:
  TQS_ModeReader(TQS_Frequency* freq, TQS_Config* config);
  ~TQS_ModeReader();
  TQS_ModeReader(const TQS_ModeReader&) = delete;
  TQS_ModeReader& operator=(const TQS_ModeReader&) = delete;

  void ReadStresses(TQS_SMA* sma);
  ETQS_RetVal ReadStressFile(int sfid, const char* path, TQS_SMA* sma);
  void ReadDisplacements(TQS_DMA* dma);
  ETQS_RetVal ReadDisplacementFile(int sfid, const char* path, TQS_DMA* dma);

 private:
  TQS_Config* mConfig;
  TQS_Frequency* mFrequency;
  ZNLogger* mLogger;
  // The analysis directory, taken once at construction; held whole, so a long path is never cut.
  std::string mFEADir;
};
