// TQS_ModeReader: the per-mode stress and displacement files.
#include "input/mode_reader.h"

#include "platform/logger.h"

TQS_ModeReader::TQS_ModeReader(TQS_Frequency* freq, TQS_Config* config)
    : mConfig(config), mFrequency(freq), mLogger(ZNLogger::Init(nullptr)), mFEADir{} {}

TQS_ModeReader::~TQS_ModeReader() = default;

void TQS_ModeReader::ReadStresses(TQS_SMA* /*sma*/) {}
ETQS_RetVal TQS_ModeReader::ReadStressFile(int /*sfid*/, const char* /*path*/, TQS_SMA* /*sma*/) {
  return ETQS_No_Error;
}
void TQS_ModeReader::ReadDisplacements(TQS_DMA* /*dma*/) {}
ETQS_RetVal TQS_ModeReader::ReadDisplacementFile(int /*sfid*/, const char* /*path*/,
                                                 TQS_DMA* /*dma*/) {
  return ETQS_No_Error;
}
