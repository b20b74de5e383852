// The part data logs: the blocks each analysis writes and the reader the tools take them back with.
#include "analysis/common/part_data_log.h"

#include <optional>
#include <string>
#include <string_view>

#include "geometry/component.h"
#include "geometry/plane.h"
#include "geometry/point.h"
#include "text/diagnostics.h"
#include "text/line_reader.h"
#include "text/text_buffer.h"
#include "text/text_scanner.h"

namespace tqs::part_data_log {

namespace {

// Writes the blocks of the part data logs and parses them back into TQS_PartDataBlock records.
// Writers and reader share the label constants, so a changed label changes both sides at once, and
// logs already on disk no longer match it. A stress block is written in three steps, start, rows
// and end, while a transition block is one call. For reading, TQS_ReadPartDataLog feeds the lines
// to BlockReader, which keeps the open block and whether it is inside the mode table, and hands
// over the blocks once the whole file was read.
constexpr std::string_view kBlockRule = "================================================\n";
constexpr std::string_view kPartNumberField = "FPartNum: ";
constexpr std::string_view kVariantField = "   VPartNum: ";
constexpr std::string_view kRefdesField = "     Refdes: ";
constexpr std::string_view kHeightField = "CompHeight: ";
constexpr std::string_view kSideField = "  Side: ";
constexpr std::string_view kGradeField = "mFP: ";
constexpr std::string_view kGradingFlagField = "mITHS: ";
// Also the reader's sign that mode rows follow, compared there without its newline; it must stay
// the last line before the first row.
constexpr std::string_view kModeTableRule = "-----  ------  -----------  -----------\n";

void WriteBlockStart(TextBuffer& out, const TQS_Component& part) {
  out << kBlockRule << kPartNumberField << part.GetFPartNum() << kVariantField << part.GetVPartNum()
      << kRefdesField << part.GetRefdes() << '\n'
      << kHeightField << part.GetCompHeight() << kSideField << part.GetSide() << '\n'
      << "==== COB/COE data:  ====\n";
}

void WriteBox(TextBuffer& out, std::string_view title, const TQS_BBox& box) {
  out << title << "  min(" << box.minX << ", " << box.minY << ")  max(" << box.maxX << ", "
      << box.maxY << ")\n";
}

// The title is written even for a null plane, with nothing beneath it.
void WritePlane(TextBuffer& out, std::string_view title, const TQS_Plane_Vector* plane) {
  out << title << '\n';
  if (plane != nullptr) out << *plane;
}

}  // namespace

void WriteStressBlockStart(TextBuffer& out, const TQS_Component& part,
                           const std::array<double, 3>& sths) {
  WriteBlockStart(out, part);
  WriteBox(out, "mCOB_BB:", part.GetCOB_BB());
  out << "mCOB points:\n";
  for (int i = 0; i < 4; ++i) out << "   " << part.GetCOB(i) << '\n';
  out << "==== Failure status: ====\n"
      << kGradeField << part.GetFP() << '\n'
      << "==== SMA Data: ====\n"
      << "STHS1|c: " << sths[0] << "  STHS2|c: " << sths[1] << "  STHS3|c: " << sths[2] << '\n'
      << kGradingFlagField << part.GetITHS() << '\n'
      << '\n'
      << "SFID:  NodeID  MaxAST       NormMaxAST\n"
      << kModeTableRule;
}

// The reader takes a row only up to the normalised stress; the contributions behind it are not
// read back.
void WriteStressModeRow(TextBuffer& out, const StressModeRow& row) {
  out << Width{4} << row.mode << ":  " << Width{6} << row.nodeId << "  " << Width{11} << row.stress
      << "  " << Width{11} << row.normalized << "    STHS[1,2,3]cu: " << row.sthsContribution[0]
      << ' ' << row.sthsContribution[1] << ' ' << row.sthsContribution[2] << '\n';
}

// The last row ended its own line, so this gives two empty lines; the first of them closes the
// mode table for the reader.
void WriteStressBlockEnd(TextBuffer& out) { out << "\n\n"; }

// A transition block carries no grading flag and no mode table, so its record comes back with the
// slots' node ids but without modes.
void WriteTransitionBlock(TextBuffer& out, const TQS_Component& part,
                          const TransitionBlock& block) {
  WriteBlockStart(out, part);
  WriteBox(out, "mCOB_BB:", part.GetCOB_BB());
  WriteBox(out, "mCOE_BB:", part.GetCOE_BB());
  out << "mBB_mid: " << part.GetBBMid() << '\n'
      << "(a,b)=(" << part.Get_a() << ", " << part.Get_b() << ")  (A,B)=(" << part.Get_A() << ", "
      << part.Get_B() << ")\n"
      << "mCOB points:                       mCOE points:   \n";
  for (int i = 0; i < 4; ++i) {
    out << "   " << part.GetCOB(i) << std::string(13, ' ') << part.GetCOE(i) << '\n';
  }
  out << "==== Results vertex data:  ====\n";
  for (std::size_t i = 0; i < block.vertices.size(); ++i) {
    out << i << ": " << block.vertices[i] << "  Status: " << block.statuses[i]
        << "  Dist: " << block.distances[i] << '\n';
  }
  WritePlane(out, "==== Meshing Plane Vector:  CBV ====", block.boardPlane);
  WritePlane(out, "==== Meshing Plane Vector:  CTV ====", block.bodyPlane);
  out << "==== Failure status: ====\n"
      << "mATHW: " << block.athw << '\n'
      << kGradeField << part.GetFP() << '\n'
      << "\n\n";
}

namespace {

// A field that cannot be read counts as 0; each such line is reported once.
class BlockReader {
 public:
  explicit BlockReader(const std::string& path) : path_(path) {}

  // Sorts one line by its prefix. The block start is tested before everything else, so a new block
  // opens even when the previous mode table had no closing empty line.
  void Line(std::string_view line, long number) {
    number_ = number;
    if (line.starts_with(kPartNumberField)) {
      StartBlock(line);
      return;
    }
    if (blocks_.empty()) return;
    TQS_PartDataBlock& block = blocks_.back();
    if (inModeTable_) {
      if (line.empty()) {
        inModeTable_ = false;
      } else {
        ModeRow(line, block);
      }
    } else if (line.starts_with(kHeightField)) {
      // "CompHeight: <height>  Side: <side>"
      const auto sideAt = line.find(kSideField);
      // Without a side label `sideAt` is npos; the length is then still huge and substr cuts it at
      // the line's end, so the height is read all the same.
      const auto height = line.substr(kHeightField.size(), sideAt - kHeightField.size());
      block.height = Checked(TextScanner(height).Double(), "height").value_or(0.0);
      const auto side = sideAt == std::string_view::npos
                            ? std::nullopt
                            : TextScanner(line.substr(sideAt + kSideField.size())).Int();
      block.side = Checked(side, "side").value_or(1);
    } else if (line.starts_with(kGradeField)) {
      block.failure =
          Checked(TextScanner(line.substr(kGradeField.size())).Int(), "grade").value_or(0);
    } else if (line.starts_with(kGradingFlagField)) {
      block.gradingFlag = line.substr(kGradingFlagField.size());
    } else if (line == kModeTableRule.substr(0, kModeTableRule.size() - 1)) {
      inModeTable_ = true;
    } else {
      ResultVertex(line, block);
    }
  }

  std::vector<TQS_PartDataBlock> Take() { return std::move(blocks_); }

 private:
  // "FPartNum: <word>   VPartNum: <word>     Refdes: <word>"
  void StartBlock(std::string_view line) {
    // The block is added before its line is checked, so a damaged first line still opens a record
    // and the lines after it do not land in the previous part.
    blocks_.emplace_back();
    TQS_PartDataBlock& block = blocks_.back();
    block.line = number_;
    inModeTable_ = false;
    complained_ = false;
    const auto variantAt = line.find(kVariantField);
    // The last match is taken, so the same label text inside a variant stays part of the variant.
    const auto refdesAt = line.rfind(kRefdesField);
    if (variantAt == std::string_view::npos || refdesAt == std::string_view::npos ||
        refdesAt < variantAt) {
      Complain("the block's first line does not name FPartNum, VPartNum and Refdes");
      return;
    }
    const auto partNumberAt = kPartNumberField.size();
    block.partNumber = line.substr(partNumberAt, variantAt - partNumberAt);
    const auto variantFrom = variantAt + kVariantField.size();
    block.variant = line.substr(variantFrom, refdesAt - variantFrom);
    block.refdes = line.substr(refdesAt + kRefdesField.size());
  }

  // "<mode>:  <node id>  <stress>  <normalized>    STHS[1,2,3]cu: <c1> <c2> <c3>"
  void ModeRow(std::string_view line, TQS_PartDataBlock& block) {
    TextScanner in(line);
    TQS_PartDataMode mode;
    const auto number = in.Int();
    // A missing colon voids the mode number, which then becomes 0, but the row is kept and its
    // other fields are still tried.
    const bool colon = number && in.Char() == ':';
    mode.mode = Checked(colon ? number : std::nullopt, "mode number").value_or(0);
    mode.nodeId = Checked(in.Int(), "node id").value_or(0);
    mode.stress = Checked(in.Double(), "stress").value_or(0.0);
    mode.normalized = Checked(in.Double(), "normalised stress").value_or(0.0);
    block.modes.push_back(mode);
  }

  // "<slot>: [<node id>, (x, y, z)]  Status: <s>  Dist: <d>", slots 0 to 5; the other lines of a
  // block (its boxes, corners and planes) tell nothing read back.
  void ResultVertex(std::string_view line, TQS_PartDataBlock& block) const {
    // This gets the lines no other branch claimed, so a mismatch is normal and returns without a
    // warning. An id that cannot be read leaves the slot at its initial value.
    TextScanner in(line);
    const auto slot = in.Int();
    if (!slot || *slot < 0 || *slot >= static_cast<int>(block.resultNodes.size()) ||
        in.Char() != ':' || in.Char() != '[') {
      return;
    }
    if (const auto id = in.Int()) block.resultNodes[static_cast<std::size_t>(*slot)] = *id;
  }

  template <typename T>
  std::optional<T> Checked(std::optional<T> value, std::string_view what) {
    if (!value) Complain("missing or unreadable " + std::string(what) + "; read as 0");
    return value;
  }

  // Gives at most one warning per block: StartBlock alone clears the flag, so further damaged
  // fields of the same block pass silently.
  void Complain(const std::string& what) {
    if (complained_) return;
    complained_ = true;
    ReportWarning(path_, number_, what);
  }

  // Held by reference: the string must outlive the reader.
  const std::string& path_;
  long number_ = 0;
  bool inModeTable_ = false;
  bool complained_ = false;
  std::vector<TQS_PartDataBlock> blocks_;
};

}  // namespace

}  // namespace tqs::part_data_log

std::optional<std::vector<TQS_PartDataBlock>> TQS_ReadPartDataLog(const std::string& path) {
  tqs::LineReader reader;
  // A missing log gives no result and no warning, unlike one that is there but fails to be read.
  const auto failed = [&] {
    if (reader.Failed() && !reader.Missing()) {
      tqs::ReportWarning(path, reader.LineNumber(),
                         "cannot be read: " + reader.Failure() + "; none of its blocks is taken");
    }
    return std::nullopt;
  };
  if (!reader.Open(path)) return failed();
  tqs::part_data_log::BlockReader blocks(path);
  std::string_view line;
  while (reader.Next(line) == tqs::LineReader::Status::Line) blocks.Line(line, reader.LineNumber());
  // The loop also ends when a read fails, so this check keeps a half-read log from passing as a
  // complete one.
  if (reader.Failed()) return failed();
  return blocks.Take();
}
