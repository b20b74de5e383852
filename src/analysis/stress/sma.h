// TQS_SMA: the stress analysis, which fails parts whose nodes carry a mode's highest stresses.
#pragma once

#include <iosfwd>

#include "platform/files.h"
#include "tqsolver/collections.h"
#include "tqsolver/types.h"

class TQS_Component;
class TQS_Config;
class TQS_Frequency;
class TQS_ModeReader;
class TQS_Vertex;

class TQS_SMA {
 public:
  TQS_SMA(TQS_Frequency* freq, TQS_Config* config, TQS_ModeReader* reader);
  virtual ~TQS_SMA();
  TQS_SMA(const TQS_SMA&) = delete;
  TQS_SMA& operator=(const TQS_SMA&) = delete;

  // Keeps the parts at least CHL tall.
  void Prepare(ZNS_Ordered& components);
  // Assigns a mesh node to the first examined part under which it lies.
  void ActOnNode(TQS_Vertex& node);
  ETQS_RetVal Run(ZNS_List& failedParts);
  TQS_Component* FindComponent(int nodeId) const;
  void NormalizeAll();
  void GetPartDataLogName(char* out) const;
  void PrintParameters(std::ostream& out) const;
  std::size_t NumberOfExaminedParts() const { return mPEAComponents.entries(); }

 private:
  TQS_Config* mConfig;
  ZNS_Ordered mPEAComponents;
  TQS_ModeReader* mModeReader;
  TQS_Frequency* mFrequency;
  ZNS_Dictionary mVertComp;
  ZNS_Set mKeys;
  tqs::AtomicOutputFile mPartLog;
};
