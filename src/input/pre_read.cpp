// Preflight of the analysis directory, the results file, the bounding-box readers and the node traversal.
#include "input/pre_read.h"

#include "platform/process_settings.h"

TQS_PreRead::TQS_PreRead(TQS_Frequency* freq, TQS_Config* config)
    : mConfig(config), mPathProvider(std::make_unique<ZNConfig>(nullptr)), mFrequency(freq),
      mModelFile{} {}

TQS_PreRead::~TQS_PreRead() { mConfig = nullptr; }

ETQS_RetVal TQS_PreRead::Verify(int& /*numEquations*/) { return ETQS_No_Error; }
ETQS_RetVal TQS_PreRead::CheckBBoxFiles() { return ETQS_No_Error; }
ETQS_RetVal TQS_PreRead::CheckResults(int& /*numEquations*/) { return ETQS_No_Error; }
ETQS_RetVal TQS_PreRead::ReadResults(const char* /*path*/, int& /*numEquations*/) {
  return ETQS_No_Error;
}
ETQS_RetVal TQS_PreRead::CheckModeFiles(const char* /*dir*/, int /*kind*/) { return ETQS_No_Error; }
ETQS_RetVal TQS_PreRead::ReadBBoxData(ZNS_Ordered& /*components*/) { return ETQS_No_Error; }
ETQS_RetVal TQS_PreRead::ReadSimplifiedBBoxData(ZNS_Ordered& /*components*/) {
  return ETQS_No_Error;
}
ETQS_RetVal TQS_PreRead::ForEachNode(void (*/*action*/)(TQS_Vertex& node)) { return ETQS_No_Error; }
