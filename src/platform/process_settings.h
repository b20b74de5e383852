// The process-wide settings a host sets before constructing anything, and the path provider
// ZNConfig that every stage asks for the paths of its files.
#pragma once

#include "tqsolver/host.h"

class ZNLibraryManagerConfig;

// Answers from a snapshot of the process settings taken when it is constructed.
class ZNConfig {
 public:
  explicit ZNConfig(ZNLibraryManagerConfig* manager);
  virtual ~ZNConfig();
  ZNConfig(const ZNConfig&) = delete;
  ZNConfig& operator=(const ZNConfig&) = delete;

  double GetSolverEpsilon() const;
  const char* GetFEADirPath() const;
  const char* GetBoundaryBoxFile(bool simplified) const;
  const char* GetSummaryLogFile() const;
  const char* GetFailedPartsFilePath() const;
  // Empty when the host named no parameters file.
  const char* GetParametersFilePath() const;
  const char* GetLogFilePath() const;
  // The threads the readers may use: the setting, with 0 resolved to the machine's cores, at most
  // 16.
  unsigned GetReaderThreads() const;
  ETQS_TiltPlane GetTiltPlane() const { return settings_.tiltPlane; }
  ETQS_StressMeasure GetStressMeasure() const { return settings_.stressMeasure; }
  ETQS_NodeOwner GetNodeOwner() const { return settings_.nodeOwner; }

 private:
  TQS_ProcessSettings settings_;
};
