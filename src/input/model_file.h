// ModelFile: the mesh nodes of the model file, one at a time, by the file's rules.
#pragma once

#include <string>

#include "platform/line_reader.h"

class TQS_Vertex;

namespace tqs {

// Line 1 begins with the number of nodes N and line 2 is a header; the next N lines are node
// lines, an empty one counting as one, each an id and a point. Lines after them are not read. A
// file that ends early has no more nodes. The run reports what it finds wrong on the diagnostics
// channel; a reader that only looks at the nodes (the board map) asks for silence.
class ModelFile {
 public:
  enum class Findings { Report, Silent };

  explicit ModelFile(Findings findings) : mReport(findings == Findings::Report) {}

  // Opens the file and reads its node count; false when it cannot be opened.
  bool Open(const std::string& path);
  // The node count of line 1; 0 when the line does not begin with a number that is not negative.
  long long Count() const { return mCount; }
  // The node lines read so far, empty ones included.
  long long Round() const { return mRound; }
  // The next node, read into a fresh vertex; false once the node lines are over. A line that
  // holds no node is passed over.
  bool Next(TQS_Vertex& node);

 private:
  long long ReadCount();

  bool mReport;
  LineReader mReader;
  long long mCount = 0;
  long long mRound = 0;
  bool mReadable = false;
};

}  // namespace tqs
