// The node-to-part file: its reader and its writer.
#include <unordered_set>

#include "text/atomic_output_file.h"
#include "text/diagnostics.h"
#include "text/files.h"
#include "text/line_reader.h"
#include "text/text_scanner.h"
#include "tqsolver/node_parts.h"

namespace {

// Every message says where the file comes from, so that a user knows how to make it anew.
constexpr std::string_view kMadeBy = "tqs solve, or tqs import-ccx with --deck, writes it";

}  // namespace

// An empty optional means the file could not be opened or does not start with the header; the
// header alone gives an empty list. A malformed line costs only itself, but one too long to read
// ends the reading, and the nodes before it are returned.
std::optional<std::vector<TQS_NodePart>> TQS_ReadNodePartsFile(const std::string& path) {
  tqs::LineReader reader;
  if (!reader.Open(path)) return std::nullopt;
  std::string_view line;
  if (reader.Next(line) != tqs::LineReader::Status::Line || line != TQS_NodePartsHeader) {
    tqs::ReportError(path, 1,
                     "does not begin with the line \"" + std::string(TQS_NodePartsHeader) +
                         "\", so it is no node-to-part file; " + std::string(kMadeBy));
    return std::nullopt;
  }
  std::vector<TQS_NodePart> nodes;
  std::unordered_set<int> seen;
  long number = 1;
  for (tqs::LineReader::Status status;
       (status = reader.Next(line)) != tqs::LineReader::Status::End;) {
    ++number;
    if (status != tqs::LineReader::Status::Line) {
      tqs::ReportWarning(path, number, "is too long to read; the rest of the file is left out");
      break;
    }
    tqs::TextScanner in(line);
    const auto node = in.Int();
    if (!node && in.AtEnd()) continue;  // an empty line
    const auto refdes = in.Word();
    if (!node || *node <= 0 || !refdes || !in.AtEnd()) {
      tqs::ReportWarning(path, number,
                         "is not a node id and a designator; it is skipped, and its node belongs "
                         "to no part by the mesh");
      continue;
    }
    // Only a well-formed line claims its node: after a skipped "7" alone, a later "7 U2" still
    // gives node 7 its part.
    if (!seen.insert(*node).second) {
      tqs::ReportWarning(
          path, number,
          "lists node " + std::to_string(*node) + " again; it keeps the part of its first line");
      continue;
    }
    nodes.push_back({*node, std::string(*refdes)});
  }
  return nodes;
}

// Ids must be positive and listed once, since the reader skips other lines when the file is read
// back.
bool TQS_WriteNodePartsFile(const std::string& path, const std::vector<TQS_NodePart>& nodes) {
  tqs::AtomicOutputFile out;
  if (ZN_OpenFile(path.c_str(), EZN_Write, out) != EZN_File_OK) return false;
  out << TQS_NodePartsHeader << '\n';
  for (const TQS_NodePart& n : nodes) out << n.node << ' ' << n.refdes << '\n';
  // Nothing in the loop tests the stream, so Close decides whether the file counts as written.
  if (out.Close()) return true;
  tqs::ReportCloseFailure(out.Path(), out.InPlace(), out.Failure());
  return false;
}
