// ModelFile: the node count, the header and the node lines of the model file.
#include "input/model_file.h"

#include <cerrno>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "geometry/point.h"
#include "text/diagnostics.h"
#include "text/number_format.h"
#include "text/text_scanner.h"
#include "tqsolver/model_file.h"

namespace tqs {
namespace {

// Pieces of a quarter megabyte: small enough that the pieces in hand, one per thread, cost little
// memory, large enough that a thread spends its time parsing.
constexpr std::uint64_t kPieceBytes = 1 << 18;

// Significant digits of a node's coordinates as the model file's writer gives them.
constexpr int kCoordinateDigits = 9;

// Why a node line does not read: the node id or the coordinate that is not a number, when there
// is one (a coordinate such as "nan" is the likely cause), or that the line has the wrong shape.
std::string UnreadableNodeLine(std::string_view line) {
  std::string word;
  bool first = true;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    const char c = i < line.size() ? line[i] : ' ';
    if (c != ' ' && c != '\t' && c != ',' && c != '(' && c != ')') {
      word += c;
      continue;
    }
    if (word.empty()) continue;
    TextScanner number(word);
    const bool readable =
        first ? number.Int() && number.AtEnd() : number.Double() && number.AtEnd();
    if (!readable) {
      return first ? "the node id '" + word + "' is not an integer; line skipped"
                   : "the coordinate '" + word + "' is not a finite number; line skipped";
    }
    first = false;
    word.clear();
  }
  return "the node line does not hold a node id and a point; line skipped";
}

}  // namespace

ModelFile::~ModelFile() = default;

bool ModelFile::Open(const std::string& path) {
  mFailure.clear();
  mFailureLine = 0;
  if (!mReader.Open(path)) {
    mFailure = mReader.Failure();
    return false;
  }
  mCount = ReadCount();
  mRound = 0;
  // Line 2 is a header of no use here; when it is too long, nothing after it can be read.
  std::string_view line;
  const auto header = mCount == 0 ? LineReader::Status::Line : mReader.Next(line);
  if (header == LineReader::Status::Failed) Fail(mReader.Failure(), mReader.LineNumber());
  mReadable = !Failed() && header != LineReader::Status::TooLong;
  if (mReadable && mCount > 0 && mThreads > 1) {
    std::error_code ec;
    const std::uint64_t size = std::filesystem::file_size(path, ec);
    const std::uint64_t start = mReader.Offset();
    if (!ec && size > start + kPieceBytes) {
      mPieceCount = static_cast<std::size_t>((size - start + kPieceBytes - 1) / kPieceBytes);
      mLinesBefore = mReader.LineNumber();
      const bool report = mReport;
      mPieces = std::make_unique<OrderedWork<Piece>>(
          mPieceCount, mThreads, [path, start, size, report](std::size_t i) {
            const std::uint64_t from = start + i * kPieceBytes;
            return ReadPiece(path, from, std::min(size, from + kPieceBytes), report);
          });
    }
  }
  return true;
}

void ModelFile::Fail(std::string failure, long line) {
  if (Failed()) return;
  mFailure = std::move(failure);
  mFailureLine = line;
  mReadable = false;
}

ModelFile::Piece ModelFile::ReadPiece(const std::string& path, std::uint64_t from,
                                      std::uint64_t until, bool report) {
  Piece piece;
  DiagnosticCapture capture;
  LineReader reader;
  // A piece that cannot be read is a failure of the whole file, never a file that ends early:
  // the nodes after it exist, unread.
  if (!reader.OpenRange(path, from, until)) {
    piece.failure = reader.Failure();
    piece.findings = capture.Take();
    return piece;
  }
  try {
    ReadPieceLines(reader, report, piece);
  } catch (const std::bad_alloc&) {
    piece.failure = std::generic_category().message(ENOMEM);
  }
  piece.findings = capture.Take();
  return piece;
}

void ModelFile::ReadPieceLines(LineReader& reader, bool report, Piece& piece) {
  std::string_view line;
  for (;;) {
    const auto status = reader.Next(line);
    if (status == LineReader::Status::End) break;
    if (status == LineReader::Status::Failed) {
      piece.failure = reader.Failure();
      break;
    }
    if (status == LineReader::Status::TooLong) {
      piece.lines.push_back({Piece::Kind::TooLong, TQS_Vertex()});
      break;
    }
    if (line.empty()) {
      piece.lines.push_back({Piece::Kind::Empty, TQS_Vertex()});
      continue;
    }
    TQS_Vertex node;
    TextScanner in(line);
    if (ReadVertex(in, node)) {
      piece.lines.push_back({Piece::Kind::Node, node});
      continue;
    }
    piece.lines.push_back({Piece::Kind::Unreadable, TQS_Vertex()});
    if (report) {
      ReportWarning(reader.Path(), reader.LineNumber(), UnreadableNodeLine(line));
    }
  }
}

// The same walk as Next's over the lines of the pieces, in order: a finding is handed on when its
// line is reached, with the line number it has in the whole file.
bool ModelFile::NextAhead(TQS_Vertex& node) {
  auto replayUpTo = [&](long lineInPiece) {
    while (mNextFinding < mPiece.findings.size() &&
           mPiece.findings[mNextFinding].line <= lineInPiece) {
      TQS_Diagnostic d = mPiece.findings[mNextFinding++];
      if (d.line > 0) d.line += mLinesBefore;
      Replay({d});
    }
  };
  while (mReadable && mRound < mCount) {
    if (mNextLine == mPiece.lines.size()) {
      replayUpTo(static_cast<long>(mNextLine));
      mLinesBefore += static_cast<long>(mPiece.lines.size());
      if (!mPiece.failure.empty()) {
        Fail(mPiece.failure, mLinesBefore + 1);
        break;
      }
      if (mNextPiece == mPieceCount) {
        if (mReport) {
          ReportWarning(mReader.Path(), mLinesBefore,
                        "the file ends after " + std::to_string(mRound) + " of " +
                            std::to_string(mCount) + " node lines");
        }
        mReadable = false;
        break;
      }
      mPiece = mPieces->Take(mNextPiece++);
      mNextLine = 0;
      mNextFinding = 0;
      continue;
    }
    const Piece::Line& l = mPiece.lines[mNextLine++];
    replayUpTo(static_cast<long>(mNextLine));
    if (l.kind == Piece::Kind::TooLong) {
      mReadable = false;
      break;
    }
    ++mRound;
    if (l.kind == Piece::Kind::Node) {
      node = l.node;
      return true;
    }
  }
  return false;
}

long long ModelFile::ReadCount() {
  mCountRead = false;
  std::string_view line;
  const auto status = mReader.Next(line);
  if (status == LineReader::Status::TooLong) return 0;
  if (status == LineReader::Status::Failed) {
    Fail(mReader.Failure(), mReader.LineNumber());
    return 0;
  }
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
  mCountRead = true;
  return *count;
}

bool ModelFile::Next(TQS_Vertex& node) {
  if (mPieces) return NextAhead(node);
  std::string_view line;
  while (mReadable && mRound < mCount) {
    const auto status = mReader.Next(line);
    if (status == LineReader::Status::Failed) {
      Fail(mReader.Failure(), mReader.LineNumber());
      break;
    }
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
      ReportWarning(mReader.Path(), mReader.LineNumber(), UnreadableNodeLine(line));
    }
  }
  return false;
}

}  // namespace tqs

void TQS_AppendModelHead(std::string& out, long long nodeCount, std::string_view header) {
  tqs::AppendInteger(out, nodeCount);
  out += '\n';
  out += header;
  out += '\n';
}

void TQS_AppendModelNode(std::string& out, int id, double x, double y, double z) {
  tqs::AppendInteger(out, id);
  for (const double v : {x, y, z}) {
    out += ' ';
    tqs::AppendSignificant(out, v, tqs::kCoordinateDigits);
  }
  out += '\n';
}

std::optional<long long> TQS_ReadModelNodeCount(const std::string& modelFile) {
  tqs::ModelFile file(tqs::ModelFile::Findings::Silent);
  if (!file.Open(modelFile) || !file.CountRead()) return std::nullopt;
  return file.Count();
}
