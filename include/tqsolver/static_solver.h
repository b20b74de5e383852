// TQStaticSolver: grades parts from a file of static stress figures.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "tqsolver/export.h"

class ZNLogger;

// One part record of the static check's input, reused for every part.
struct ComponentFailureData {
  int failure = 0;
  std::string refdes;
  double maxCompStress = 0.0;
};

// The static check's input in its directory: one record of static stress figures per part.
inline constexpr std::string_view TQS_StaticPartDataFileName = "TQ_PartData.log";
inline bool TQS_IsStaticPartDataFileName(std::string_view name) {
  return name == TQS_StaticPartDataFileName;
}

// Reads "<dir>TQ_PartData.log" and writes the parts whose yield ratio 7.0 / stress is below 1.25
// into "<dir>FailedParts.txt" (severity 3 below 1.0, else 2). The directory string carries its
// own trailing separator. Its destructor destroys the process logger: do not destroy one while a
// TQS_Solver2 is in use.
class TQS_API TQStaticSolver {
 public:
  TQStaticSolver();
  ~TQStaticSolver();
  TQStaticSolver(const TQStaticSolver&) = default;
  TQStaticSolver& operator=(const TQStaticSolver& other);

  void calculate(std::string directory);

 private:
  // True when a whole record was read.
  bool readComponentData(std::istream* in, ComponentFailureData* record);
  void writeFailurePart(std::ostream* out, ComponentFailureData* record);

  ZNLogger* mLogger;
};
