// ModelFile: the node count, the header and the node lines of the model file.
#include "input/model_file.h"

#include <string_view>

#include "geometry/point.h"
#include "platform/diagnostics.h"
#include "platform/text_scanner.h"

namespace tqs {

bool ModelFile::Open(const std::string& path) {
  if (!mReader.Open(path)) return false;
  mCount = ReadCount();
  mRound = 0;
  // Line 2 is a header of no use here; when it is too long, nothing after it can be read.
  std::string_view line;
  mReadable = mCount == 0 || mReader.Next(line) != LineReader::Status::TooLong;
  return true;
}

long long ModelFile::ReadCount() {
  std::string_view line;
  const auto status = mReader.Next(line);
  if (status == LineReader::Status::TooLong) return 0;
  if (status == LineReader::Status::End) {
    if (mReport) ReportWarning(mReader.Path(), 0, "the model file is empty; no node is read");
    return 0;
  }
  TextScanner in(line);
  const auto count = in.Int();
  if (!count) {
    if (mReport) {
      ReportWarning(mReader.Path(), mReader.LineNumber(),
                    "the first line does not begin with the number of nodes; no node is read");
    }
    return 0;
  }
  if (*count < 0) {
    if (mReport) {
      ReportWarning(mReader.Path(), mReader.LineNumber(),
                    "the number of nodes is negative; no node is read");
    }
    return 0;
  }
  return *count;
}

bool ModelFile::Next(TQS_Vertex& node) {
  std::string_view line;
  while (mReadable && mRound < mCount) {
    const auto status = mReader.Next(line);
    if (status != LineReader::Status::Line) {
      if (status == LineReader::Status::End && mReport) {
        ReportWarning(mReader.Path(), mReader.LineNumber(),
                      "the file ends after " + std::to_string(mRound) + " of " +
                          std::to_string(mCount) + " node lines");
      }
      mReadable = false;
      break;
    }
    ++mRound;
    if (line.empty()) continue;
    // Every line starts from a fresh vertex, id 0 at the origin.
    node = TQS_Vertex();
    TextScanner in(line);
    if (ReadVertex(in, node)) return true;
    if (mReport) {
      ReportWarning(mReader.Path(), mReader.LineNumber(),
                    "the node line does not hold a node id and a point; line skipped");
    }
  }
  return false;
}

}  // namespace tqs
