// ModelFile: the mesh nodes of the model file, one at a time, by the file's rules.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/point.h"
#include "text/line_reader.h"
#include "text/ordered_work.h"
#include "tqsolver/host.h"

class TQS_Vertex;

namespace tqs {

// Line 1 begins with the number of nodes N and line 2 is a header; the next N lines are node
// lines, an empty one counting as one, each an id and a point. Lines after them are not read. A
// file that ends early has no more nodes. The run reports what it finds wrong on the diagnostics
// channel; a reader that only looks at the nodes (the board map) asks for silence.
class ModelFile {
 public:
  enum class Findings { Report, Silent };

  // With more than one thread the node lines are read and parsed ahead, in pieces of the file on
  // the reader threads; the nodes and the findings still come in file order on the caller's.
  explicit ModelFile(Findings findings, unsigned threads = 1)
      : mReport(findings == Findings::Report), mThreads(threads) {}
  ~ModelFile();
  ModelFile(const ModelFile&) = delete;
  ModelFile& operator=(const ModelFile&) = delete;

  // Opens the file and reads its node count; false when it cannot be opened (Failure() says why).
  [[nodiscard]] bool Open(const std::string& path);
  // The file could not be opened, or read on to its last node line (on whichever thread read
  // it): the system's reason, and the line at which the reading stopped. The nodes handed out
  // before are sound; the ones after it exist, unread.
  bool Failed() const { return !mFailure.empty(); }
  const std::string& Failure() const { return mFailure; }
  long FailureLine() const { return mFailureLine; }
  const std::string& Path() const { return mReader.Path(); }
  // The node count of line 1; 0 when the line does not begin with a number that is not negative,
  // and then CountRead() is false.
  long long Count() const { return mCount; }
  bool CountRead() const { return mCountRead; }
  // The node lines read so far, empty ones included.
  long long Round() const { return mRound; }

  // What one piece of the file holds, line by line, with the findings about its lines held back
  // (their line numbers counted from the piece's first line).
  struct Piece {
    enum class Kind { Node, Empty, Unreadable, TooLong };
    struct Line {
      Kind kind;
      TQS_Vertex node;
    };
    std::vector<Line> lines;
    std::vector<TQS_Diagnostic> findings;
    // Why the piece could not be read on after its lines; empty when it was read whole.
    std::string failure;
  };
  // The next node, read into a fresh vertex; false once the node lines are over. A line that
  // holds no node is passed over.
  bool Next(TQS_Vertex& node);

 private:
  long long ReadCount();
  bool NextAhead(TQS_Vertex& node);
  void Fail(std::string failure, long line);
  static Piece ReadPiece(const std::string& path, std::uint64_t from, std::uint64_t until,
                         bool report);
  static void ReadPieceLines(LineReader& reader, bool report, Piece& piece);

  bool mReport;
  unsigned mThreads;
  LineReader mReader;
  // Reading ahead: the pieces, the one in hand, the next line of it and the lines before it.
  std::unique_ptr<OrderedWork<Piece>> mPieces;
  std::size_t mPieceCount = 0;
  std::size_t mNextPiece = 0;
  Piece mPiece;
  std::size_t mNextLine = 0;
  std::size_t mNextFinding = 0;
  long mLinesBefore = 0;
  long long mCount = 0;
  bool mCountRead = false;
  long long mRound = 0;
  bool mReadable = false;
  std::string mFailure;
  long mFailureLine = 0;
};

}  // namespace tqs
