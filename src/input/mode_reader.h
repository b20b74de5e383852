// TQS_ModeReader: reads the per-mode result files (stresses and displacements) of every mode and
// hands their records to the analysis that asked, in mode order on the caller's thread however many
// threads read them.
#pragma once

#include <memory>
#include <string>

#include "input/mode_records.h"
#include "tqsolver/types.h"

class TQS_Config;
class TQS_Frequency;
class ZNLogger;
class TQS_ModeReader;

namespace tqs {

class NodeSelection;

template <typename T>
class OrderedWork;
struct StressFile;
struct DisplacementFile;

// The files of one kind of every mode being read ahead while an analysis still chooses its nodes
// (TQS_ModeReader::ReadStressesAhead, ReadDisplacementsAhead); destroyed unread, it stops the
// reading once the files in hand are done.
template <typename File>
class ModeFilesAhead {
 public:
  ModeFilesAhead(int modes, std::unique_ptr<OrderedWork<File>> files);
  ~ModeFilesAhead();
  ModeFilesAhead(const ModeFilesAhead&) = delete;
  ModeFilesAhead& operator=(const ModeFilesAhead&) = delete;

 private:
  friend class ::TQS_ModeReader;
  int modes_;
  std::unique_ptr<OrderedWork<File>> files_;
};
using StressesAhead = ModeFilesAhead<StressFile>;
using DisplacementsAhead = ModeFilesAhead<DisplacementFile>;

}  // namespace tqs

class TQS_ModeReader {
 public:
  TQS_ModeReader(TQS_Frequency* freq, TQS_Config* config);
  ~TQS_ModeReader();
  TQS_ModeReader(const TQS_ModeReader&) = delete;
  TQS_ModeReader& operator=(const TQS_ModeReader&) = delete;

  // Starts reading the stress files on the reader threads while the traversal still assigns the
  // nodes, keeping the lines of the nodes `selection` may keep (which must outlive the reading,
  // and end before it is destroyed); null with one thread, where nothing runs ahead.
  std::unique_ptr<tqs::StressesAhead> ReadStressesAhead(const tqs::NodeSelection& selection);
  // Every mode's file, in mode order, from the files read ahead when `ahead` is given (the
  // sink's UsedNodes then name the lines that go on, a part of those read). 0, or 4 when a file
  // cannot be opened or read to its end for any reason but that it is not there (which leaves
  // its mode without data).
  ETQS_RetVal ReadStresses(tqs::StressRecordSink* sink,
                           std::unique_ptr<tqs::StressesAhead> ahead = nullptr);
  ETQS_RetVal ReadStressFile(int sfid, const char* path, tqs::StressRecordSink* sink);
  // Starts reading the displacement files on the reader threads while the traversal still
  // chooses the nodes, keeping the lines of the nodes `selection` may keep (which must outlive
  // the reading, and end before it is destroyed); null with one thread, where nothing runs ahead.
  std::unique_ptr<tqs::DisplacementsAhead> ReadDisplacementsAhead(
      const tqs::NodeSelection& selection);
  // Every mode's displacements to the sink, from the files read ahead when `ahead` is given
  // (the sink's UsedNodes then name the lines that go on, a part of those read).
  ETQS_RetVal ReadDisplacements(tqs::DisplacementRecordSink* sink,
                                std::unique_ptr<tqs::DisplacementsAhead> ahead = nullptr);
  ETQS_RetVal ReadDisplacementFile(int sfid, const char* path, tqs::DisplacementRecordSink* sink);

 private:
  std::string StressPath(int sfid) const;
  std::string DisplacementPath(int sfid) const;

  TQS_Config* mConfig;
  TQS_Frequency* mFrequency;
  ZNLogger* mLogger;
  // The analysis directory, taken once at construction; held whole, so a long path is never cut.
  std::string mFEADir;
  // Threads that read the mode files ahead, from the process settings.
  unsigned mThreads = 1;
};
