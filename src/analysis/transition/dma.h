// TQS_DMA: the transition analysis, which fails parts that tilt against the board.
#pragma once

#include <iosfwd>
#include <string>

#include "tqsolver/collections.h"
#include "tqsolver/types.h"

class TQS_Component;
class TQS_Config;
class TQS_Frequency;
class TQS_ModeReader;
class TQS_Vertex;

class TQS_DMA {
 public:
  TQS_DMA(ZNS_Ordered* components, TQS_Frequency* freq, TQS_Config* config,
          TQS_ModeReader* reader);
  virtual ~TQS_DMA();
  TQS_DMA(const TQS_DMA&) = delete;
  TQS_DMA& operator=(const TQS_DMA&) = delete;

  // The object that receives the mesh nodes; one per process.
  static TQS_DMA* instance;

  static void ActOnNode(TQS_Vertex& node);
  void DoActOnNode(const TQS_Vertex& node, TQS_Vertex& recheck);
  int CheckBoardNode(TQS_Component* c, const TQS_Vertex& node, TQS_Vertex& recheck);
  int CheckComponentNode(TQS_Component* c, const TQS_Vertex& node);
  void Init();
  void PrintParameters(std::ostream& out) const;
  ETQS_RetVal Run(ZNS_List& failedParts);
  TQS_Component* FindComponent(const TQS_Vertex* v) const;
  double GetScaleFactor(int sfid) const;
  // The log paths into `out`, which holds 1024 characters; a longer path is cut.
  void GetPartDataLogName(char* out) const;
  // The designator is made safe for a file name: it can never lead outside the analysis directory.
  void GetTransLogName(char* out, TQS_Component* c) const;
  // The same two paths whole; the run writes through these, so a long directory is never cut.
  std::string PartDataLogPath() const;
  std::string TransLogPath(const TQS_Component* c) const;

 private:
  TQS_Config* mConfig;
  TQS_ModeReader* mModeReader;
  // The analysis directory, taken once at construction and held whole.
  std::string mFEADir;
  TQS_Frequency* mFrequency;
  ZNS_Ordered* mComponents;
  ZNS_Dictionary mVertComp;
  ZNS_Set mKeys;
};
